#include <gtest/gtest.h>

#include <string>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/Var.h"
#include "script/tree/XCall.h"
#include "script/tree/XFunction.h"
#include "script/tree/XVariable.h"

using namespace zelt_test;

namespace {

// The registry is process-wide: every test registers names of its own.
XUserFunction* Registered(const char* name) {
  auto* entry = static_cast<LexFunc*>(XUserFunction::funcs(name));
  return entry ? static_cast<XUserFunction*>(entry->func) : nullptr;
}

// Calls f with the arguments and answers the call node (owned by the caller).
std::unique_ptr<XCall> CallWith(XFunction* f, std::initializer_list<Expression*> args) {
  auto call = std::make_unique<XCall>(f);
  for (Expression* a : args) call->Add(a);
  call->Calculate();
  return call;
}

int Sum(XUserFunction* node) {
  if (node->CheckArgs(kTypeNumber, kTypeNumber)) {
    RunTimeErrorFunction("two numbers expected", node->GetName());
    return 1;
  }
  delete node->value;
  node->value = new CLong(int32_t(node->Arg(0)->value() + node->Arg(1)->value()));
  return 0;
}

// Behaves as `mode` says.
int mode = 0;
int Moody(XUserFunction* node) {
  EXPECT_EQ(node->CheckArgs(-1), 0);  // any type, as long as the slot holds a value
  EXPECT_EQ(node->Arg(-1), nullptr);
  EXPECT_EQ(node->Arg(1), nullptr);
  if (mode == 2) SetUserError(true);
  return mode == 1 ? 7 : 0;
}

// Appends its argument's element count to the Array it was given.
int Append(XUserFunction* node) {
  auto* a = static_cast<CArray*>(node->Arg(0));
  a->add(new CLong(a->size()));
  return 0;
}

int Other(XUserFunction*) {
  return 1;
}

}  // namespace

TEST(FunctionList, InitReplacesTheListAndDeleteDropsIt) {
  TMarkList* first = InitFuncList();
  ASSERT_NE(first, nullptr);
  first->AddItem("f", "a.zlt", 2);
  TMarkList* second = InitFuncList();
  ASSERT_EQ(GetFuncList(), second);
  EXPECT_EQ(second->GetCount(), 0);
  DeleteFuncList();
  EXPECT_EQ(GetFuncList(), nullptr);
  DeleteFuncList();  // nothing left to delete
}

class HostFunctions : public EngineTest {};

TEST_F(HostFunctions, CallbacksReadTheirSlotsAndLeaveTheirResult) {
  RegFunc("zt_sum", Sum, 2, 0);
  XUserFunction* sum = Registered("ZT_SUM");
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->Args(), 2);
  EXPECT_EQ(PrintedNode(*sum), "FUNCTION zt_sum");

  EXPECT_EQ(CallWith(sum, {Num(2), Num(3)})->value->value(), 5);
  // A slot the call leaves out keeps the previous call's value.
  EXPECT_EQ(CallWith(sum, {Num(4)})->value->value(), 7);

  auto wrong = CallWith(sum, {Str("a"), Num(1)});
  EXPECT_EQ(wrong->flags & kFlagError, kFlagError);
  EXPECT_TRUE(GetRunTimeError());
  ASSERT_EQ(engineLog.errors.size(), 2u);
  EXPECT_EQ(engineLog.errors[1].rfind("two numbers expected\nError in function : zt_sum", 0), 0u);
}

TEST_F(HostFunctions, OutcomeOfACallback) {
  RegFunc("zt_moody", Moody, 1, 0);
  XUserFunction* moody = Registered("zt_moody");
  ASSERT_NE(moody, nullptr);
  struct Case {
    int mode;
    int flags;
  };
  // 0: success without a value gives TRUE; 1: a non-zero result fails; 2: so does a raised
  // user-error flag, and the next call starts with the flag cleared.
  for (const Case& c : {Case{0, 0}, Case{1, kFlagError}, Case{2, kFlagError}, Case{0, 0}}) {
    SCOPED_TRACE(c.mode);
    mode = c.mode;
    auto call = CallWith(moody, {Num(1)});
    EXPECT_EQ(call->flags, c.flags);
    if (c.flags == 0) {
      ASSERT_EQ(call->value->type(), kTypeBool);
      EXPECT_EQ(call->value->value(), 1);
    }
  }
  mode = 0;
}

TEST_F(HostFunctions, ContainersReachTheCallbackByReference) {
  RegProc("zt_append", Append, 1);
  XUserFunction* append = Registered("zt_append");
  ASSERT_NE(append, nullptr);
  EXPECT_EQ(append->isProc, 1);
  Var a("a", 0);
  delete a.value;
  a.value = new CArray;
  CType* array = a.value;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(CallWith(append, {new XVariable(&a)})->flags, 0);
  ASSERT_EQ(a.value, array);
  EXPECT_EQ(array->size(), 2);
  EXPECT_EQ(static_cast<CArray*>(array)->At(1)->value(), 1);
}

TEST_F(HostFunctions, RegistrationKeepsTheFirstOfANameAndRefusesIncompleteOnes) {
  RegFunc("ZT_First", Sum, 2, 0);
  RegFunc("zt_first", Other, 0, 1);
  RegFunc(nullptr, Sum, 1, 0);
  RegFunc("", Sum, 1, 0);
  RegFunc("zt_nocallback", nullptr, 1, 0);
  RegFunc("zt_Second", Other, 0, 0);
  XUserFunction* first = Registered("zt_first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->callback, &Sum);
  EXPECT_EQ(Registered("zt_nocallback"), nullptr);

  wxArrayString names;
  names.Add("stale");
  GetRegisteredFunctionNames(names);
  EXPECT_EQ(names.Index("stale"), wxNOT_FOUND);
  EXPECT_EQ(names.Index("ZT_First"), wxNOT_FOUND);
  const int at = names.Index("zt_first");
  ASSERT_NE(at, wxNOT_FOUND);
  ASSERT_LT(size_t(at) + 1, names.size());
  EXPECT_EQ(names[size_t(at) + 1], "zt_second");
  EXPECT_EQ(int(names.size()), XUserFunction::funcs.count);
}
