// Evaluating the operands of a node without the virtual call of Calculate where the operand is
// a leaf (a constant, a plain variable read) or an operator node over two leaves, the most
// common operands of all. Only where no debugger steps through the nodes.
#pragma once

#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

// Takes the value of a leaf operand (see Expression::LeafChildren) now: a constant has its own, a
// plain variable read takes its variable's. False when the node no longer is a leaf.
inline bool ReadLeaf(Expression* node) {
  return node->nodeType == kNodeImmediate || static_cast<XVariable*>(node)->ReadPlain();
}

// Calculate for a leaf or an operator over two leaves: false, and nothing done, for another
// node. A constant has nothing to evaluate and a plain variable read only takes the variable's
// value (neither raises a flag).
inline bool CalculateLeafOperand(Expression* node) {
  const int kind = node->nodeType;
  if (kind == kNodeImmediate) return true;
  if (kind == kNodeVariable && static_cast<XVariable*>(node)->ReadPlain()) return true;
  return (kind == kNodeAr2 || kind == kNodeComparison) &&
         static_cast<XAr2*>(node)->CalculateLeaves();
}

// Calculate for a node that is often a leaf.
inline void CalculateOperand(Expression* node) {
  if (!CalculateLeafOperand(node)) node->Calculate();
}

// CalculateOperand for the one operand of owner, a node whose protocol makes its own position
// current before its operand: only an operand that can run code may read that position (a leaf
// reads nothing of it, and an operator over two leaves makes its own position current before
// anything can read it), so the position is set only before such an operand.
inline void CalculateOperandOf(const Expression* owner, Expression* node) {
  if (CalculateLeafOperand(node)) return;
  owner->SetPosition();
  node->Calculate();
}

// The protocol of Expression::Calculate for a node of one operand (IF, RETURN) up to the node's
// own work: the operand, or null when the node is done (evaluated the general way while a
// debugger steps through it, or stopped by a flag of the operand, which climbs on).
inline Expression* CalculateOnlyOperand(Expression* node) {
  Expression* operand = node->count == 1 ? node->children[0] : nullptr;
  if (!operand || Expression::Debug != 0) {
    node->Expression::Calculate();
    return nullptr;
  }
  node->flags = 0;
  CalculateOperandOf(node, operand);
  if (!operand->flags) return operand;
  node->flags = operand->flags;
  if (node->parent) node->parent->flags |= node->flags;
  return nullptr;
}

inline bool XAr2::CalculateLeaves() {
  if (!kernel_ || count != 2 || Debug != 0 || !LeafChildren()) return false;
  Expression* left = children[0];
  Expression* right = children[1];
  if (!ReadLeaf(left) || !ReadLeaf(right)) return false;
  // Leaf operands raise no flag, and nothing runs between their reads and this node's own
  // work, so nothing is pinned.
  flags = 0;
  if (kernel_(value, left->value, right->value))
    SetPosition();
  else
    Calc();
  return true;
}
