// XFunction: a script FUNCTION or PROCEDURE, a block whose vars list holds exactly its
// parameters and whose only child, once defined, is the body block; and XUserFunction, a
// function of the host program or of an extension library, which has no body and runs a
// callback instead.
//
// While a call runs, the function's parent is the calling node and `active` is 1; the value of
// the function is its last result. A call that finds the function active saves what the
// interrupted activation still needs on the recursion stack first (XCall.h): the function's own
// Push saves its value and parameters and then binds the new arguments, its Pop unbinds and
// restores them.
#pragma once

#include <algorithm>
#include <vector>

#include "script/tree/XBlock.h"

class Var;
class XCall;

class ZELT_API XFunction : public XBlock {
 public:
  // name may be null (set later with SetName).
  XFunction(int isProc, const char* name);
  ~XFunction() override;

  // "FUNCTION " or "PROCEDURE " and the name; with a body, the parameter names and the body.
  void print(std::ostream& out) const override;
  int Depth() const override { return -1; }
  XFunction* xfunction() override { return this; }
  void Push() override;
  void Pop() override;
  // 1 once the body exists; a function only declared ahead has none.
  int Defined() override;

  // Replaces the name with a copy; null is ignored.
  void SetName(const char* name);
  const char* GetName() const { return name; }
  // Declares one more parameter: a Var holding Nil, entered under token.
  void AddLocal(const char* name, int token);
  int Args() const { return vars.count; }
  // The variable of parameter i (0-based), or null.
  Var* Param(int i) {
    if (i >= 0 && i < vars.count && size_t(vars.count) == params_.size()) return params_[size_t(i)];
    return ListParam(i);
  }

  char* name = nullptr;
  int isProc;
  int active = 0;

 private:
  friend class XCall;

  // How a parameter was bound by the call in progress: shared is the argument's own object
  // when byRef, which the parameter holds without owning it.
  struct Binding {
    CType* shared = nullptr;
    bool byRef = false;
  };
  // A write-back into one of the function's own parameters, waiting for the interrupted
  // activation's values to be restored.
  struct PendingWrite {
    int param;
    CType* v;
    Expression* arg;
  };

  void ApplyPendingWrites(size_t from);
  // The bindings of the interrupted activation, saved (leaving none) and put back around a
  // nested one.
  void SaveBindings();
  void RestoreBindings();
  // Whether params_ lists every parameter (Param answers from it).
  bool ParamsListed() const { return size_t(vars.count) == params_.size(); }
  // One binding per parameter, all by value (see plainBindings_).
  void ResetBindings() {
    const size_t n = size_t(Args());
    if (bindings_.size() == n)
      std::fill(bindings_.begin(), bindings_.end(), Binding());
    else
      bindings_.assign(n, Binding());
    plainBindings_ = n == params_.size();
  }
  // Works plainBindings_ out again after the bindings changed.
  void NoteBindings();
  // Param when the parameters were entered in the list by other means than AddLocal.
  Var* ListParam(int i);
  // The variables of the blocks inside the function (its parameters aside), listed once.
  const std::vector<Var*>& InnerVars() { return innerVarsListed_ ? innerVars_ : ListInnerVars(); }
  const std::vector<Var*>& ListInnerVars();

  std::vector<Var*> params_;
  std::vector<Binding> bindings_;
  // Whether the call in progress bound one binding per parameter, all by value: kept beside
  // bindings_, so that a nested call need not look at each.
  bool plainBindings_ = false;
  // Those of the interrupted activations, one after the other, and how many each had; flat so
  // that a deep recursion reuses their room.
  std::vector<Binding> savedBindings_;
  std::vector<size_t> savedCounts_;
  std::vector<PendingWrite> pending_;
  // Entries that saving the subtree for one nested activation takes, once measured (-1 before).
  int saves_ = -1;
  std::vector<Var*> innerVars_;
  bool innerVarsListed_ = false;
};

// A host function: the callback receives this node, reads its arguments with Arg, leaves its
// result in the node's value (which the node owns; the callback releases the value it
// replaces) and returns 0, or non-zero on failure. The parameters are the n argument slots,
// named "0", "1", ...; slots a call leaves out keep the value of the previous call.
class ZELT_API XUserFunction : public XFunction {
 public:
  using Callback = int (*)(XUserFunction*);

  XUserFunction(const char* name, Callback callback, int n, int isProc);

  int Defined() override { return 1; }
  // The value in slot i, or null when i is outside 0 to Args() - 1.
  CType* Arg(int i);
  // One type code per slot, in order (a negative code accepts any type): 0 when every slot
  // holds a value of its type, 1 when one holds none or one of another type. The caller passes
  // at least Args() codes.
  int CheckArgs(int code, ...);

  Callback callback;

  // The registered host functions (LexFunc entries), in registration order.
  static LexList funcs;
  // The command arguments of the script run, for the host's own functions; the engine never
  // reads them.
  static int Argc;
  static char** Argv;

 protected:
  // Runs the callback: a non-zero result or a raised user-error flag is a failure (flag 1);
  // otherwise a node left without value yields TRUE.
  void Calc() override;
};
