/*
 * Holds two process-wide lists: the functions found in the last compiled script, present only
 * between InitFuncList and DeleteFuncList, and the host functions scripts may call, kept in
 * XUserFunction::funcs.
 */
#include "script/FunctionRegistry.h"

#include <memory>

#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/Var.h"
#include "script/XFunction.h"
#include "script/YLex.h"

namespace {

std::unique_ptr<TMarkList>& FuncList() {
  static std::unique_ptr<TMarkList> list;
  return list;
}

}  // namespace

TMarkList* InitFuncList() {
  // Assigning destroys the previous list, so a pointer kept from an earlier InitFuncList or
  // GetFuncList call is no longer valid.
  FuncList() = std::make_unique<TMarkList>();
  return FuncList().get();
}

void DeleteFuncList() {
  FuncList().reset();
}

TMarkList* GetFuncList() {
  // Null while no list exists; CalcPlus::SetFuncList then records nothing.
  return FuncList().get();
}

void RegFunc(const char* name, ZeltCallback callback, int n, int procedure) {
  if (!name || !*name || !callback) return;
  if (XUserFunction::funcs(name)) return;  // lookups find the first one anyway
  auto* node = new XUserFunction(name, callback, n, procedure);
  XUserFunction::funcs.Add(new LexFunc(name, YLex::TokenProc(procedure), node));
}

void RegProc(const char* name, ZeltCallback callback, int n) {
  RegFunc(name, callback, n, 1);
}

void GetRegisteredFunctionNames(wxArrayString& names) {
  names.Clear();
  for (ListIdx i(XUserFunction::funcs, 1); i; i++)
    names.Add(platform::ToWx(platform::ToLowerAscii(std::string(i.cur->StringValue()))));
}
