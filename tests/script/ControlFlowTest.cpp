/*
 * Builds small syntax trees by hand, evaluates them and checks the printed text, the flags and the
 * values left in variables. Child nodes are created with new and handed to a parent, while the
 * tests keep raw Var pointers to read results after the run. EXIT, LOOP and RETURN work through
 * flags: a raised flag stops the blocks above it until a node takes it up. Loops take up EXIT and
 * LOOP, so the outer block ends with flags 0, whereas a return flag passes through loops and is
 * still set on the function.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XControl.h"
#include "script/tree/XEcho.h"
#include "script/tree/XFunction.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

using namespace zelt_test;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

class ControlFlow : public EngineTest {
 protected:
  // The declaration and the nodes built from the returned pointer share one Var, so an assignment
  // in the tree is visible to later reads in the tree and to the test itself.
  Var* Declare(XBlock& block, const char* name) {
    auto* v = new Var(name, 0);
    block.vars.Add(new LexVar(name, 301, v));
    return v;
  }
  // Runs the block and answers what it printed.
  std::string Output(Expression& node) {
    // Capturing has to start before Calculate, because the nodes write straight to stdout.
    // GetCapturedStdout also ends the capture, which lets a test call this several times in a row.
    CaptureStdout();
    node.Calculate();
    return GetCapturedStdout();
  }
};


XEcho* Print(Expression* item) {
  auto* node = new XEcho;
  node->Add(item);
  return node;
}

// The counted FOR loop as the grammar builds it: v := from before the loop, then a loop whose
// condition is v <= to and whose step is v := v + step.
void For(XBlock& block, Var* v, int from, int to, Expression* body, int step = 1) {
  // The start assignment is a separate child of the block and runs once. The XWhile gets the step
  // as its third argument, apart from the body, so that LOOP can cut the body short and still
  // advance v.
  block.Add(Assign(v, Num(from)));
  block.Add(new XWhile(new XComparison(new XVariable(v), '{', Num(to)), body,
                       Assign(v, new XAr2(new XVariable(v), '+', Num(step)))));
}

// Without an else branch a false condition does nothing, so the statements after it in the block
// go on.
Expression* When(Expression* cond, Expression* then) {
  return new XConditional(cond, then, nullptr);
}

Expression* Equals(Var* v, int n) {
  return new XComparison(new XVariable(v), '=', Num(n));
}

// Checks the type before the cast, so a variable that is unset or holds something other than a
// number yields -999 and shows up as a plain mismatch instead of a bad read.
int NumberOf(const Var* v) {
  return v->value && v->value->type() == kTypeNumber ? int(*static_cast<const CLong*>(v->value))
                                                     : -999;
}

}  // namespace

TEST_F(ControlFlow, CountedLoopRunsUpwardsAndLeavesTheVariablePastTheLimit) {
  XBlock block;
  Var* v = Declare(block, "v");
  Var* w = Declare(block, "w");
  For(block, v, 1, 3, Print(new XVariable(v)));
  // The condition is tested before the first pass: 5 <= 1 is false, so the body is skipped and w
  // keeps its start value 5. The loop over v ends when the step has made it 4.
  For(block, w, 5, 1, Print(Str("never")));
  EXPECT_EQ(Output(block), "123");
  EXPECT_EQ(block.flags, 0);
  EXPECT_EQ(NumberOf(v), 4);
  EXPECT_EQ(NumberOf(w), 5);
}

TEST_F(ControlFlow, LoopSkipsTheRestOfThePassButRunsTheStep) {
  XBlock block;
  Var* v = Declare(block, "v");
  auto* body = new XBlock;
  // At v = 2 the LOOP flag stops this block before its print. The step must still run, otherwise v
  // would stay 2 and the loop would not end; passes 1 and 3 print "13".
  body->Add(When(Equals(v, 2), new XLoop))->Add(Print(new XVariable(v)));
  For(block, v, 1, 3, body);
  EXPECT_EQ(Output(block), "13");
  EXPECT_EQ(block.flags, 0);
}

TEST_F(ControlFlow, ExitLeavesOnlyTheInnerLoop) {
  XBlock block;
  Var* i = Declare(block, "i");
  Var* j = Declare(block, "j");
  auto* inner = new XBlock;
  inner->Add(When(Equals(j, 2), new XBreak));
  auto* item = new XEcho;
  item->Add(new XVariable(i))->Add(new XVariable(j));
  inner->Add(item);
  auto* outer = new XBlock;
  For(*outer, j, 1, 3, inner);
  // For i = 1 the inner loop prints "11" and leaves at j = 2; for i = 2 it prints "21". That i
  // reaches 3 shows the inner loop took up the EXIT flag and did not hand it to the outer one.
  For(block, i, 1, 2, outer);
  EXPECT_EQ(Output(block), "1121");
  EXPECT_EQ(NumberOf(i), 3);
}

TEST_F(ControlFlow, StepZeroRunsUntilExit) {
  XBlock block;
  Var* v = Declare(block, "v");
  Var* n = Declare(block, "n");
  block.Add(Assign(n, Num(0)));
  auto* body = new XBlock;
  body->Add(Assign(n, new XAr2(new XVariable(n), '+', Num(1))))
      ->Add(When(Equals(n, 5), new XBreak));
  // With step 0 v stays 1 and 1 <= 3 holds for good, so EXIT is the way out. The counter n is
  // tested after its increment and stops the loop in the fifth pass.
  For(block, v, 1, 3, body, 0);
  block.Calculate();
  EXPECT_EQ(block.flags, 0);
  EXPECT_EQ(NumberOf(n), 5);
  EXPECT_EQ(NumberOf(v), 1);
}

TEST_F(ControlFlow, NonBoolConditionsStopWithoutMessage) {
  XBlock block;
  auto* never = Print(Str("x"));
  // The number 1 does not count as true: the node flags an error, runs neither branch and leaves
  // the run-time error record unset.
  block.Add(new XConditional(Num(1), never, nullptr));
  EXPECT_EQ(Output(block), "");
  EXPECT_EQ(block.flags, kFlagError);
  EXPECT_FALSE(GetRunTimeError());

  XWhile numberCond(Num(1), Print(Str("x")), nullptr);
  EXPECT_EQ(Output(numberCond), "");
  EXPECT_EQ(numberCond.flags, kFlagError);
  // A missing condition is treated like one of the wrong type: the loop sets the error flag
  // instead of running.
  XWhile noCond(nullptr, nullptr, nullptr);
  noCond.Calculate();
  EXPECT_EQ(noCond.flags, kFlagError);
  EXPECT_FALSE(GetRunTimeError());
}

TEST_F(ControlFlow, IfRunsOneBranchAndPassesItsFlagsOn) {
  XConditional yes(Bool(true), Print(Str("then")), Print(Str("else")));
  XConditional no(Bool(false), Print(Str("then")), Print(Str("else")));
  XConditional none(Bool(false), Print(Str("then")), nullptr);
  EXPECT_EQ(Output(yes), "then");
  EXPECT_EQ(Output(no), "else");
  EXPECT_EQ(Output(none), "");
  // The conditional does not take up the EXIT flag but shows it as its own. The loops depend on
  // this, since their EXIT and LOOP nodes sit inside a conditional.
  XConditional exits(Bool(true), new XBreak, nullptr);
  exits.Calculate();
  EXPECT_EQ(exits.flags, kFlagExit);
}

TEST_F(ControlFlow, ReturnLeavesLoopAndFunctionWithItsValue) {
  XFunction f(0, "f");
  Var* v = Declare(f, "v");
  auto* body = new XBlock;
  auto* loopBody = new XBlock;
  // At v = 3 the return computes 3 * 10 = 30. Its flag ends the loop and then the enclosing block,
  // so "after" is not printed, and the value arrives at the function.
  loopBody->Add(When(Equals(v, 3), new XReturn(new XAr2(new XVariable(v), '*', Num(10)))));
  For(*body, v, 1, 9, loopBody);
  body->Add(Print(Str("after")));
  f.Add(body);
  EXPECT_EQ(Output(f), "");
  EXPECT_EQ(f.flags, kFlagReturn);
  ASSERT_NE(f.value, nullptr);
  EXPECT_EQ(Printed(*f.value), "30");

  XFunction proc(1, "p");
  // A return without an expression gives TRUE, both on its own node and on the procedure that
  // passes it on.
  auto* bare = new XReturn;
  proc.Add(bare);
  proc.Calculate();
  EXPECT_EQ(Printed(*bare->value), "TRUE");
  EXPECT_EQ(Printed(*proc.value), "TRUE");
}

TEST_F(ControlFlow, ReturnLinkChecksItsFunctionKind) {
  struct Case {
    int isProc;  // -1: no function
    bool withValue;
    bool wrong;
  } cases[] = {
      {0, true, false}, {0, false, true}, {1, false, false}, {1, true, true}, {-1, false, true}};
  for (const Case& c : cases) {
    auto* ret = c.withValue ? new XReturn(Num(1)) : new XReturn;
    std::unique_ptr<Expression> root;
    if (c.isProc < 0)
      root.reset(new XBlock);
    else
      root.reset(new XFunction(c.isProc, "f"));
    // The return must hang below its root before Link runs, because the verdict depends on what
    // encloses it.
    root->Add(ret);
    ret->Link();
    EXPECT_EQ((ret->flags & kFlagWrongReturn) != 0, c.wrong) << c.isProc << c.withValue;
  }
}

TEST_F(ControlFlow, PrintWritesItemsBackToBack) {
  auto* echo = new XEcho;
  echo->Add(Str("ab"))->Add(Str("cd"));
  // The echo node is evaluated, extended and evaluated again through the raw pointer; the owner
  // frees it together with its items when the test ends.
  std::unique_ptr<Expression> owner(echo);
  EXPECT_EQ(Output(*echo), "abcd");
  echo->Add(new XEndl);
  EXPECT_EQ(Output(*echo), "abcd\n");
  EXPECT_EQ(PrintedNode(*echo), "PRINT 'ab','cd',ENDL");
}

TEST_F(ControlFlow, ArrayLiteralKeepsItsArrayAndIsCopiedOnAssignment) {
  XBlock block;
  Var* a = Declare(block, "a");
  auto* literal = new XSet;
  literal->Add(Num(1))->Add(Str("x"));
  block.Add(Assign(a, literal));
  block.Calculate();
  // The pointer is kept to compare identity, not content. The second run must leave the literal
  // with the same array object, while the variable holds a separate object with equal content.
  const CType* first = literal->value;
  block.Calculate();
  EXPECT_EQ(literal->value, first);
  EXPECT_NE(a->value, first);
  EXPECT_EQ(Printed(*a->value), "{1,x}");
  EXPECT_EQ(literal->xref(1), -1);
  CString x("x");
  CString y("y");
  // The search goes by value: x is a new object on the stack that was never put into the array,
  // and it is still found.
  EXPECT_EQ(literal->Contains(&x), 1);
  EXPECT_EQ(literal->Contains(&y), 0);
}

TEST_F(ControlFlow, BlockAndLoopsPrintAsSource) {
  XBlock block;
  Var* v = Declare(block, "v");
  For(block, v, 1, 3, Print(new XVariable(v)));
  block.Add(new XWhile(new XComparison(new XVariable(v), '<', Num(9)), new XBreak, nullptr));
  // A loop with a step is written as FOR, with the limit 3 taken from its comparison and the step
  // 1 from its assignment; the loop without a step is written as WHILE.
  EXPECT_EQ(PrintedNode(block),
            "BEGIN\r\n  VAR v;\r\n  VAR v;\r\n  FOR VAR v CYCLE TO 3 STEP 1 DO\r\n"
            "    PRINT VAR v;\r\n  END;\r\n  WHILE VAR v<9 DO\r\n    EXIT;\r\n  END;\r\nEND");
}

// A variable declared without initial value keeps, at the next run of its block, what it held
// at the end of the previous one.
TEST_F(ControlFlow, BlockVariablesKeepTheirValuesBetweenRuns) {
  XBlock block;
  Var* n = Declare(block, "n");
  block.Add(Assign(n, Num(1)));
  block.Calculate();
  XBlock again;
  Var* m = Declare(again, "m");
  again.Add(Assign(m, new XAr2(new XVariable(m), '+', Num(1))));
  delete m->value;
  // Gives m a number to start from, since it is read before it is first assigned; the old value is
  // deleted first because the pointer is overwritten. The two runs make 0 + 1 = 1 and 1 + 1 = 2,
  // so a reset between runs would show.
  m->value = new CLong(0);
  again.Calculate();
  again.Calculate();
  EXPECT_EQ(NumberOf(m), 2);
  EXPECT_EQ(NumberOf(n), 1);
}
