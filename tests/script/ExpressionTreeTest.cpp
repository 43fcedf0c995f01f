/*
 * Checks the evaluation rules that expression nodes share, mostly with ProbeNode, which counts its
 * own evaluations and can raise a given flag. Calculate and Iterate both evaluate children before
 * their parent, and a flag raised by a child skips the remaining siblings and the parent's own
 * work, then climbs to the root. Recursion applies one method to a whole tree and is used to link
 * nodes and to save and restore their values on the global RecursionStack. The current script
 * position, that stack and the debug hook are shared state, so the order of calls within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/tree/Expression.h"
#include "script/RunTimeError.h"

using namespace zelt_test;

namespace {

class ExpressionTree : public EngineTest {
 protected:
  // Compares the beginning of an entry, since a logged error may go on with line and file.
  // Searching backwards from position 0 makes rfind test that one place.
  bool Logged(const std::string& start) const {
    for (const std::string& e : engineLog.errors)
      if (e.rfind(start, 0) == 0) return true;
    return false;
  }
};

}  // namespace

TEST_F(ExpressionTree, FailingChildStopsSiblingsAndParentWorkAndClimbs) {
  auto* first = new ProbeNode;
  auto* failing = new ProbeNode(kFlagError);
  auto* third = new ProbeNode;
  auto* node = new ProbeNode;
  node->Add(first)->Add(failing)->Add(third);
  ProbeNode root;
  root.Add(node);

  // The first child runs and the second raises the error, so the third, their parent and the root
  // do no work of their own. Both ancestors still carry the flag.
  root.Calculate();
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(failing->calls, 1);
  EXPECT_EQ(third->calls, 0);
  EXPECT_EQ(node->calls, 0);
  EXPECT_EQ(root.calls, 0);
  EXPECT_EQ(node->flags, kFlagError);
  EXPECT_EQ(root.flags, kFlagError);
  EXPECT_EQ(root.GetVarId(), 0);
  EXPECT_EQ(PrintedNode(static_cast<const Expression&>(*failing)), "p7");

  // Flags are cleared at the next evaluation; EXIT and friends climb the same way.
  auto* exit = new ProbeNode(kFlagExit);
  ProbeNode other;
  other.Add(new ProbeNode)->Add(exit)->Add(new ProbeNode);
  other.Calculate();
  EXPECT_EQ(other.flags, kFlagExit);
  EXPECT_EQ(other.calls, 0);
}

TEST_F(ExpressionTree, BaseNodeGetsNilAndPrintsValueOrError) {
  Expression node;
  node.Calculate();
  ASSERT_NE(node.value, nullptr);
  EXPECT_EQ(node.GetVarId(), kTypeNil);
  // With the error flag set, print writes ERROR in place of the value, although the node still has
  // one.
  node.flags = kFlagError;
  std::ostringstream out;
  node.print(out);
  EXPECT_EQ(out.str(), "ERROR");
}

TEST_F(ExpressionTree, LocateErrorFindsTheDeepestFlaggedNode) {
  auto* failing = new ProbeNode(kFlagError);
  auto* level2 = new ProbeNode;
  level2->Add(new ProbeNode)->Add(failing);
  auto* level1 = new ProbeNode;
  level1->Add(level2);
  ProbeNode root;
  root.Add(new ProbeNode)->Add(level1);
  root.Calculate();

  // After the run the root, level1, level2 and the failing node all carry the flag; the search
  // must go down to the one that raised it. For a flag that no node carries it returns null.
  EXPECT_EQ(root.LocateError(kFlagError), failing);
  EXPECT_EQ(root.LocateError(kFlagExit), nullptr);
}

TEST_F(ExpressionTree, ConstantsNeverChange) {
  XImmediate c(new CLong(42));
  const CType* before = c.value;
  c.flags = 0;
  // Repeated evaluation must keep the same value object, so a pointer to a constant stays good for
  // as long as its node lives.
  for (int i = 0; i < 3; ++i) c.Calculate();
  EXPECT_EQ(c.flags, 0);
  EXPECT_EQ(c.value, before);
  EXPECT_EQ(PrintedNode(c), "42");
  XImmediate text(new CString("ab"));
  EXPECT_EQ(PrintedNode(text), "'ab'");
}

TEST_F(ExpressionTree, EndlAndTabHoldTheirCharacterAndPrintTheirKeyword) {
  XEndl endl;
  XTab tab;
  // The value is known as a CType, so it is first cast to CString and then converted to its text.
  EXPECT_STREQ(static_cast<const char*>(*static_cast<CString*>(endl.value)), "\n");
  EXPECT_STREQ(static_cast<const char*>(*static_cast<CString*>(tab.value)), "\t");
  EXPECT_EQ(PrintedNode(endl), "ENDL");
  EXPECT_EQ(PrintedNode(tab), "TAB");
  EXPECT_EQ(endl.getType(), kNodeImmediate);
}

TEST_F(ExpressionTree, RecursionStackHoldsItsCapacityAndReportsBeyond) {
  PtrStack stack;
  std::vector<CType*> values;
  // Two values more than the stack holds: one refused entry would not show whether several of them
  // come back in the right order.
  for (int i = 0; i < kRecursionStackSize + 2; ++i) values.push_back(new CLong(i));
  for (int i = 0; i < kRecursionStackSize; ++i) ASSERT_EQ(stack.Push(values[size_t(i)]), 1);
  EXPECT_FALSE(stack.Overflowed());
  EXPECT_FALSE(GetRunTimeError());

  EXPECT_EQ(stack.Push(values[size_t(kRecursionStackSize)]), 0);
  EXPECT_EQ(stack.Push(values[size_t(kRecursionStackSize) + 1]), 0);
  // The top stays at the capacity, so refused entries are not written past the end of the items.
  EXPECT_EQ(stack.top, kRecursionStackSize);
  EXPECT_TRUE(stack.Overflowed());
  EXPECT_TRUE(Logged("Recursion stack overflow!"));

  // The refused entries still come back in reverse order, so no node gets another's value.
  for (int i = kRecursionStackSize + 1; i >= 0; --i) ASSERT_EQ(stack.Pop(), values[size_t(i)]);
  // The stack does not own what is pushed, so the test frees the values itself.
  for (CType* v : values) delete v;

  // Clears the overflow error first. Popping from the empty stack gives null and leaves the top at
  // 0, not -1, so the next push lands in the first slot again.
  ResetRunTimeError();
  EXPECT_EQ(stack.Pop(), nullptr);
  EXPECT_TRUE(Logged("Recursion stack underflow!"));
  EXPECT_EQ(stack.top, 0);
  CLong bottom(7);
  EXPECT_EQ(stack.Push(&bottom), 1);
  EXPECT_EQ(stack.items[0], &bottom);
  EXPECT_EQ(stack.Pop(), &bottom);
}

TEST_F(ExpressionTree, PushPreOrderAndPopPostOrderGiveEveryNodeItsValue) {
  ProbeNode root;
  auto* a = new ProbeNode;
  auto* b = new ProbeNode;
  auto* c = new ProbeNode;
  a->Add(new ProbeNode)->Add(new ProbeNode);
  root.Add(a)->Add(b)->Add(c);
  root.Calculate();
  std::vector<Expression*> nodes = {&root, a, a->children[0], a->children[1], b, c};
  std::vector<CType*> saved;
  // These are the values of the outer activation, kept by address so that the restored ones can be
  // told from equal new ones.
  for (Expression* n : nodes) saved.push_back(n->value);

  const int before = RecursionStack.top;
  // Saving takes one entry per node, six in total, and empties the nodes.
  root.Recursion(&Expression::Push, 1, 0);
  EXPECT_EQ(RecursionStack.top, before + 6);
  for (Expression* n : nodes) EXPECT_EQ(n->value, nullptr);
  root.Calculate();  // a nested activation makes values of its own
  // The stack gives back the last entry first, so this walk must visit the nodes in exactly the
  // reverse order of the saving walk; otherwise a node would end up with the value of another.
  root.Recursion(&Expression::Pop, 0, 0);
  EXPECT_EQ(RecursionStack.top, before);
  for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->value, saved[i]);
}

TEST_F(ExpressionTree, LinkWalkWithStopSkipsFlaggedNodesAndCarriesTheirFlags) {
  struct Linker : ProbeNode {
    int raise = 0;
    int linked = 0;
    void Link() override {
      ++linked;
      // Replaces the flags instead of adding to them. Had the root's Link run after its child's,
      // its own raise of 0 would have wiped out the flag checked at the end.
      flags = raise;
    }
  };
  Linker root;
  auto* flagged = new Linker;
  flagged->raise = kFlagUndefined;
  auto* after = new Linker;
  root.Add(flagged)->Add(after);
  root.Recursion(&Expression::Link, 0, 1);
  EXPECT_EQ(flagged->linked, 1);
  EXPECT_EQ(after->linked, 0);  // the walk stops once the parent has flags
  EXPECT_EQ(root.linked, 0);
  EXPECT_EQ(root.flags, kFlagUndefined);
}

TEST_F(ExpressionTree, IterateRunsCalcPostOrderAndStopsAtAFlag) {
  ProbeNode single;
  // A node without children is the smallest case: its own work still runs once.
  single.Iterate();
  EXPECT_EQ(single.calls, 1);

  ProbeNode root;
  auto* a = new ProbeNode;
  auto* leaf = new ProbeNode;
  a->Add(leaf);
  auto* failing = new ProbeNode(kFlagError);
  auto* last = new ProbeNode;
  root.Add(a)->Add(failing)->Add(last);
  // The order is leaf, a, failing. The flag then keeps both the last child and the root from
  // running.
  root.Iterate();
  EXPECT_EQ(leaf->calls, 1);
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(failing->calls, 1);
  EXPECT_EQ(last->calls, 0);
  EXPECT_EQ(root.calls, 0);
  EXPECT_EQ(root.flags, kFlagError);
}

TEST_F(ExpressionTree, IterateRefusesTreesDeeperThanItsCursors) {
  std::vector<ProbeNode*> chain;
  chain.push_back(new ProbeNode);
  // Makes a chain of kIterStackSize + 2 nodes, one below the other, which needs more levels than
  // Iterate has cursors for.
  for (int i = 0; i < kIterStackSize + 1; ++i) {
    auto* child = new ProbeNode;
    chain.back()->Add(child);
    chain.push_back(child);
  }
  chain.front()->Iterate();
  EXPECT_EQ(chain.front()->flags & kFlagError, kFlagError);
  EXPECT_EQ(chain.back()->calls, 0);
  // A shallow tree still iterates afterwards: the cursor depth was given back.
  ProbeNode shallow;
  shallow.Add(new ProbeNode);
  shallow.Iterate();
  EXPECT_EQ(shallow.calls, 1);
  // Taken apart from the leaf upwards: destroying a chain this deep recursively would not fit
  // on the native stack.
  for (size_t i = chain.size() - 1; i > 0; --i) {
    // The parent must let go of the child first, or it would delete it a second time when its own
    // turn comes.
    chain[i - 1]->children[0] = nullptr;
    delete chain[i];
  }
  delete chain.front();
}

TEST_F(ExpressionTree, PositionBecomesCurrentOnlyForPositionedNodes) {
  ProbeNode node;
  EXPECT_EQ(node.GetLineNum(), 0);
  EXPECT_EQ(node.GetFile(), nullptr);
  // The node has no line yet, so evaluating it must leave this position in place.
  SetCurrentLinePos(3, 1, "/tmp/other.zlt");
  node.Calculate();
  int line = 0, column = 0;
  char file[kZeltFileNameSize];
  GetCurrentLinePos(line, column, file);
  EXPECT_EQ(line, 3);

  node.line = 12;
  node.pos = 4;
  node.SetFile("/tmp/script.zlt");
  node.Calculate();
  GetCurrentLinePos(line, column, file);
  EXPECT_EQ(line, 12);
  EXPECT_EQ(column, 4);
  EXPECT_STREQ(file, "/tmp/script.zlt");

  // Another file made current in between is replaced again by the node's.
  SetCurrentFile("/tmp/other.zlt");
  node.Calculate();
  GetCurrentLinePos(line, column, file);
  EXPECT_STREQ(file, "/tmp/script.zlt");

  node.SetFile(nullptr);
  EXPECT_EQ(node.GetFile(), nullptr);

  // A node deleted before anyone read its position leaves that position current.
  auto* gone = new ProbeNode;
  gone->line = 21;
  gone->pos = 2;
  gone->SetFile("/tmp/gone.zlt");
  gone->Calculate();
  delete gone;
  GetCurrentLinePos(line, column, file);
  EXPECT_EQ(line, 21);
  EXPECT_EQ(column, 2);
  EXPECT_STREQ(file, "/tmp/gone.zlt");
}

TEST_F(ExpressionTree, DebugStepSeesEveryChildAndStepsOverFunctionBodies) {
  // Has to be static, because the hook has no captures and the local struct cannot use ordinary
  // local variables. It therefore survives the test, hence the clear before use.
  static std::vector<int> levels;
  levels.clear();
  Expression::DebugStep = [](int* level, Expression*) { levels.push_back(*level); };
  struct Inner : ProbeNode {
    void Calc() override {
      // Recorded with the sign turned, so that entries made inside the function body can be told
      // from the levels the hook receives.
      levels.push_back(-Expression::Debug);
      ProbeNode::Calc();
    }
  };
  ProbeNode function;
  function.nodeType = kNodeFunction;
  function.Add(new Inner);
  Expression::Debug = 4;
  function.Calculate();
  // Debug level and hook are static members. They are put back before the check so that later
  // tests do not step through this hook.
  Expression::Debug = 0;
  Expression::DebugStep = [](int*, Expression*) {};
  EXPECT_EQ(levels, (std::vector<int>{0, 4}));
}
