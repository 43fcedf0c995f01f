/*
 * Keeps the parameters of functions and the record of how a call bound them, and runs host
 * functions through their callbacks. Push and Pop bracket a nested activation: the bindings are
 * set aside, the block's values saved and the new arguments tied, then all of it is undone in
 * reverse. Writes into the function's own parameters wait in a list until the interrupted values
 * are back.
 */
#include "script/tree/XFunction.h"

#include <algorithm>
#include <cstdarg>
#include <ostream>
#include <string>

#include "script/values/CScalars.h"
#include "script/OutOfMemory.h"
#include "script/RunTimeError.h"
#include "script/values/ValuePins.h"
#include "script/tree/Var.h"
#include "script/tree/XCall.h"

namespace {

// XDynamic derives from XCall, so the cast holds for both kinds. With any other parent, or none,
// Push and Pop save and restore without tying arguments.
XCall* CallingNode(Expression* parent) {
  if (!parent) return nullptr;
  const int kind = parent->getType();
  return kind == kNodeCall || kind == kNodeDynamic ? static_cast<XCall*>(parent) : nullptr;
}

}  // namespace

void XFunction::print(std::ostream& out) const {
  out << (isProc ? "PROCEDURE " : "FUNCTION ") << (name ? name : "");
  if (count == 0 || !children[0]) return;
  out << "(";
  const char* separator = "";
  for (ListIdx i(vars, 1); i; i++) {
    out << separator << static_cast<const LexVar*>(i.cur)->var->name;
    separator = ",";
  }
  out << ")" << kTreeLineEnd << *children[0];
}

int XFunction::Defined() {
  return count > 0 && children[0] ? 1 : 0;
}

// The same Var goes into the list and into params_, which gives access by index; ListParam
// compares their sizes to see whether params_ must be rebuilt.
void XFunction::AddLocal(const char* local, int token) {
  Var* v = new Var(local, 0);
  vars.Add(new LexVar(local, token, v));
  params_.push_back(v);
}

Var* XFunction::ListParam(int i) {
  if (i < 0 || i >= vars.count) return nullptr;
  if (int(params_.size()) != vars.count) {
    // Parameters entered in the list by other means than AddLocal.
    params_.clear();
    for (ListIdx it(vars, 1); it; it++) params_.push_back(static_cast<LexVar*>(it.cur)->var);
  }
  return params_[size_t(i)];
}

void XFunction::Push() {
  SaveBindings();
  XBlock::Push();
  if (XCall* call = CallingNode(parent)) call->Tie(1, false);
}

void XFunction::Pop() {
  // Taken before the unbinding, so that only the writes this Pop defers are applied and those of
  // outer activations stay queued.
  const size_t from = pending_.size();
  if (XCall* call = CallingNode(parent)) call->Tie(0, true);
  XBlock::Pop();
  RestoreBindings();
  // Must follow both restores: it overwrites restored parameter values and consults the restored
  // bindings.
  ApplyPendingWrites(from);
}

// Bindings of all interrupted activations lie end to end in one vector, with a count for each. Two
// saves of 2 bindings leave 4 entries and the counts 2, 2; a restore takes the last 2 entries and
// one count.
void XFunction::SaveBindings() {
  savedCounts_.push_back(bindings_.size());
  savedBindings_.insert(savedBindings_.end(), bindings_.begin(), bindings_.end());
  bindings_.clear();
  plainBindings_ = false;
}

void XFunction::RestoreBindings() {
  bindings_.clear();
  if (!savedCounts_.empty()) {
    const size_t n = savedCounts_.back();
    savedCounts_.pop_back();
    bindings_.assign(savedBindings_.end() - long(n), savedBindings_.end());
    savedBindings_.resize(savedBindings_.size() - n);
  }
  NoteBindings();
}

// True when there is one binding for each parameter and none is by reference, which includes a
// function with neither.
void XFunction::NoteBindings() {
  plainBindings_ = bindings_.size() == params_.size() &&
                   std::none_of(bindings_.begin(), bindings_.end(),
                                [](const Binding& b) { return b.byRef; });
}

namespace {

std::vector<Var*>* gCollected = nullptr;  // the list CollectVars fills during one walk

}  // namespace

void Expression::CollectVars() {
  if (nodeType != kNodeBlock || !gCollected) return;
  for (ListIdx i(static_cast<XBlock*>(this)->vars, 1); i; i++)
    gCollected->push_back(static_cast<LexVar*>(i.cur)->var);
}

// The walk's operation takes no arguments, so the target list is passed through gCollected for the
// length of the walk. The result is refilled by the next call.
const std::vector<Var*>& XFunction::ListInnerVars() {
  innerVars_.clear();
  gCollected = &innerVars_;
  Recursion(&Expression::CollectVars, 1, 0);
  gCollected = nullptr;
  innerVarsListed_ = true;
  return innerVars_;
}

void XFunction::ApplyPendingWrites(size_t from) {
  for (size_t k = from; k < pending_.size(); ++k) {
    const PendingWrite& w = pending_[k];
    Var* p = Param(w.param);
    const size_t i = size_t(w.param);
    // The interrupted activation's value comes back now: release it unless that activation
    // only shares it with its own caller (whose unbinding then sees a new value to write back).
    const bool borrowed =
        i < bindings_.size() && bindings_[i].byRef && bindings_[i].shared == p->value;
    // A shared value belongs to the caller, so it is replaced without being released.
    if (!borrowed && p->value != w.v) ReleaseValue(p->value);
    p->value = w.v;
    if (w.arg) w.arg->value = w.v;
  }
  pending_.resize(from);
}

LexList XUserFunction::funcs;
int XUserFunction::Argc = 0;
char** XUserFunction::Argv = nullptr;

XUserFunction::XUserFunction(const char* name, Callback callback, int n, int isProc)
    : XFunction(isProc, name), callback(callback) {
  nodeType = kNodeUserFunction;
  // Unlike a script function, a host function starts without a value: a callback that sets
  // none makes its first call yield TRUE.
  delete value;
  value = nullptr;
  // Parameters are named by position: n = 2 gives "0" and "1".
  for (int i = 0; i < n; ++i) AddLocal(std::to_string(i).c_str(), 0);
}

CType* XUserFunction::Arg(int i) {
  Var* p = Param(i);
  return p ? p->value : nullptr;
}

// Returns 1 at the first mismatch, else 0. The caller must pass a code for each parameter, since
// the loop reads that many. A negative code accepts any type, but a missing value still fails.
int XUserFunction::CheckArgs(int code, ...) {
  va_list codes;
  va_start(codes, code);
  int mismatch = 0;
  for (int i = 0; i < Args() && !mismatch; ++i) {
    const int want = i == 0 ? code : va_arg(codes, int);
    const CType* v = Arg(i);
    mismatch = !v || (want >= 0 && want != v->type());
  }
  va_end(codes);
  return mismatch;
}

void XUserFunction::Calc() {
  SetPosition();
  // Clears an earlier error, so that the test after the callback sees only what this run raised.
  ResetUserError();
  // Starts as failed, so that a callback ended by bad_alloc still sets the error flag.
  int failed = 1;
  try {
    failed = callback ? callback(this) : 1;
  } catch (const std::bad_alloc& failure) {
    // What the host function was making is left to it (its values stay whole); the run ends.
    RunTimeError(OutOfMemoryText(failure, GetName()));
  }
  if (failed != 0 || GetUserError()) {
    flags |= kFlagError;
    return;
  }
  if (!value) value = new CBool(1);
}
