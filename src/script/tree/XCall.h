// Calls of functions: XCall, whose function is fixed when the script is compiled, and XDynamic,
// whose function is named at run time by a String expression. The arguments are the call's
// children, in order.
//
// Arguments bind to parameters in order. A plain value is copied into its parameter; an Array,
// a vector, an automation object or an argument written with "*" is shared: the parameter holds
// the caller's own object, so that changes made in place reach the caller, and a variable passed
// this way gets the parameter's final value back when the call ends. The shared object stays
// pinned for the whole call, and a release of it through the parameter (the callee giving the
// parameter a whole new value) is taken back at the end of the call: the object belongs to the
// caller, and neither the caller's variable nor the argument node ever holds a released value.
//
// A call of a function that is already running (recursion, or a host function that runs script
// code calling back in) saves on the recursion stack what the interrupted activation still
// needs, and restores it after the nested one: the function's result and parameters, the
// variables of its inner blocks, and the operand values pending on the path from the call up to
// the function (operands evaluated before the call that their node reads after it). Every other
// node of the function is evaluated again before anyone reads its value. When every argument
// binds by value, the nested activation gets parameters of its own, copies of the arguments as
// the caller computed them, while the interrupted activation's parameters wait untouched on the
// stack; its RETURN writes into the call's own earlier value, which becomes the call's value;
// the results of pending calls are moved aside whole (the nested activation evaluates their
// calls again into spare values), other plain scalars stay in their places and only their
// payloads are saved (ActivationSaves.h), so a recursion over numbers makes and releases no
// value per call. The saves most recursions do not need (bindings by reference, inner
// variables, arguments and operands that hold more than a value of their own) are skipped
// unless the call site or the bindings need them. A call
// that is not inside the function it starts (mutual recursion) saves the whole function subtree
// instead.
// A failure inside the nested activation survives the restore: the call ends with the error flag
// and the run stops.
#pragma once

#include <vector>

#include "script/tree/Expression.h"

class LexList;

class ZELT_API XCall : public Expression {
 public:
  // func is not owned; arguments are appended with Add.
  explicit XCall(XFunction* func);

  // The function name and the arguments, "*" before each one passed by reference.
  void print(std::ostream& out) const override;
  // Marks the function: 0x10 when it has no body, 0x20 when it has fewer parameters than the
  // call has arguments.
  void Link() override;
  // Errors inside the called function's body are found there.
  Expression* LocateError(int mask) override;
  // Binds (1) or unbinds (0) the arguments to the parameters, as when a call starts and ends;
  // unbinding also makes the function's result the call's value.
  void TieArgs(int bind);
  // The protocol of Expression::Calculate written out for the arguments.
  void Calculate() override;

  XFunction* func;

 protected:
  void Calc() override;
  // The call proper, once the function is known and the arguments are evaluated.
  void Invoke();
  // Invoke after the stop test, when f is not called from inside itself with a frame of its
  // own (RunFramed).
  void InvokeUnframed(XFunction* f);
  void PrintArguments(std::ostream& out) const;

 private:
  friend class XFunction;
  // nested: unbinding inside the restore after a nested activation, where a write-back into one
  // of the function's own parameters must wait until the interrupted activation's values are
  // back (XFunction::Pop applies it).
  void Tie(int bind, bool nested);
  void SetResult();
  // The nested activation of f started from inside f, moving every saved value to the
  // recursion stack: saves what the interrupted one needs, binds the arguments, runs f and
  // restores; the flags f raised.
  int RunNestedMoving(XFunction* f);
  // The whole call, nested inside f, when every argument binds by value into a frame of
  // parameters of f's own: false, and nothing done, when one does not or the stack has no room.
  bool RunFramed(XFunction* f);
  // The saves of RunFramed that most recursions do not need, and their restores: the bindings
  // when one is by reference (true when they were saved), inner variables, arguments whose
  // nodes hold more than a value of their own, and pending operands that are not plain values.
  bool SaveMore(XFunction* f);
  void RestoreMore(XFunction* f, bool bindings);
  void SavePendingNodes();
  void RestorePendingNodes();
  // Makes the call's value a Nil, as a result that was never set gives.
  void SetNilResult();
  // Lists the pending operands and the path for f; false when this call is not inside f.
  bool FindPending(XFunction* f) { return pendingFor_ == f ? inside_ : ListPending(f); }
  bool ListPending(XFunction* f);

  std::vector<Expression*> pending_;  // operand nodes whose values must survive the activation
  std::vector<Expression*> path_;     // the nodes from this call's parent up to the function
  const XFunction* pendingFor_ = nullptr;
  bool inside_ = false;
  // Recursion-stack entries a nested activation started here takes (listed with pending_).
  int nestedSaves_ = 0;
  // The arguments a nested activation saves, and how many only take their recursion-stack entry
  // (listed with pending_).
  std::vector<Expression*> argPushes_;
  int argSkips_ = 0;
  // How many of pending_, from the first, are values that Push and Pop only move: the results
  // of calls first (pendingCalls_ of them), which RunFramed moves aside whole, then operator
  // results, whose payload alone it saves when they are plain scalars.
  int pendingPlain_ = 0;
  int pendingCalls_ = 0;
  // Whether a nested activation started here may bind into a frame of parameters of its own:
  // a script function, one argument for each parameter (listed with pending_).
  bool framed_ = false;
  // Whether such an activation needs the saves of SaveMore and SavePendingNodes whatever the
  // bindings (listed with pending_).
  bool moreSaves_ = false;
};

class ZELT_API XDynamic : public XCall {
 public:
  // nameExpr is owned; funcList is the root block's list of script functions (not owned).
  XDynamic(Expression* nameExpr, LexList* funcList);
  ~XDynamic() override;

  // "&(", the name expression, ")(", the arguments, ")".
  void print(std::ostream& out) const override;
  // The name expression is walked too: before the node in pre-order, after it in post-order.
  void Recursion(Operation op, int pre, int stop) override;

  Expression* nameExpr;
  LexList* funcList;

 protected:
  void Calc() override;
};
