#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XCall.h"
#include "script/tree/XControl.h"
#include "script/tree/XEcho.h"
#include "script/tree/XFunction.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

using namespace zelt_test;

namespace {

double Number(const CType* v) {
  return v && (v->type() == kTypeNumber || v->type() == kTypeReal) ? v->value() : NAN;
}

std::string Text(const CType* v) {
  return v && v->type() == kTypeString ? std::string(*static_cast<const CString*>(v)) : "?";
}

XVariable* Read(Var* v) {
  return new XVariable(v);
}

XVariable* ByRef(Var* v) {
  XVariable* node = new XVariable(v);
  node->xref(1);
  return node;
}


// c[i] := e
XVariable* SetElement(Var* c, int i, Expression* e) {
  auto* container = new XVariable(c);
  auto* node = new XVariable(container, &container->value);
  node->Add(container)->Add(Num(i))->Add(e);
  return node;
}

XCall* Call(XFunction* f, std::initializer_list<Expression*> args) {
  auto* call = new XCall(f);
  for (Expression* a : args) call->Add(a);
  return call;
}

Expression* If(Expression* cond, Expression* then, Expression* otherwise = nullptr) {
  return new XConditional(cond, then, otherwise);
}

Expression* Statements(std::initializer_list<Expression*> items) {
  auto* block = new XBlock;
  for (Expression* e : items) block->Add(e);
  return block;
}

// A script as the grammar leaves it: a root block holding the variables and the functions,
// each function's parent the root block.
class Calls : public EngineTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(RecursionStack.top, 0);
    EngineTest::TearDown();
  }

  Var* Global(const char* name, CType* v = nullptr) {
    auto* var = new Var(name, 0);
    if (v) {
      delete var->value;
      var->value = v;
    }
    root.vars.Add(new LexVar(name, 301, var));
    return var;
  }
  // A function with its parameters; the body statements are added to the returned block.
  XFunction* Function(const char* name, std::initializer_list<const char*> params, int isProc = 0) {
    auto* f = new XFunction(isProc, name);
    for (const char* p : params) f->AddLocal(p, 301);
    f->Add(new XBlock);
    f->parent = &root;
    root.funcs.Add(new LexFunc(name, isProc ? 303 : 302, f));
    return f;
  }
  static XBlock& Body(XFunction* f) { return *static_cast<XBlock*>(f->children[0]); }
  static Var* Param(XFunction* f, int i) { return f->Param(i); }

  // Runs a call as a statement of the root block and answers it.
  XCall* Run(XCall* call) {
    root.Add(call);
    call->Calculate();
    return call;
  }

  XBlock root;
};

TEST_F(Calls, RecursiveFactorialKeepsTheHalfEvaluatedLeftOperand) {
  // FUNCTION fact(n) IF n <= 1 THEN RETURN 1 ELSE RETURN n * fact(n - 1), the inner call
  // written directly or as the dynamic call &("FACT")(n - 1).
  for (bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "direct");
    XFunction* fact = Function(dynamic ? "dfact" : "fact", {"n"});
    Var* n = Param(fact, 0);
    XCall* inner = dynamic ? new XDynamic(Str("DFACT"), &root.funcs) : new XCall(fact);
    inner->Add(new XAr2(Read(n), '-', Num(1)));
    Body(fact).Add(If(new XComparison(Read(n), '{', Num(1)), new XReturn(Num(1)),
                      new XReturn(new XAr2(Read(n), '*', inner))));
    XCall* call = Run(Call(fact, {Num(10)}));
    EXPECT_EQ(call->flags, 0);
    EXPECT_EQ(Number(call->value), 3628800);
    EXPECT_EQ(Number(n->value), 10);  // the outermost activation's parameter is back
    EXPECT_EQ(fact->active, 0);
    EXPECT_EQ(fact->parent, &root);
  }
}

TEST_F(Calls, PlainValuesAreCopiedAndStarredArgumentsWrittenBack) {
  struct Case {
    bool byRef;
    bool newKind;  // the callee gives its parameter a value of another kind
    const char* expected;
  };
  for (const Case& c : {Case{false, false, "1"}, Case{true, false, "5"}, Case{false, true, "1"},
                        Case{true, true, "five"}}) {
    SCOPED_TRACE(std::string(c.byRef ? "*x" : "x") + (c.newKind ? " := 'five'" : " := 5"));
    XBlock script;
    auto* x = new Var("x", 0);
    delete x->value;
    x->value = new CLong(1);
    script.vars.Add(new LexVar("x", 301, x));
    auto* f = new XFunction(1, "set");
    f->AddLocal("a", 301);
    f->Add(Statements({Assign(f->Param(0), c.newKind ? Str("five") : Num(5))}));
    f->parent = &script;
    script.funcs.Add(new LexFunc("set", 303, f));
    XVariable* arg = c.byRef ? ByRef(x) : Read(x);
    XCall* call = Call(f, {arg});
    script.Add(call);
    script.Calculate();
    ASSERT_EQ(script.flags, 0);
    const std::string now =
        c.newKind && c.byRef ? Text(x->value) : std::to_string(int(Number(x->value)));
    EXPECT_EQ(now, c.expected);
    EXPECT_EQ(arg->value, x->value);  // the argument node never keeps a released object
    // The parameter keeps a value of its own only when it was bound by value.
    EXPECT_EQ(f->Param(0)->value == nullptr, c.byRef);
  }
}

TEST_F(Calls, ArraysAreSharedAndArrayLiteralsCopied) {
  Var* x = Global("x", Numbers({1, 2, 3}));
  XFunction* poke = Function("poke", {"a"}, 1);
  Body(poke).Add(SetElement(Param(poke, 0), 1, Num(9)));

  XCall* shared = Run(Call(poke, {Read(x)}));
  ASSERT_EQ(shared->flags, 0);
  EXPECT_EQ(Number(static_cast<CArray*>(x->value)->At(1)), 9);
  EXPECT_EQ(PrintedNode(*shared), "poke(*VAR x)");

  auto* literal = new XSet;
  literal->Add(Num(1))->Add(Num(2));
  XCall* copied = Run(Call(poke, {literal}));
  ASSERT_EQ(copied->flags, 0);
  EXPECT_EQ(Number(static_cast<CArray*>(literal->value)->At(1)), 2);
  EXPECT_EQ(Number(static_cast<CArray*>(Param(poke, 0)->value)->At(1)), 9);
  EXPECT_EQ(PrintedNode(*copied), "poke(*{1,2})");
}

// A callee that gives a shared Array parameter a whole new value: the caller's variable takes
// it, and the Array it held is released once, never read again.
TEST_F(Calls, SharedParameterGivenANewValueReplacesTheCallersArray) {
  Var* x = Global("x", Numbers({1, 2}));
  Var* y = Global("y", Numbers({7}));
  XFunction* swap = Function("swap", {"a"}, 1);
  Body(swap).Add(SetElement(Param(swap, 0), 0, Num(5)));
  Body(swap).Add(Assign(Param(swap, 0), Read(y)));
  Body(swap).Add(SetElement(Param(swap, 0), 0, Num(8)));
  XVariable* arg = Read(x);
  ASSERT_EQ(Run(Call(swap, {arg}))->flags, 0);
  ASSERT_EQ(x->value->type(), kTypeArray);
  EXPECT_EQ(x->value->size(), 1);
  EXPECT_EQ(Number(static_cast<CArray*>(x->value)->At(0)), 8);
  EXPECT_EQ(Number(static_cast<CArray*>(y->value)->At(0)), 7);
  EXPECT_EQ(arg->value, x->value);
}

// An element passed by reference: changes inside the shared object reach the container; a whole
// new value stays with the parameter and the container keeps an intact element.
TEST_F(Calls, SharedElementGivenANewValueLeavesTheContainerIntact) {
  auto* inner = Numbers({1, 2});
  auto* outer = new CArray;
  outer->add(inner);
  Var* m = Global("m", outer);
  XFunction* f = Function("f", {"a"}, 1);
  Body(f).Add(SetElement(Param(f, 0), 0, Num(6)));
  Body(f).Add(Assign(Param(f, 0), Str("gone")));
  auto* container = new XVariable(m);
  auto* element = new XVariable(container, &container->value);
  element->Add(container)->Add(Num(0));
  ASSERT_EQ(Run(Call(f, {element}))->flags, 0);
  const CType* kept = static_cast<CArray*>(m->value)->At(0);
  ASSERT_EQ(kept, inner);
  EXPECT_EQ(Number(inner->At(0)), 6);
  EXPECT_EQ(Text(Param(f, 0)->value), "gone");
}

// x + f() where f assigns x a value of the same kind and size: the left operand read x before
// the call and keeps that value, exactly as when the assignment stores a copy.
TEST_F(Calls, PendingOperandKeepsItsValueWhenTheCallAssignsTheVariable) {
  struct Case {
    const char* label;
    CType* before;
    Expression* assigned;
    Expression* returned;
    const char* sum;
    const char* after;
  };
  const Case cases[] = {
      {"Number", new CLong(1), Num(10), Num(100), "101", "10"},
      {"Real", new CDouble(0.5), Real(2.0), Real(0.25), "0.75", "2"},
      {"String", new CString("ab"), Str("cd"), Str("ef"), "abef", "cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Var* x = Global("x", c.before);
    XFunction* f = Function((std::string("touch") + c.label).c_str(), {});
    Body(f).Add(Assign(x, c.assigned));
    Body(f).Add(new XReturn(c.returned));
    auto* sum = new XAr2(Read(x), '+', Call(f, {}));
    root.Add(sum);
    sum->Calculate();
    ASSERT_EQ(sum->flags, 0);
    EXPECT_EQ(Printed(*sum->value), c.sum);
    EXPECT_EQ(Printed(*x->value), c.after);
  }
}

// *m[0] passed to a callee that gives the parameter a value of the same kind and size: the new
// value stays with the parameter and the container keeps its element as it was.
TEST_F(Calls, SharedElementOfTheSameKindIsNotOverwritten) {
  auto* outer = new CArray;
  outer->add(new CLong(1));
  outer->add(new CString("ab"));
  Var* m = Global("m", outer);
  XFunction* f = Function("setp", {"a", "b"}, 1);
  Body(f).Add(Assign(Param(f, 0), Num(6)));
  Body(f).Add(Assign(Param(f, 1), Str("cd")));
  auto element = [&](int i) {
    auto* container = new XVariable(m);
    auto* node = new XVariable(container, &container->value);
    node->Add(container)->Add(Num(i));
    node->xref(1);
    return node;
  };
  ASSERT_EQ(Run(Call(f, {element(0), element(1)}))->flags, 0);
  EXPECT_EQ(Printed(*m->value), "{1,ab}");
  EXPECT_EQ(Printed(*Param(f, 0)->value), "6");
  EXPECT_EQ(Printed(*Param(f, 1)->value), "cd");
}

TEST_F(Calls, SurplusParametersAndMissingReturnKeepThePreviousCall) {
  // FUNCTION pick(a, b) IF a > 0 THEN RETURN b
  XFunction* pick = Function("pick", {"a", "b"});
  Body(pick).Add(
      If(new XComparison(Read(Param(pick, 0)), '>', Num(0)), new XReturn(Read(Param(pick, 1)))));
  XCall* first = Run(Call(pick, {Num(0)}));  // no RETURN yet: Nil
  EXPECT_EQ(first->value->type(), kTypeNil);
  EXPECT_EQ(Param(pick, 1)->value->type(), kTypeNil);
  EXPECT_EQ(Number(Run(Call(pick, {Num(1), Num(20)}))->value), 20);
  EXPECT_EQ(Number(Run(Call(pick, {Num(1)}))->value), 20);  // b kept from the previous call
  EXPECT_EQ(Number(Run(Call(pick, {Num(0), Num(30)}))->value), 20);  // no RETURN: last result
}

TEST_F(Calls, ReturnLeavesLoopAndFunctionAndProcedureReturnYieldsTrue) {
  XFunction* seven = Function("seven", {});
  Body(seven).Add(new XWhile(Bool(true), new XReturn(Num(7)), nullptr));
  Body(seven).Add(new XReturn(Num(8)));
  XCall* call = Run(Call(seven, {}));
  EXPECT_EQ(call->flags, 0);
  EXPECT_EQ(Number(call->value), 7);

  XFunction* proc = Function("proc", {}, 1);
  Body(proc).Add(new XReturn());
  XCall* pcall = Run(Call(proc, {}));
  EXPECT_EQ(pcall->flags, 0);
  ASSERT_EQ(pcall->value->type(), kTypeBool);
  EXPECT_EQ(pcall->value->value(), 1);
}

TEST_F(Calls, LinkMarksUndefinedFunctionsAndTooManyArguments) {
  XFunction* two = Function("two", {"a", "b"});
  auto* ahead = new XFunction(0, "ahead");  // declared, never defined
  root.funcs.Add(new LexFunc("ahead", 302, ahead));
  struct Case {
    XFunction* f;
    int args;
    int flags;
  };
  for (const Case& c : {Case{two, 1, 0}, Case{two, 2, 0}, Case{two, 3, kFlagTooManyArgs},
                        Case{ahead, 0, kFlagUndefined}}) {
    XCall call(c.f);
    for (int i = 0; i < c.args; ++i) call.Add(Num(i));
    c.f->flags = kFlagError;  // stale: cleared by the link
    call.Link();
    EXPECT_EQ(c.f->flags, c.flags) << c.f->GetName() << " with " << c.args;
  }
  EXPECT_EQ(PrintedNode(*ahead), "FUNCTION ahead");
  Body(two).Add(new XReturn(Num(2)));
  EXPECT_EQ(PrintedNode(*two).rfind("FUNCTION two(a,b)\r\nBEGIN\r\n", 0), 0u);
}

TEST_F(Calls, DynamicCallsFindScriptFunctionsIgnoringCase) {
  XFunction* twice = Function("Twice", {"a"});
  Body(twice).Add(new XReturn(new XAr2(Read(Param(twice, 0)), '*', Num(2))));
  auto* dyn = new XDynamic(Str("tWICE"), &root.funcs);
  dyn->Add(Num(21));
  XCall* call = Run(dyn);
  EXPECT_EQ(call->flags, 0);
  EXPECT_EQ(Number(call->value), 42);
  EXPECT_EQ(PrintedNode(*dyn), "&('tWICE')(21)");
  EXPECT_TRUE(engineLog.errors.empty());
}

TEST_F(Calls, FailedDynamicCallsAreLoggedWithThePosition) {
  Function("two", {"a", "b"});
  root.funcs.Add(new LexFunc("ahead", 302, new XFunction(0, "ahead")));
  struct Case {
    Expression* name;
    int args;
    const char* message;
  };
  for (const Case& c :
       {Case{Num(3), 0, "string expression expected: "},
        Case{Str("none"), 0, "function not found "}, Case{Str("ahead"), 0, "error in calling "},
        Case{Str("TWO"), 3, "error in calling "}}) {
    SCOPED_TRACE(c.message);
    engineLog.errors.clear();
    auto* dyn = new XDynamic(c.name, &root.funcs);
    for (int i = 0; i < c.args; ++i) dyn->Add(Num(i));
    dyn->line = 3;
    dyn->pos = 7;
    dyn->SetFile("/tmp/dyn.zlt");
    Run(dyn);
    EXPECT_EQ(dyn->flags & kFlagError, kFlagError);
    ASSERT_EQ(engineLog.errors.size(), 2u);
    EXPECT_EQ(engineLog.errors[0],
              std::string(c.message) + "  - Line : 3 - pos : 7 [/tmp/dyn.zlt]");
    EXPECT_EQ(engineLog.errors[1], "Zelt Run Time Error");
    EXPECT_FALSE(GetRunTimeError());
  }
}

TEST_F(Calls, LocateErrorLooksInsideTheCalledFunction) {
  XFunction* f = Function("f", {});
  auto* failing = new ProbeNode(kFlagError);
  Body(f).Add(Num(1));
  Body(f).Add(failing);
  XCall* call = Run(Call(f, {}));
  EXPECT_EQ(call->flags, kFlagError);
  EXPECT_EQ(root.LocateError(kFlagError), failing);
  EXPECT_EQ(call->LocateError(kFlagError), failing);
}

// A failure deep in a recursion stops every activation above it; without it the restore walk
// would clear the flag and the outer activations would go on.
TEST_F(Calls, ErrorInANestedActivationStopsTheRun) {
  Var* after = Global("after", new CLong(0));
  // FUNCTION down(n) IF n < 0 THEN <fail>; down(n - 1); after := after + 1
  XFunction* down = Function("down", {"n"});
  Var* n = Param(down, 0);
  Body(down).Add(If(new XComparison(Read(n), '<', Num(0)), new ProbeNode(kFlagError)));
  Body(down).Add(Call(down, {new XAr2(Read(n), '-', Num(1))}));
  Body(down).Add(Assign(after, new XAr2(Read(after), '+', Num(1))));
  XCall* call = Run(Call(down, {Num(3)}));
  EXPECT_EQ(call->flags & kFlagError, kFlagError);
  EXPECT_EQ(Number(after->value), 0);
  EXPECT_EQ(down->active, 0);
}

// Endless recursion: the stack fills, the call fails, and every value comes back to its node,
// run after run.
TEST_F(Calls, RecursionStackOverflowFailsTheCallAndRestoresEveryValue) {
  XFunction* deep = Function("deep", {"n"});
  Var* n = Param(deep, 0);
  Body(deep).Add(Call(deep, {new XAr2(Read(n), '+', Num(1))}));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ResetRunTimeError();
    XCall* call = nullptr;
    const std::string errors = StderrOf([&] { call = Run(Call(deep, {Num(100)})); });
    EXPECT_EQ(call->flags & kFlagError, kFlagError);
    EXPECT_TRUE(GetRunTimeError());
    EXPECT_NE(errors.find("Recursion stack overflow!"), std::string::npos);
    EXPECT_EQ(RecursionStack.top, 0);
    EXPECT_EQ(Number(n->value), 100);
    EXPECT_EQ(deep->active, 0);
  }
}

// A nested activation saves only what the interrupted one still needs (its result, its
// parameter, the argument it was called with, the operands pending on the path to the call):
// a plain recursion goes 2,500 levels deep, and past the stack's room it fails cleanly.
TEST_F(Calls, RecursionDepthIsBoundedByWhatEachLevelSaves) {
  // FUNCTION depth(n) IF n > 0 THEN RETURN 1 + depth(n - 1); RETURN 0
  XFunction* depth = Function("depth", {"n"});
  Var* n = Param(depth, 0);
  Body(depth).Add(If(new XComparison(Read(n), '>', Num(0)),
                     new XReturn(new XAr2(Num(1), '+',
                                          Call(depth, {new XAr2(Read(n), '-', Num(1))})))));
  Body(depth).Add(new XReturn(Num(0)));
  struct Case {
    int levels;
    bool fits;
  };
  for (const Case c : {Case{2500, true}, Case{8191, false}}) {
    SCOPED_TRACE(c.levels);
    ResetRunTimeError();
    XCall* call = nullptr;
    const std::string errors = StderrOf([&] { call = Run(Call(depth, {Num(c.levels)})); });
    if (c.fits) {
      EXPECT_EQ(call->flags, 0);
      EXPECT_EQ(Number(call->value), c.levels) << "one added per level, counted on the way back";
      EXPECT_TRUE(errors.empty()) << errors;
    } else {
      EXPECT_EQ(call->flags & kFlagError, kFlagError);
      EXPECT_NE(errors.find("Recursion stack overflow!"), std::string::npos);
    }
    EXPECT_EQ(RecursionStack.top, 0);
    EXPECT_EQ(Number(n->value), c.levels);
    EXPECT_EQ(depth->active, 0);
  }
}

// A nested activation may give the interrupted one's parameter another kind of value, or end
// without RETURN: the interrupted activation still reads its own parameter afterwards, and the
// call without RETURN yields Nil, not a result left from an earlier call.
TEST_F(Calls, NestedActivationsLeaveTheInterruptedValuesAsTheyWere) {
  // FUNCTION sum(x) IF x < 1 THEN x := "gone"; RETURN 0 END; RETURN sum(x - 1) + x
  XFunction* sum = Function("sum", {"x"});
  Var* x = Param(sum, 0);
  Body(sum).Add(If(new XComparison(Read(x), '<', Num(1)),
                   Statements({Assign(x, Str("gone")), new XReturn(Num(0))})));
  Body(sum).Add(new XReturn(new XAr2(Call(sum, {new XAr2(Read(x), '-', Num(1))}), '+', Read(x))));
  struct Case {
    Expression* argument;
    double expected;
  };
  for (const Case& c : {Case{Num(4), 10}, Case{Real(2.5), 4.0}, Case{Num(1), 1}}) {
    XCall* call = Run(Call(sum, {c.argument}));
    EXPECT_EQ(call->flags, 0);
    EXPECT_EQ(Number(call->value), c.expected);
  }

  // FUNCTION down(n) IF n < 0 THEN RETURN 7 END; IF n > 0 THEN RETURN down(n - 1) END
  XFunction* down = Function("down", {"n"});
  Var* n = Param(down, 0);
  Body(down).Add(If(new XComparison(Read(n), '<', Num(0)), new XReturn(Num(7))));
  Body(down).Add(If(new XComparison(Read(n), '>', Num(0)),
                    new XReturn(Call(down, {new XAr2(Read(n), '-', Num(1))}))));
  XCall* seven = Run(Call(down, {Num(-1)}));
  EXPECT_EQ(Number(seven->value), 7);
  XCall* none = Run(Call(down, {Num(3)}));
  EXPECT_EQ(none->flags, 0);
  ASSERT_NE(none->value, nullptr);
  EXPECT_EQ(none->value->type(), kTypeNil);
  EXPECT_EQ(Number(n->value), 3);
}

// The first nested activation of a function does not fit on a stack that other work has nearly
// filled: what could not be saved comes back from the stack's overflow area, nothing runs.
TEST_F(Calls, OverflowOnTheFirstNestedActivation) {
  XFunction* once = Function("once", {"n"});
  Var* n = Param(once, 0);
  Body(once).Add(Call(once, {new XAr2(Read(n), '+', Num(1))}));
  Body(once).Add(Assign(n, Num(-1)));  // not reached
  CLong marker(5);
  while (RecursionStack.top < kRecursionStackSize - 2) RecursionStack.Push(&marker);
  XCall* call = nullptr;
  StderrOf([&] { call = Run(Call(once, {Num(100)})); });
  EXPECT_EQ(call->flags & kFlagError, kFlagError);
  EXPECT_EQ(Number(n->value), 100);
  EXPECT_EQ(RecursionStack.top, kRecursionStackSize - 2);
  while (RecursionStack.top > 0) ASSERT_EQ(RecursionStack.Pop(), &marker);
}

// PROCEDURE grow(*s, k) IF k > 0 THEN grow(*s, k - 1); s := s + "x"  (and the other order):
// the nested activation writes back into the outer activation's own parameter.
TEST_F(Calls, RecursionThroughAParameterPassedByReference) {
  for (bool callFirst : {true, false}) {
    SCOPED_TRACE(callFirst ? "call first" : "append first");
    XBlock script;
    auto* s = new Var("s", 0);
    delete s->value;
    s->value = new CString("");
    script.vars.Add(new LexVar("s", 301, s));
    auto* grow = new XFunction(1, "grow");
    grow->AddLocal("s", 301);
    grow->AddLocal("k", 301);
    grow->parent = &script;
    script.funcs.Add(new LexFunc("grow", 303, grow));
    Var* ps = grow->Param(0);
    Var* k = grow->Param(1);
    Expression* recurse = Call(grow, {ByRef(ps), new XAr2(Read(k), '-', Num(1))});
    Expression* append = Assign(ps, new XAr2(Read(ps), '+', Str("x")));
    grow->Add(Statements(
        {If(new XComparison(Read(k), '>', Num(0)),
            callFirst ? Statements({recurse, append}) : Statements({append, recurse}))}));
    script.Add(Call(grow, {ByRef(s), Num(3)}));
    script.Calculate();
    EXPECT_EQ(script.flags, 0);
    EXPECT_EQ(Text(s->value), "xxx");
  }
}

}  // namespace
