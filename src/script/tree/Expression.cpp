#include "script/tree/Expression.h"

#include <wx/filename.h>

#include <cstdarg>
#include <cstring>
#include <ostream>
#include <string>
#include <unordered_set>

#include "platform/Text8.h"
#include "script/values/CScalars.h"
#include "script/RunTimeError.h"
#include "script/values/ValuePins.h"

int Expression::Debug = 0;

namespace {

void NoDebugStep(int*, Expression*) {}

// Source paths are interned: every node of a file refers to one text that never moves or
// changes, so making a node's position current compares a pointer instead of copying a path.
const char* InternPath(const std::string& path) {
  static std::unordered_set<std::string> paths;
  return paths.insert(path).first->c_str();
}

// A child array of n empty slots, stored beside the nodes.
Expression** NewChildren(int n) {
  void* room = node_arena::Take(size_t(n) * sizeof(Expression*));
  return static_cast<Expression**>(std::memset(room, 0, size_t(n) * sizeof(Expression*)));
}

}  // namespace

void (*Expression::DebugStep)(int* level, Expression* child) = NoDebugStep;

PtrStack RecursionStack;

Expression::Expression(int n) {
  if (n > 0) {
    count = n;
    capacity_ = n;
    children = NewChildren(n);
  }
}

Expression::Expression(int n, Expression* first, ...) : Expression(n) {
  if (n <= 0) return;
  children[0] = first;
  va_list args;
  va_start(args, first);
  for (int i = 1; i < n; ++i) children[i] = va_arg(args, Expression*);
  va_end(args);
  for (int i = 0; i < n; ++i) {
    if (children[i]) {
      children[i]->parent = this;
      if (children[i]->height_ >= height_) height_ = children[i]->height_ + 1;
    }
    NoteChild(children[i]);
  }
}

Expression::~Expression() {
  // Its position may still be read.
  if (gPendingPosition.node == this) TakePendingPosition();
  for (int i = 0; i < count; ++i) delete children[i];
  node_arena::Give(children, size_t(capacity_) * sizeof(Expression*));
  delete value;
}

void Expression::NoteChild(Expression* child) {
  leafPlan_ = kLeafPlanUnknown;
  // A block never reads the values of its statements, so nothing of theirs needs a pin while
  // the later statements run (pinning them would only keep later assignments from reusing
  // their values in place).
  if (nodeType == kNodeBlock || nodeType == kNodeFunction) return;
  pinPlan_ = kPinPlanUnknown;
  if (child && firstBorrow_ < 0 && child->nodeType == kNodeVariable) {
    for (int i = 0; i < count; ++i)
      if (children[i] == child) firstBorrow_ = i;
  }
}

void Expression::print(std::ostream& out) const {
  if ((flags & kFlagError) || !value)
    out << "ERROR";
  else
    value->print(out);
}

void Expression::Calc() {
  SetPosition();
  if (!value) value = new CNil();
}

int Expression::GetVarId() const {
  return (flags & kFlagError) || !value ? 0 : value->type();
}

Expression* Expression::Add(Expression* child) {
  // The array grows geometrically: a block of n statements is built in time linear in n.
  if (count >= capacity_) {
    const int grown = count < 4 ? 4 : count * 2;
    Expression** bigger = NewChildren(grown);
    for (int i = 0; i < count; ++i) bigger[i] = children[i];
    node_arena::Give(children, size_t(capacity_) * sizeof(Expression*));
    children = bigger;
    capacity_ = grown;
  }
  children[count++] = child;
  if (child) {
    child->parent = this;
    if (child->height_ >= height_) height_ = child->height_ + 1;
  }
  NoteChild(child);
  return this;
}

void Expression::Descendor(Expression* part) {
  if (part) part->parent = this;
}

int Expression::Depth() const {
  return parent ? parent->Depth() + 1 : 0;
}

void Expression::Space(std::ostream& out) const {
  int n = Depth();
  if (!parent) --n;
  for (int i = 0; i < n; ++i) out << "  ";
}

XFunction* Expression::xfunction() {
  return parent ? parent->xfunction() : nullptr;
}

XBlock* Expression::xblock() {
  return parent ? parent->xblock() : nullptr;
}

int Expression::xref(int) {
  return 0;
}

void Expression::RecStep(Operation op, int stop) {
  if (!(stop && flags)) (this->*op)();
  if (stop && flags && parent) parent->flags |= flags;
}

void Expression::Recursion(Operation op, int pre, int stop) {
  if (pre) {
    RecStep(op, stop);
    for (int i = count - 1; i >= 0; --i) {
      if (stop && flags) break;
      if (children[i]) children[i]->Recursion(op, pre, stop);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      if (stop && flags) break;
      if (children[i]) children[i]->Recursion(op, pre, stop);
    }
    RecStep(op, stop);
  }
}

void Expression::Link() {
  flags = 0;
}

void Expression::Push() {
  RecursionStack.Push(value);
  value = nullptr;
}

void Expression::Pop() {
  ReleaseValue(value);
  value = RecursionStack.Pop();
  flags = 0;
}

void Expression::EvaluateChild(Expression* child) {
  // Debugging steps over function bodies: level 4 is suspended inside them.
  const bool stepOver = Debug == 4 && nodeType == kNodeFunction;
  if (stepOver) Debug = 0;
  child->Calculate();
  if (stepOver) Debug = 4;
  DebugStep(&Debug, child);
}

namespace {

// A constant or a plain variable read runs no code that could assign or release anything.
bool ReadsOnly(const Expression* node) {
  return node->nodeType == kNodeImmediate || (node->nodeType == kNodeVariable && node->count == 0);
}

// Whether evaluating node can assign or release no value but its own: a leaf, or an operator
// over leaves (n - 1, i < k), which computes into the value it owns and calls nothing. A value
// that an earlier sibling exposes needs no pin while such a node runs.
bool RunsNoCode(const Expression* node) {
  if (ReadsOnly(node)) return true;
  if (!IsOperatorNode(node->nodeType)) return false;
  for (int i = 0; i < node->count; ++i)
    if (!node->children[i] || !ReadsOnly(node->children[i])) return false;
  return true;
}

}  // namespace

bool Expression::AllChildrenLeaves() const {
  for (int i = 0; i < count; ++i)
    if (!children[i] || !ReadsOnly(children[i])) return false;
  return true;
}

bool Expression::LaterChildRunsCode() {
  if (pinPlan_ == kPinPlanUnknown) {
    pinPlan_ = kPinPlanNone;
    for (int i = firstBorrow_ + 1; i < count; ++i)
      if (children[i] && !RunsNoCode(children[i])) pinPlan_ = kPinPlanNeeded;
  }
  return pinPlan_ == kPinPlanNeeded;
}

void Expression::Calculate() {
  flags = 0;
  SetPosition();
  if (Debug != 0 || (firstBorrow_ >= 0 && pinPlan_ != kPinPlanNone && LaterChildRunsCode())) {
    CalculatePinned();
    return;
  }
  // No value read here can be released by a later sibling: the children run one after the
  // other, and nothing is pinned.
  for (int i = 0; i < count && flags == 0; ++i) {
    Expression* child = children[i];
    child->Calculate();
    if (child->flags) flags = child->flags;
  }
  if (flags == 0)
    Calc();
  else if (parent)
    parent->flags |= flags;
}

void Expression::CalculatePinned() {
  const int mark = firstBorrow_ >= 0 ? PinMark() : -1;
  int unpinned = firstBorrow_;  // the first child whose exposed value is not pinned yet
  for (int i = 0; i < count && flags == 0; ++i) {
    Expression* child = children[i];
    // A value exposed by an earlier variable-access child stays readable while later ones run;
    // the pins are made before the first later child that can run code.
    if (mark >= 0 && i > unpinned && !RunsNoCode(child)) {
      for (int k = unpinned; k < i; ++k)
        if (children[k]->nodeType == kNodeVariable) PinValue(children[k]->value);
      unpinned = i;
    }
    if (Debug == 0)
      child->Calculate();
    else
      EvaluateChild(child);
    if (child->flags) flags = child->flags;
  }
  if (flags == 0)
    Calc();
  else if (parent)
    parent->flags |= flags;
  if (mark >= 0) UnpinTo(mark);
}

namespace {

struct IterCursor {
  Expression* node;
  int index;
};

IterCursor iterStack[kIterStackSize];
int iterDepth = 0;

// Index of the first non-null child at or after from, or -1.
int FirstChild(const Expression* node, int from) {
  for (int i = from; i < node->count; ++i)
    if (node->children[i]) return i;
  return -1;
}

}  // namespace

void Expression::Iterate() {
  const int base = iterDepth;
  Expression* node = this;
  auto fail = [&](int raised) {
    flags |= raised;
    iterDepth = base;
  };
  for (;;) {
    for (int first = FirstChild(node, 0); first >= 0; first = FirstChild(node, 0)) {
      if (iterDepth >= kIterStackSize) {
        // Deeper than the cursor stack: refused rather than written past it.
        fail(kFlagError);
        return;
      }
      iterStack[iterDepth++] = {node, first};
      node = node->children[first];
    }
    node->flags = 0;
    node->Calc();
    if (node->flags) {
      if (node != this) fail(node->flags);
      iterDepth = base;
      return;
    }
    for (;;) {
      if (iterDepth == base) return;
      IterCursor& top = iterStack[iterDepth - 1];
      const int next = FirstChild(top.node, top.index + 1);
      if (next >= 0) {
        top.index = next;
        node = top.node->children[next];
        break;
      }
      Expression* up = top.node;
      up->flags = 0;
      up->Calc();
      if (up->flags) {
        if (up != this) fail(up->flags);
        iterDepth = base;
        return;
      }
      --iterDepth;
    }
  }
}

Expression* Expression::LocateError(int mask) {
  if (!(flags & mask)) return nullptr;
  for (int i = 0; i < count; ++i)
    if (children[i] && (children[i]->flags & mask)) return children[i]->LocateError(mask);
  return this;
}

void Expression::SetFile(const char* path) {
  if (!path) {
    file = nullptr;
    return;
  }
  file = InternPath(platform::FromWx(wxFileName(platform::ToWx(path)).GetFullPath()));
}

int Expression::loop(const Expression* e) const {
  for (const Expression* n = this; n; n = n->parent)
    if (n == e) return 1;
  return 0;
}

void Expression::RecDebug(std::ostream& out) const {
  print(out);
  out << kTreeLineEnd << "/// ";
  Expression::print(out);
  out << kTreeLineEnd;
}

int Expression::CheckType(int code, ...) const {
  va_list args;
  va_start(args, code);
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    const int want = i == 0 ? code : va_arg(args, int);
    const CType* v = ChildValue(i);
    ok = v && v->type() == want;
  }
  va_end(args);
  return ok;
}

int Expression::precedence(const Expression& child) const {
  return child.op() < op() || (child.op() == op() && child.range() < range()) ? 1 : 0;
}

void Expression::printx(std::ostream& out, const Expression* child) const {
  if (!child) return;
  if (precedence(*child))
    out << "(" << *child << ")";
  else
    out << *child;
}

PtrStack::~PtrStack() {
  delete[] items;
  delete[] spill_;
}

int PtrStack::PushSlow(CType* v) {
  if (!items) items = new CType*[kRecursionStackSize];
  if (top < kRecursionStackSize && spillCount_ == 0) {
    items[top++] = v;
    return 1;
  }
  if (spillCount_ == spillCapacity_) {
    const int grown = spillCapacity_ ? spillCapacity_ * 2 : 64;
    CType** bigger = new CType*[size_t(grown)];
    for (int i = 0; i < spillCount_; ++i) bigger[i] = spill_[i];
    delete[] spill_;
    spill_ = bigger;
    spillCapacity_ = grown;
  }
  spill_[spillCount_++] = v;
  overflowed_ = true;
  RunTimeError(wxGetTranslation("Recursion stack overflow!"));
  return 0;
}

CType* PtrStack::PopSlow() {
  if (spillCount_ > 0) return spill_[--spillCount_];
  if (top > 0) return items[--top];
  RunTimeError(wxGetTranslation("Recursion stack underflow!"));
  return nullptr;
}
