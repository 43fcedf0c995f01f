#include "script/tree/XCall.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <ostream>

#include "platform/Text8.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/OutOfMemory.h"
#include "script/RunTimeError.h"
#include "script/StopRequest.h"
#include "script/values/ValuePins.h"
#include "script/values/ValueReuse.h"
#include "script/tree/ActivationSaves.h"
#include "script/tree/Var.h"
#include "script/tree/XFunction.h"
#include "script/tree/Operands.h"
#include "script/tree/XVariable.h"

namespace {

// A script function's body (its block's own Calculate when kBlock). Memory the machine cannot
// give ends the body here as a run-time error ("Not enough memory to ..."): the call then
// unbinds its parameters and restores the activation it interrupted as after any error, so the
// run ends cleanly from any depth.
template <bool kBlock>
inline void CalculateBody(XFunction* f) {
  const int pins = PinMark();
  try {
    if constexpr (kBlock)
      f->XBlock::Calculate();
    else
      f->Calculate();
  } catch (const std::bad_alloc& failure) {
    UnpinTo(pins);
    RunTimeError(OutOfMemoryText(failure));
    f->flags |= kFlagError;
  }
}

// Arrays, vectors and automation objects are passed by reference even without "*".
bool IsContainer(const CType* v) {
  if (!v) return false;
  const int t = v->GetTypeCode();
  return t == kTypeArray || t == kTypeIVector || t == kTypeFVector || t == kTypeController;
}

// A failed dynamic call: logged with the current position, without touching the run-time
// error state; the call's error flag stops the evaluation.
void DynExit(const char* message, const char* text) {
  int line = 0;
  int column = 0;
  char file[kZeltFileNameSize];
  GetCurrentLinePos(line, column, file);
  const wxString entry =
      wxString::Format("%s %s - Line : %d - pos : %d [%s]", wxGetTranslation(message),
                       platform::ToWx(text), line, column, platform::ToWx(file));
  wxLogError("%s", entry);
  wxLogError("%s", wxGetTranslation("Zelt Run Time Error"));
}

}  // namespace

XCall::XCall(XFunction* func) : func(func) {
  nodeType = kNodeCall;
}

void XCall::PrintArguments(std::ostream& out) const {
  for (int i = 0; i < count; ++i) {
    if (i > 0) out << ",";
    Expression* arg = children[i];
    if (!arg) continue;
    if (arg->xref(-1) != 0) out << "*";
    out << *arg;
  }
}

void XCall::print(std::ostream& out) const {
  out << (func && func->GetName() ? func->GetName() : "") << "(";
  PrintArguments(out);
  out << ")";
}

void XCall::Link() {
  Expression::Link();
  if (!func) return;
  // A call with too many arguments marks the function whatever the other calls of it pass.
  func->flags &= kFlagTooManyArgs;
  if (!func->Defined()) {
    func->flags |= kFlagUndefined;
  } else if (func->Args() < count) {
    SetPosition();  // where the link report points
    func->flags |= kFlagTooManyArgs;
  }
}

Expression* XCall::LocateError(int mask) {
  Expression* found = Expression::LocateError(mask);
  if (found != this || !func) return found;
  Expression* inside = func->LocateError(mask);
  return inside ? inside : this;
}

void XCall::Calculate() {
  if (!PlainChildren()) {
    Expression::Calculate();
    return;
  }
  // The position becomes this node's in Calc: the arguments make their own current, and a leaf
  // argument (a constant or a variable read) reports nothing.
  // An argument's flag stops the others (a flag reaches this node only from an argument).
  flags = 0;
  const int n = count;
  Expression* const* args = children;
  for (int i = 0; i < n; ++i) {
    Expression* arg = args[i];
    if (!arg) continue;
    CalculateOperand(arg);
    if (arg->flags) {
      flags = arg->flags;
      if (parent) parent->flags |= flags;
      return;
    }
  }
  if (nodeType != kNodeCall) {
    Calc();
    return;
  }
  // Calc and Invoke: without a stop or poll asked for (what StopRequested looks at first), a
  // recursion goes straight to its frame.
  SetPosition();
  XFunction* f = func;
  if (!f || gZeltAttention.load(std::memory_order_relaxed) != 0) {
    Invoke();
    return;
  }
  if (f->active != 0 && pendingFor_ == f && framed_ && RunFramed(f)) return;
  InvokeUnframed(f);
}

void XCall::Calc() {
  SetPosition();
  Invoke();
}

void XCall::Invoke() {
  XFunction* f = func;
  if (!f) {
    flags |= kFlagError;
    return;
  }
  if (StopRequested()) {
    TakeStopRequest();
    flags = (flags | kFlagError) & ~kFlagReturn;
    return;
  }
  // The usual recursion, from inside the function with every argument bound by value.
  if (f->active != 0 && pendingFor_ == f && framed_ && RunFramed(f)) return;
  InvokeUnframed(f);
}

void XCall::InvokeUnframed(XFunction* f) {
  const bool nested = f->active != 0;
  const bool inside = nested && FindPending(f);
  const int saves = inside ? nestedSaves_ : f->saves_;
  if (nested && saves >= 0 && RecursionStack.top + saves > kRecursionStackSize) {
    // No room to save the running activation: the nested one is not started.
    RunTimeError(wxGetTranslation("Recursion stack overflow!"));
    flags = (flags | kFlagError) & ~kFlagReturn;
    return;
  }
  Expression* const callerOfRunning = f->parent;
  const int mark = PinMark();
  f->parent = this;
  f->active = 1;
  int raised = 0;
  if (!nested) {
    Tie(1, false);
    CalculateBody<false>(f);
    raised = f->flags;
    Tie(0, false);
  } else if (inside) {
    // Not framed (RunFramed refused): everything the interrupted activation needs is moved to
    // the recursion stack and the arguments are bound as for any call.
    RecursionStack.ClearOverflow();
    raised = RunNestedMoving(f);
  } else {
    const int before = RecursionStack.top;
    RecursionStack.ClearOverflow();
    f->Recursion(&Expression::Push, 1, 0);
    if (RecursionStack.Overflowed()) {
      // Some values went to the stack's overflow area: they come back below, but the nested
      // activation does not run.
      raised = kFlagError;
    } else {
      f->saves_ = RecursionStack.top - before;
      CalculateBody<false>(f);
      raised = f->flags;
    }
    // The restore walk clears the flags of every node of the subtree, this call's included when
    // it lies inside; they are put back below so that an error still stops the run.
    f->Recursion(&Expression::Pop, 0, 0);
  }
  f->parent = callerOfRunning;
  f->active = nested ? 1 : 0;
  UnpinTo(mark);
  flags = (flags | raised) & ~kFlagReturn;
}

namespace {

// The nodes whose Push and Pop only move their value: their values may stay in place.
bool PlainValueNode(const Expression* node) {
  const int kind = node->nodeType;
  return IsOperatorNode(kind) || kind == kNodeCall || kind == kNodeDynamic;
}

}  // namespace

bool XCall::ListPending(XFunction* f) {
  pendingFor_ = f;
  pending_.clear();
  path_.clear();
  inside_ = false;
  framed_ = false;
  Expression* below = this;
  for (Expression* node = parent; node; below = node, node = node->parent) {
    if (node == f) {
      inside_ = true;
      break;
    }
    const int kind = node->nodeType;
    if (kind == kNodeFunction || kind == kNodeUserFunction) break;  // another function's body
    path_.push_back(node);
    // A block or function never reads its statements' values; a node whose part on the path is
    // not one of its children (a branch, a loop body) has consumed what it evaluated before.
    if (kind == kNodeBlock) continue;
    int at = 0;
    while (at < node->count && node->children[at] != below) ++at;
    if (at == node->count) continue;
    // Constants keep their values through any activation.
    for (int i = 0; i < at; ++i) {
      Expression* operand = node->children[i];
      if (operand && operand->nodeType != kNodeImmediate) pending_.push_back(operand);
    }
  }
  if (!inside_) {
    pending_.clear();
    path_.clear();
    return false;
  }
  // The operands whose values may stay in place come first; each save is undone in mirror order
  // whatever the order, so both ways of saving take them in this one.
  pendingPlain_ = int(std::stable_partition(pending_.begin(), pending_.end(), PlainValueNode) -
                      pending_.begin());
  // Among them the results of calls, which are moved aside instead: the nested activation
  // evaluates their calls again into spares, so their payloads need not be written back.
  pendingCalls_ = int(std::stable_partition(pending_.begin(), pending_.begin() + pendingPlain_,
                                            [](const Expression* node) {
                                              return node->nodeType == kNodeCall ||
                                                     node->nodeType == kNodeDynamic;
                                            }) -
                      pending_.begin());
  nestedSaves_ = 1 + f->Args() + int(f->InnerVars().size()) + int(pending_.size());
  argPushes_.clear();
  argSkips_ = 0;
  bool everyArgument = true;
  for (int i = 0; i < count; ++i) {
    Expression* arg = children[i];
    if (arg && arg->nodeType != kNodeImmediate) ++nestedSaves_;
    if (!arg) {
      everyArgument = false;
      continue;
    }
    // A plain variable read (no children) borrows the variable's value and owns nothing.
    if (PlainValueNode(arg) || (arg->nodeType == kNodeVariable && arg->count == 0))
      ++argSkips_;
    else
      argPushes_.push_back(arg);
  }
  framed_ = everyArgument && f->nodeType == kNodeFunction && count == f->Args() &&
            f->ParamsListed();
  moreSaves_ = !f->InnerVars().empty() || !argPushes_.empty() ||
               pendingPlain_ != int(pending_.size());
  return true;
}

namespace {

// Whether an argument binds by value: not marked "*" and not a container. What xref answers,
// without the virtual call: a variable access its marker, a set -1, every other node 0.
bool BindsArgByValue(const Expression* arg) {
  if (!arg) return false;
  const int kind = arg->nodeType;
  const int marker = kind == kNodeVariable ? static_cast<const XVariable*>(arg)->ref
                     : kind == kNodeSet    ? -1
                                           : 0;
  return marker < 0 || (marker == 0 && !IsContainer(arg->value));
}

}  // namespace

namespace {

// Gives the first n parameters their saved values back; the nested activation's go.
[[gnu::always_inline]] inline void UnbindFrame(Var* const* params, int n, CType* const* saved) {
  for (int i = n - 1; i >= 0; --i) {
    CType*& slot = params[i]->value;
    activation_saves::Recycle(slot);
    slot = saved[i];
  }
}

// Binds the n arguments by value into parameters of their own, the parameters' values moved
// to saved: false, and nothing done, when one does not bind by value. Every argument was
// computed from the caller's values, and those stay where the arguments read them (only moved
// aside) until the call ends: later parameters see no new binding. A copy the machine cannot
// make (a long text) unbinds the parameters bound before it and goes on as std::bad_alloc to
// the body that made the call, whose activation is then as it was.
// The frame's binding, its unbinding and RunFramed itself are inlined into the call node: on
// the path of every recursion, a call and the values it keeps across it cost more than their
// work.
[[gnu::always_inline]] inline bool BindFrame(Var* const* params, Expression* const* args, int n,
                                             CType** saved) {
  int i = 0;
  try {
    for (; i < n; ++i) {
      const Expression* arg = args[i];
      CType* const v = arg->value;
      CType*& slot = params[i]->value;
      // A Bool, Number or Real binds by value unless its argument is marked "*".
      const int t = v ? v->GetTypeCode() : kTypeNil;
      const bool scalar = activation_saves::SpareKind(t);
      if (scalar ? arg->nodeType == kNodeVariable && static_cast<const XVariable*>(arg)->ref > 0
                 : !BindsArgByValue(arg)) {
        UnbindFrame(params, i, saved);
        return false;
      }
      CType* const copy =
          scalar ? activation_saves::CopyOfScalar(v, t) : activation_saves::CopyOf(v);
      saved[i] = slot;
      slot = copy;
    }
  } catch (const std::bad_alloc&) {
    UnbindFrame(params, i, saved);
    throw;
  }
  return true;
}

}  // namespace

[[gnu::always_inline]] inline bool XCall::RunFramed(XFunction* f) {
  if (!activation_saves::Ready() || RecursionStack.top + nestedSaves_ > kRecursionStackSize)
    return false;  // Invoke reports the overflow
  using activation_saves::Recycle;
  Var* const* params = f->params_.data();
  const int n = count;
  // There is room for every save of the activation, so the entries are written directly.
  CType** const items = RecursionStack.items;
  const int base = RecursionStack.top;
  if (!BindFrame(params, children, n, items + base)) return false;
  // No argument is shared with the nested activation, so it makes no pin that outlives it (the
  // nodes that pin while it runs take their pins back themselves).
  Expression* const callerOfRunning = f->parent;
  f->parent = this;
  // The result: the nested activation sets it only through RETURN, and only for this call, so
  // the interrupted activation's result waits aside and RETURN writes into this call's own
  // earlier value (or a spare), which becomes the call's value without a copy.
  CType* const earlier = value;
  value = nullptr;
  items[base + n] = f->value;
  f->value = earlier ? earlier : activation_saves::TakeSpare();
  RecursionStack.top = base + n + 1;
  // Bindings all by value are what the nested activation leaves behind too. Most recursions
  // need none of the other saves (SaveMore).
  const bool more = moreSaves_ || !f->plainBindings_;
  const bool savedBindings = more && SaveMore(f);
  // The arguments: their values were read when they were bound, and nothing reads them again
  // before they are evaluated again, so what the nested activation leaves in a node that owns
  // its value, or in a plain variable read that only borrows one, is as good as the saved one.
  // Such a node only takes its recursion-stack entry, so that the depth a recursion may reach
  // stays the same.
  RecursionStack.top += argSkips_;
  Expression* const* pending = pending_.data();
  const int kept = pendingPlain_;
  const int calls = pendingCalls_;
  for (int i = 0; i < calls; ++i) activation_saves::MoveValue(pending[i]->value);
  for (int i = calls; i < kept; ++i) activation_saves::SaveValue(pending[i]->value);
  if (more) SavePendingNodes();

  int raised = kFlagError;
  if (!more || !RecursionStack.Overflowed()) {
    // A framed function is a script function, whose Calculate is the block's.
    CalculateBody<true>(f);
    raised = f->flags;
  }

  if (more) RestorePendingNodes();
  for (int i = kept - 1; i >= 0; --i) {
    activation_saves::RestoreValue(pending[i]->value);
    pending[i]->flags = 0;
  }
  RecursionStack.top -= argSkips_;
  if (more) RestoreMore(f, savedBindings);
  // The call's value. What a deeper activation started at this call left here is stale. A
  // nested activation that ended without RETURN gives a Nil, as in the other way of saving.
  CType* const result = f->value;
  f->value = items[base + n];
  if (value != result) Recycle(value);
  value = result;
  if (!(raised & kFlagReturn)) SetNilResult();
  f->flags = 0;
  UnbindFrame(params, n, items + base);
  RecursionStack.top = base;
  for (Expression* node : path_) node->flags = 0;
  if (raised & kFlagError) f->Recursion(&Expression::ClearFlags, 0, 0);
  f->parent = callerOfRunning;
  flags = raised & ~kFlagReturn;
  return true;
}

bool XCall::SaveMore(XFunction* f) {
  RecursionStack.ClearOverflow();
  // The bindings of the interrupted activation when one is by reference.
  const bool bindings = !f->plainBindings_;
  if (bindings) {
    f->SaveBindings();
    f->ResetBindings();
  }
  // Inner variables start empty in the nested activation, as in any nested one.
  for (Var* v : f->InnerVars()) activation_saves::MoveValue(v->value);
  // The arguments whose nodes hold more than a value of their own.
  for (Expression* arg : argPushes_) arg->Push();
  return bindings;
}

void XCall::RestoreMore(XFunction* f, bool bindings) {
  for (auto arg = argPushes_.rbegin(); arg != argPushes_.rend(); ++arg) (*arg)->Pop();
  const std::vector<Var*>& inner = f->InnerVars();
  for (auto v = inner.rbegin(); v != inner.rend(); ++v) activation_saves::RestoreValue((*v)->value);
  if (bindings) f->RestoreBindings();
}

void XCall::SavePendingNodes() {
  for (size_t i = size_t(pendingPlain_); i < pending_.size(); ++i) pending_[i]->Push();
}

void XCall::RestorePendingNodes() {
  for (size_t i = pending_.size(); i-- > size_t(pendingPlain_);) pending_[i]->Pop();
}

void XCall::SetNilResult() {
  if (value && value->GetTypeCode() == kTypeNil && value->Unmarked() && !IsPinned(value)) return;
  ReleaseValue(value);
  value = new CNil();
}

int XCall::RunNestedMoving(XFunction* f) {
  const std::vector<Var*>& inner = f->InnerVars();
  // The function's result, parameters and bindings; the new arguments are bound (from this
  // call's argument values, which are saved next for the unbinding at the end).
  f->Push();
  for (Var* v : inner) {
    RecursionStack.Push(v->value);
    v->value = nullptr;
  }
  for (int i = 0; i < count; ++i)
    if (children[i]) children[i]->Push();
  for (Expression* node : pending_) node->Push();

  int raised = kFlagError;
  if (!RecursionStack.Overflowed()) {
    CalculateBody<false>(f);
    raised = f->flags;
  }

  for (auto node = pending_.rbegin(); node != pending_.rend(); ++node) (*node)->Pop();
  for (int i = count - 1; i >= 0; --i)
    if (children[i]) children[i]->Pop();
  for (auto v = inner.rbegin(); v != inner.rend(); ++v) {
    ReleaseValue((*v)->value);
    (*v)->value = RecursionStack.Pop();
  }
  f->Pop();
  // The interrupted activation is in the middle of these nodes, whose flags it had cleared; the
  // nested one left its own there. After a failure the whole subtree is cleared, as the walk
  // that saves everything does.
  for (Expression* node : path_) node->flags = 0;
  flags = 0;
  if (raised & kFlagError) f->Recursion(&Expression::ClearFlags, 0, 0);
  return raised;
}

void XCall::TieArgs(int bind) {
  Tie(bind, false);
}

void XCall::Tie(int bind, bool nested) {
  XFunction* f = func;
  if (!f) return;
  const int n = std::min(count, f->Args());
  if (bind) {
    // Every parameter starts bound by value.
    f->ResetBindings();
  } else if (std::none_of(f->bindings_.begin(), f->bindings_.end(),
                          [](const XFunction::Binding& b) { return b.byRef; })) {
    // Parameters bound by value keep their values: only the result is taken.
    SetResult();
    return;
  }
  for (int i = 0; i < n; ++i) {
    Expression* arg = children[i];
    Var* p = f->Param(i);
    if (!arg || !p) continue;
    if (size_t(i) >= f->bindings_.size()) break;  // unbinding what was never bound
    XFunction::Binding& b = f->bindings_[size_t(i)];
    const int marker = arg->xref(-1);
    if (bind) {
      CType* v = arg->value;
      if (marker < 0 || (marker == 0 && !IsContainer(v))) {
        // By value. The copy is made before the old value goes.
        if (!AssignInPlace(p->value, v)) {
          CType* fresh = v ? v->copy() : new CNil();
          ReleaseValue(p->value);
          p->value = fresh;
        }
      } else {
        arg->xref(1);
        if (p->value != v) ReleaseValue(p->value);
        p->value = v;
        b.shared = v;
        b.byRef = true;
        f->plainBindings_ = false;
        PinValue(v);
      }
      continue;
    }
    if (!b.byRef) continue;  // a parameter bound by value keeps its value
    CType* last = p->value;
    const bool replaced = last != b.shared;
    // A new value given to the parameter released the shared object through it; that object
    // belongs to the caller, so the release is taken back.
    if (replaced) CancelRelease(b.shared);
    const bool variable = marker > 0 && arg->nodeType == kNodeVariable && arg->count < 2;
    if (!replaced) {
      // The caller's object is where it was (or the caller's variable got another value by
      // another path, which then stays): the parameter lets go of it.
      p->value = nullptr;
      if (variable && !nested) arg->value = *static_cast<XVariable*>(arg)->slot;
      continue;
    }
    if (!variable)
      continue;  // the new value stays with the parameter; the shared one with
                 // its owner (an argument node, or an Array for an element)
    auto* target = static_cast<XVariable*>(arg);
    if (!target->slot) continue;
    int own = -1;
    if (nested)
      for (int j = 0; j < f->Args() && own < 0; ++j)
        if (target->slot == &f->Param(j)->value) own = j;
    p->value = nullptr;
    if (own >= 0) {
      f->pending_.push_back({own, last, arg});
      continue;
    }
    CType* old = *target->slot;
    if (old != last) ReleaseValue(old);
    *target->slot = last;
    arg->value = last;
  }
  if (!bind) SetResult();
}

void XCall::SetResult() {
  CType* result = func->value;
  if (result && result->GetTypeCode() == kTypeController) {
    // An automation object is handed on, never copied.
    ReleaseValue(value);
    value = result;
    func->value = nullptr;
    return;
  }
  if (result && AssignInPlace(value, result)) return;
  CType* fresh = result ? result->copy() : new CNil();
  ReleaseValue(value);
  value = fresh;
}

XDynamic::XDynamic(Expression* nameExpr, LexList* funcList)
    : XCall(nullptr), nameExpr(nameExpr), funcList(funcList) {
  nodeType = kNodeDynamic;
  Descendor(nameExpr);
}

XDynamic::~XDynamic() {
  delete nameExpr;
}

void XDynamic::print(std::ostream& out) const {
  out << "&(";
  if (nameExpr) out << *nameExpr;
  out << ")(";
  PrintArguments(out);
  out << ")";
}

void XDynamic::Recursion(Operation op, int pre, int stop) {
  if (pre) {
    if (nameExpr) nameExpr->Recursion(op, pre, stop);
    Expression::Recursion(op, pre, stop);
  } else {
    Expression::Recursion(op, pre, stop);
    if (nameExpr) nameExpr->Recursion(op, pre, stop);
  }
}

void XDynamic::Calc() {
  SetPosition();
  if (!nameExpr) {
    flags |= kFlagError;
    return;
  }
  nameExpr->Calculate();
  if (nameExpr->flags) {
    flags |= nameExpr->flags;
    return;
  }
  // The text of a node is empty, so the logged line shows only the message and the position.
  char text[255];
  nameExpr->PrintString(text, sizeof text);
  const CType* name = nameExpr->value;
  if (!name || name->type() != kTypeString) {
    DynExit("string expression expected: ", text);
    flags |= kFlagError;
    return;
  }
  LexObj* entry = funcList ? (*funcList)(*static_cast<const CString*>(name)) : nullptr;
  XFunction* found = entry ? static_cast<LexFunc*>(entry)->func : nullptr;
  if (!found) {
    DynExit("function not found ", text);
    flags |= kFlagError;
    return;
  }
  func = found;
  func->flags = 0;
  Link();
  func->flags &= ~kFlagReturn;
  if (func->flags) {
    DynExit("error in calling ", text);
    flags |= kFlagError;
    return;
  }
  Invoke();
}
