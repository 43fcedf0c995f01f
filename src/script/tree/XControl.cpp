/*
 * Runs the script's control flow through flags passed from node to node. RETURN, EXIT and LOOP
 * raise a flag on their own node, and an IF takes over the flags of the branch it ran. The
 * enclosing loop acts on them: it clears EXIT, lets LOOP fall through to the step and leaves
 * RETURN set for the nodes above. RETURN also copies its value into its function before the flag
 * climbs.
 */
#include "script/tree/XControl.h"

#include <ostream>

#include "script/values/ValuePins.h"
#include "script/values/ValueReuse.h"
#include "script/values/Values.h"
#include "script/tree/XBlock.h"
#include "script/StopRequest.h"
#include "script/tree/XFunction.h"
#include "script/tree/Operands.h"
#include "script/tree/XVariable.h"

namespace {

// The value of part, or null.
const CType* ValueOf(const Expression* part) {
  return part ? part->value : nullptr;
}

// CopyInto when the value cannot be reused in place.
void CopyFresh(CType*& slot, const CType* src) {
  // The copy is made before the old value is released, because src may be that value or a part of
  // it.
  CType* fresh = src ? src->copy() : new CNil();
  ReleaseValue(slot);
  slot = fresh;
}

// Makes *slot a copy of src (reused in place when kind and size match); a missing
// src gives a Nil.
inline void CopyInto(CType*& slot, const CType* src) {
  if (!CopyScalarInPlace(slot, src) && !AssignInPlace(slot, src)) CopyFresh(slot, src);
}

}  // namespace

// The branches stay out of the child list: the protocol evaluates children before Calc, which
// would run both branches whatever the condition says.
XConditional::XConditional(Expression* cond, Expression* thenBranch, Expression* elseBranch)
    : Expression(1, cond), thenBranch(thenBranch), elseBranch(elseBranch) {
  nodeType = kNodeConditional;
  Descendor(thenBranch);
  Descendor(elseBranch);
}

XConditional::~XConditional() {
  delete thenBranch;
  delete elseBranch;
}

// The value is the condition's truth, while the flags are those of the branch, so that a RETURN or
// an error inside it climbs on. A condition that has no value or is not a Bool sets the error flag
// and runs neither branch.
inline void XConditional::TakeBranch() {
  SetPosition();
  const CType* c = ChildValue(0);
  if (!c || c->GetTypeCode() != kTypeBool) {
    flags = kFlagError;
    return;
  }
  const bool truth = int(*static_cast<const CBool*>(c)) != 0;
  SetBoolResult(value, int(*static_cast<const CBool*>(c)));
  Expression* branch = truth ? thenBranch : elseBranch;
  if (!branch) return;
  branch->Calculate();
  flags = branch->flags;
}

void XConditional::Calc() {
  TakeBranch();
}

void XConditional::Calculate() {
  if (CalculateOnlyOperand(this)) TakeBranch();
}

// The branches are not children, so they are walked here; otherwise an operation such as
// CollectVars would not reach the blocks inside them.
void XConditional::Recursion(Operation op, int pre, int stop) {
  if (pre) {
    if (elseBranch) elseBranch->Recursion(op, pre, stop);
    if (thenBranch) thenBranch->Recursion(op, pre, stop);
    Expression::Recursion(op, pre, stop);
  } else {
    Expression::Recursion(op, pre, stop);
    if (thenBranch) thenBranch->Recursion(op, pre, stop);
    if (elseBranch) elseBranch->Recursion(op, pre, stop);
  }
}

void XConditional::print(std::ostream& out) const {
  Space(out);
  out << "IF ";
  if (children[0]) out << *children[0];
  out << " THEN" << kTreeLineEnd;
  if (thenBranch) PrintIndented(out, *thenBranch);
  out << ";" << kTreeLineEnd;
  if (elseBranch) {
    Space(out);
    out << "ELSE" << kTreeLineEnd;
    PrintIndented(out, *elseBranch);
    out << ";" << kTreeLineEnd;
  }
  Space(out);
  out << "END";
}

XWhile::XWhile(Expression* cond, Expression* body, Expression* step)
    : cond(cond), body(body), step(step) {
  nodeType = kNodeWhile;
  Descendor(cond);
  Descendor(body);
  Descendor(step);
}

XWhile::~XWhile() {
  delete cond;
  delete body;
  delete step;
}

void XWhile::Calculate() {
  flags = 0;
  Calc();
}

// Repeats condition, body, step. For i <= 3 with step 1 and i at 3, the body runs, the step makes
// i 4, the condition turns FALSE, and the loop ends with value FALSE and no flags.
void XWhile::Calc() {
  SetPosition();
  if (!cond) {
    flags = kFlagError;
    return;
  }
  for (;;) {
    // Polled before the condition on each pass, so that a loop whose condition stays TRUE can be
    // ended even when it has no body.
    if (StopRequested()) {
      TakeStopRequest();
      flags = kFlagError;
      return;
    }
    cond->Calculate();
    const CType* c = cond->value;
    if (!c || (cond->flags & kFlagError)) {
      flags = kFlagError;
      return;
    }
    // This also clears a LOOP flag left by the previous pass. LOOP needs no test below: it has
    // ended the body already, and the step must still run.
    flags = 0;
    if (c->GetTypeCode() != kTypeBool) {
      CopyInto(value, c);
      flags = kFlagError;
      return;
    }
    const int truth = int(*static_cast<const CBool*>(c));
    SetBoolResult(value, truth);
    if (!truth) return;
    if (body) {
      body->Calculate();
      flags = body->flags;
      if (flags & kFlagError) {
        flags = kFlagError;
        return;
      }
      if (flags & kFlagExit) {
        flags = 0;
        return;
      }
      // The step is skipped and the flag stays set, so that the nodes above see the RETURN too.
      if (flags & kFlagReturn) return;
    }
    if (step) {
      step->Calculate();
      if (step->flags & kFlagError) {
        flags = kFlagError;
        return;
      }
    }
  }
}

void XWhile::Recursion(Operation op, int pre, int stop) {
  if (pre) {
    if (body) body->Recursion(op, pre, stop);
    if (step) step->Recursion(op, pre, stop);
    if (cond) cond->Recursion(op, pre, stop);
    Expression::Recursion(op, pre, stop);
  } else {
    Expression::Recursion(op, pre, stop);
    if (cond) cond->Recursion(op, pre, stop);
    if (step) step->Recursion(op, pre, stop);
    if (body) body->Recursion(op, pre, stop);
  }
}

// Tests shapes, not node kinds, and checks the counts before indexing children. A WHILE has no
// step and fails here; i <= 10 with i := i + 2 passes and prints its limit 10 and step 2.
bool XWhile::IsCounted() const {
  // cond: variable <= limit; step: variable := variable + amount.
  return cond && cond->count >= 2 && step && step->count >= 1 && step->children[0] &&
         step->children[0]->count >= 2 && cond->children[0] && cond->children[1] &&
         step->children[0]->children[1];
}

void XWhile::print(std::ostream& out) const {
  Space(out);
  if (IsCounted()) {
    out << "FOR " << *cond->children[0] << " CYCLE"
        << " TO " << *cond->children[1] << " STEP " << *step->children[0]->children[1];
  } else {
    out << "WHILE ";
    if (cond) out << *cond;
  }
  out << " DO" << kTreeLineEnd;
  if (body) PrintIndented(out, *body);
  out << ";" << kTreeLineEnd;
  Space(out);
  out << "END";
}

XLoop::XLoop() {
  nodeType = kNodeLoop;
}

void XLoop::print(std::ostream& out) const {
  out << "LOOP";
}

void XLoop::Calc() {
  SetPosition();
  // The value is made once and kept for later passes; the flag does the work.
  if (!value) value = new CBool(1);
  flags = kFlagLoop;
}

XBreak::XBreak() {
  nodeType = kNodeBreak;
}

void XBreak::print(std::ostream& out) const {
  out << "EXIT";
}

void XBreak::Calc() {
  SetPosition();
  if (!value) value = new CBool(1);
  flags = kFlagExit;
}

XReturn::XReturn() {
  nodeType = kNodeReturn;
}

XReturn::XReturn(Expression* e) : Expression(1, e) {
  nodeType = kNodeReturn;
}

void XReturn::print(std::ostream& out) const {
  out << "RETURN line = " << line << " : ";
  if (count > 0 && children[0]) out << " " << *children[0];
}

// The node and the function get separate copies, so that either can be released or overwritten
// alone. A bare RETURN gives TRUE.
void XReturn::Calc() {
  SetPosition();
  flags = kFlagReturn;
  if (count == 0) {
    if (!value) value = new CBool(1);
  } else {
    CopyInto(value, ValueOf(children[0]));
  }
  // The function a linked RETURN stands in does not change; the walk up to it is for a tree
  // evaluated without linking.
  if (XFunction* f = function_ ? function_ : xfunction()) CopyInto(f->value, value);
}

void XReturn::Calculate() {
  Expression* result = CalculateOnlyOperand(this);
  if (!result) return;
  // The usual case of Calc: a scalar result copied into the values of its kind that this node
  // and the function keep.
  if (function_ && CopyScalarInPlaceTwice(value, function_->value, result->value)) {
    SetPosition();
    flags = kFlagReturn;
    return;
  }
  XReturn::Calc();
}

// RETURN 5 in a PROCEDURE and a bare RETURN in a FUNCTION are both marked.
void XReturn::Link() {
  flags = 0;
  XFunction* f = xfunction();
  function_ = f;
  if (!f || (f->isProc && count > 0) || (!f->isProc && count == 0)) flags |= kFlagWrongReturn;
}
