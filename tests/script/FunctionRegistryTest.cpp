#include <gtest/gtest.h>

#include "script/FunctionRegistry.h"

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
