/*
 * Runs, prints and saves statement blocks. Statements run in order until one raises a flag, which
 * the block takes over and adds to its parent's flags. Push and Pop move the block's variables to
 * and from the shared RecursionStack around a nested activation, so they must be called as a
 * matched pair.
 */
#include "script/tree/XBlock.h"

#include <ostream>

#include "script/values/CArray.h"
#include "script/values/CScalars.h"
#include "script/values/ValuePins.h"
#include "script/tree/Var.h"
#include "script/tree/XFunction.h"

XBlock::XBlock() {
  nodeType = kNodeBlock;
  value = new CNil();
}

void PrintIndented(std::ostream& out, const Expression& node) {
  if (!node.AutoSpace()) node.Space(out);
  node.print(out);
}

void PrintStatements(std::ostream& out, const Expression& list) {
  for (int i = 0; i < list.count; ++i) {
    if (!list.children[i]) continue;
    PrintIndented(out, *list.children[i]);
    out << ";" << kTreeLineEnd;
  }
}

void XBlock::print(std::ostream& out) const {
  Space(out);
  out << "BEGIN" << kTreeLineEnd;
  for (ListIdx i(structs, 1); i; i++) {
    const auto* s = static_cast<const LexStruct*>(i.cur);
    Space(out);
    out << "  STRUCT " << s->name << " ";
    if (s->fields) s->fields->print(out);
    out << ";" << kTreeLineEnd;
  }
  for (ListIdx i(vars, 1); i; i++) {
    const Var* v = static_cast<const LexVar*>(i.cur)->var;
    Space(out);
    out << "  " << (v->isConst ? "CONST" : "VAR") << " " << v->name << ";" << kTreeLineEnd;
  }
  PrintStatements(out, *this);
  Space(out);
  out << "END";
}

void XBlock::Push() {
  Expression::Push();
  for (ListIdx i(vars, 1); i; i++) {
    Var* v = static_cast<LexVar*>(i.cur)->var;
    // The pointer is moved, not copied; clearing the variable keeps the nested activation from
    // changing or releasing the saved object.
    RecursionStack.Push(v->value);
    v->value = nullptr;
  }
}

void XBlock::Pop() {
  // Last to first, because the stack returns the latest entry first: after pushing a then b, b
  // comes off before a.
  for (ListIdx i(vars, 0); i; i--) {
    Var* v = static_cast<LexVar*>(i.cur)->var;
    ReleaseValue(v->value);
    v->value = RecursionStack.Pop();
  }
  Expression::Pop();
}

inline void XBlock::RunStatements() {
  flags = 0;
  SetPosition();
  // A statement's flag stops the others (a flag reaches a block only from a statement).
  const int n = count;
  Expression* const* statements = children;
  for (int i = 0; i < n; ++i) {
    Expression* statement = statements[i];
    statement->Calculate();
    // If the second of five statements raises a flag, the other three and Expression::Calc are
    // skipped.
    if (statement->flags) {
      flags = statement->flags;
      if (parent) parent->flags |= flags;
      return;
    }
  }
  Expression::Calc();
}

void XBlock::Calculate() {
  // A host function runs its callback in Calc.
  if (Debug != 0 || nodeType == kNodeUserFunction) {
    Expression::Calculate();
    return;
  }
  // A script function and its body block, one inside the other: the body's statements run
  // here, as its own Calculate would run them.
  if (nodeType == kNodeFunction && count == 1 && children[0]->nodeType == kNodeBlock) {
    flags = 0;
    SetPosition();
    auto* body = static_cast<XBlock*>(children[0]);
    body->RunStatements();
    // A flag from the body, such as a RETURN or an error, becomes the function's own and goes on
    // to its parent, which during a script call is the XCall node. Expression::Calc runs only
    // after a body that ended without one.
    if (body->flags) flags = body->flags;
    if (flags == 0)
      Expression::Calc();
    else if (parent)
      parent->flags |= flags;
    return;
  }
  RunStatements();
}

Expression* XBlock::LocateError(int mask) {
  for (ListIdx i(funcs, 1); i; i++) {
    XFunction* f = static_cast<LexFunc*>(i.cur)->func;
    // An entry may have no function node; it is passed over.
    if (!f) continue;
    if (Expression* found = f->LocateError(mask)) return found;
  }
  return Expression::LocateError(mask);
}
