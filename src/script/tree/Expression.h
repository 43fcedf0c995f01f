// Expression: one node of a compiled Zelt script. Every statement, expression and block is a
// node; each node owns its children and its current value, which it keeps between evaluations.
// Control flow travels upwards as flag bits: a child that ends with a flag stops its later
// siblings and its parent's own work, and the flag climbs until a node that consumes it (a loop
// for LOOP and EXIT, a call for RETURN) or the root.
//
// Recursion: before a function that is already running is entered again, what the interrupted
// activation still needs is saved on the one RecursionStack and restored afterwards in mirror
// order (XCall.h says what that is; a whole subtree is saved only for mutual recursion).
//
// The order of the virtual operations is part of the engine's exported layout: new ones go at
// the end only.
#pragma once

#include <iosfwd>

#include "script/CurrentPosition.h"
#include "script/values/CType.h"
#include "script/lex/LexObj.h"
#include "script/tree/NodeArena.h"
#include "script/ZeltExport.h"

class XFunction;
class XBlock;

// Flag bits of a node. The first four are raised during evaluation, the others while linking.
enum ExpressionFlag : int {
  kFlagError = 1,
  kFlagLoop = 2,            // next pass of the innermost loop
  kFlagReturn = 4,          // leave the current function; cleared by the call
  kFlagExit = 8,            // leave the innermost loop; cleared by the loop
  kFlagUndefined = 0x10,    // a function called but never defined
  kFlagTooManyArgs = 0x20,  // a function called with more arguments than parameters
  kFlagWrongReturn = 0x40,  // RETURN with a value in a PROCEDURE, or without one in a FUNCTION
};

// Node kinds answered by getType.
enum ExpressionKind : int {
  kNodeExpression = 0,
  kNodeImmediate = 1,
  kNodeAr1 = 2,
  kNodeAr2 = 3,
  kNodeBool1 = 4,
  kNodeBool2 = 5,
  kNodeComparison = 6,
  kNodeVariable = 7,
  kNodeEcho = 8,
  kNodeConditional = 9,
  kNodeBlock = 10,
  kNodeWhile = 11,
  kNodeLoop = 12,
  kNodeFunction = 13,
  kNodeCall = 14,
  kNodeDynamic = 15,
  kNodeReturn = 16,
  kNodeBreak = 17,
  kNodeSet = 18,
  kNodeUserFunction = 19,
};

// The operator nodes (arithmetic, logic, comparison): each computes its value from its children
// alone, into the value it owns.
inline bool IsOperatorNode(int nodeType) {
  return nodeType >= kNodeAr1 && nodeType <= kNodeComparison;
}

// The value stack on which a function subtree is saved before a nested activation.
constexpr int kRecursionStackSize = 8191;
// Levels of nesting the parser accepts in one expression (long chains of binary operators
// nest one level per operator).
constexpr int kMaxExpressionDepth = 4000;
// Cursors of the non-recursive evaluation (Iterate), shared by nested Iterate calls.
constexpr int kIterStackSize = 51200;

class ZELT_API Expression : public LexObj {
 public:
  // A member operation applied to each node by Recursion (Link, Push, Pop).
  using Operation = void (Expression::*)();

  // n empty child slots; a node is evaluated only once every slot holds a node.
  // Nodes live in the tree's own storage (NodeArena.h); the size a sized delete gives is the
  // node's whole class's, its destructor being virtual.
  static void* operator new(size_t size) { return node_arena::Take(size); }
  static void operator delete(void* p, size_t size) { node_arena::Give(p, size); }

  explicit Expression(int n = 0);
  // n children, none of them null; each gets this node as parent.
  Expression(int n, Expression* first, ...);
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // The value through its own print, or "ERROR" when flag 1 is set or there is no value.
  void print(std::ostream& out) const override;
  ~Expression() override;

 protected:
  // The node's own work once its children are evaluated without a flag: here the position
  // becomes current and a node without value gets a Nil.
  virtual void Calc();

 public:
  // Type code of the value; 0 in error or without value.
  virtual int GetVarId() const;
  // Printing precedence class and the order inside it (operands: 7 and 0).
  virtual int op() const { return 7; }
  virtual int range() const { return 0; }
  virtual int getType() const { return nodeType; }
  // Appends a child (the array grows by one slot) and makes this node its parent.
  virtual Expression* Add(Expression* child);
  // Makes this node the parent of a part that is not a child (null is ignored).
  virtual void Descendor(Expression* part);
  virtual int Depth() const;
  // Two blanks per level of depth, one level fewer at a root.
  virtual void Space(std::ostream& out) const;
  // 1 for nodes that write their own indentation (blocks, IF, loops, functions).
  virtual int AutoSpace() const { return 0; }
  virtual XFunction* xfunction();
  virtual XBlock* xblock();
  // By-reference marker of a call argument: 0 here.
  virtual int xref(int m);
  // Applies op to every node of the subtree, pre-order (node, then children last to first) or
  // post-order (children first to last, then node), the one being the exact mirror of the other.
  // With stop, nodes that have flags are skipped and their flags climb to their parent.
  virtual void Recursion(Operation op, int pre, int stop);
  // Clears the flags; calls and RETURN nodes check themselves here.
  virtual void Link();
  // Saves the value on the recursion stack (leaving none) / releases the value and restores it.
  virtual void Push();
  virtual void Pop();
  // The evaluation protocol: flags cleared, position set, children in order while none raised a
  // flag, then Calc; a raised flag climbs to the parent.
  virtual void Calculate();
  // The same evaluation in post-order without native recursion over the children.
  virtual void Iterate();
  // The node responsible for the flag bits of mask, or null when this node has none of them.
  virtual Expression* LocateError(int mask);
  virtual int GetLineNum() const { return line; }
  virtual int GetPosNum() const { return pos; }
  // Null leaves the node without file; otherwise the full path as the platform renders it.
  virtual void SetFile(const char* path);
  // 1 for a function that has a body.
  virtual int Defined() { return 0; }

  // Levels of the subtree as it was built, the node itself included: every walk over a tree
  // (evaluation, linking, printing, deleting) recurses that deep on the native stack, so the
  // parser refuses an expression deeper than kMaxExpressionDepth.
  int Height() const { return height_; }

  // A step of the walk that lists the variables of a function's inner blocks (XFunction): a
  // block appends its own.
  void CollectVars();
  // Clears the flag bits (a step of Recursion).
  void ClearFlags() { flags = 0; }

  // One step of Recursion on this node only.
  void RecStep(Operation op, int stop);
  // 1 when e is this node or one of its ancestors.
  int loop(const Expression* e) const;
  // The node's print, then "/// " and its current value.
  void RecDebug(std::ostream& out) const;
  // Makes the node's line, column and file the current position (nothing when line is 0).
  void SetPosition() const {
    if (line != 0) SetCurrentNodeLazily(this);
  }
  const char* GetFile() const { return file; }

  // Debug level set by a host that steps through scripts (0: no stepping).
  static int Debug;
  // Called after each child while Debug is non-zero; a host debugger may replace it.
  static void (*DebugStep)(int* level, Expression* child);

  int flags = 0;
  int count = 0;
  Expression* parent = nullptr;
  Expression** children = nullptr;
  CType* value = nullptr;
  // Interned: nodes of one source file share one text that lives as long as the process.
  const char* file = nullptr;
  int pos = 0;
  int line = 0;
  int nodeType = kNodeExpression;

 protected:
  // 1 when every child exists, has a value and that value has the listed type code, in order.
  int CheckType(int code, ...) const;
  // 1 when the child is printed between parentheses inside this node.
  int precedence(const Expression& child) const;
  void printx(std::ostream& out, const Expression* child) const;
  // The value of child i, or null.
  CType* ChildValue(int i) const { return children[i] ? children[i]->value : nullptr; }
  // Whether every child is a constant or a plain variable read (neither runs code, raises a
  // flag or makes a position current); worked out at the first evaluation after the children
  // last changed through Add.
  bool LeafChildren() {
    if (leafPlan_ == kLeafPlanUnknown)
      leafPlan_ = AllChildrenLeaves() ? kLeafPlanAll : kLeafPlanNot;
    return leafPlan_ == kLeafPlanAll;
  }
  // Whether Calculate may run the children one after the other: no debugger steps through
  // them and no value a child exposes has to be pinned while later ones run.
  bool PlainChildren() {
    return Debug == 0 && (firstBorrow_ < 0 || pinPlan_ == kPinPlanNone ||
                          (pinPlan_ == kPinPlanUnknown && !LaterChildRunsCode()));
  }

 private:
  void EvaluateChild(Expression* child);
  void NoteChild(Expression* child);
  // Calculate when values must be pinned or a debugger steps through the children.
  void CalculatePinned();
  // Whether a child after the first variable access can run code (see RunsNoCode); worked out
  // at the first evaluation after the children last changed through Add.
  bool LaterChildRunsCode();

  bool AllChildrenLeaves() const;

  enum : signed char { kPinPlanUnknown, kPinPlanNone, kPinPlanNeeded };
  enum : signed char { kLeafPlanUnknown, kLeafPlanAll, kLeafPlanNot };

  // Index of the first variable-access child: such a child exposes a value it does not own,
  // which must outlive the evaluation of its later siblings (see ValuePins.h).
  int firstBorrow_ = -1;
  int capacity_ = 0;  // slots of children; count of them are in use
  int height_ = 1;    // levels of the subtree as built (see Height)
  signed char pinPlan_ = kPinPlanUnknown;
  signed char leafPlan_ = kLeafPlanUnknown;
};

// The recursion value stack. Entries past the capacity are refused with "Recursion stack
// overflow!", but kept aside so that the matching Pop still gives every node its own value back
// and nothing is released twice; the caller sees Overflowed() and ends with the error flag.
class ZELT_API PtrStack {
 public:
  PtrStack() = default;
  PtrStack(const PtrStack&) = delete;
  PtrStack& operator=(const PtrStack&) = delete;
  ~PtrStack();

  // 1 when stored, 0 after an overflow report.
  int Push(CType* v) {
    if (items && top < kRecursionStackSize && spillCount_ == 0) {
      items[top++] = v;
      return 1;
    }
    return PushSlow(v);
  }
  // The last entry, or null after "Recursion stack underflow!".
  CType* Pop() {
    if (spillCount_ == 0 && top > 0) return items[--top];
    return PopSlow();
  }
  // Whether a push was refused since the last ClearOverflow.
  bool Overflowed() const { return overflowed_; }
  void ClearOverflow() { overflowed_ = false; }

  CType** items = nullptr;
  int top = 0;

 private:
  // Push and Pop when the stack is not allocated yet, is full, or holds refused entries.
  int PushSlow(CType* v);
  CType* PopSlow();

  CType** spill_ = nullptr;  // refused entries, in push order
  int spillCount_ = 0;
  int spillCapacity_ = 0;
  bool overflowed_ = false;
};

ZELT_API extern PtrStack RecursionStack;

// Line end of the printed tree.
constexpr const char* kTreeLineEnd = "\r\n";
