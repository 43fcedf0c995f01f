#include "script/FunctionRegistry.h"

#include <memory>

namespace {

std::unique_ptr<TMarkList>& FuncList() {
  static std::unique_ptr<TMarkList> list;
  return list;
}

}  // namespace

TMarkList* InitFuncList() {
  FuncList() = std::make_unique<TMarkList>();
  return FuncList().get();
}

void DeleteFuncList() {
  FuncList().reset();
}

TMarkList* GetFuncList() {
  return FuncList().get();
}
