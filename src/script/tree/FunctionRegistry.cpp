/*
 * Keeps two process-wide stores: the registry of host functions, held in XUserFunction::funcs as
 * LexFunc entries that point at callback nodes, and the function list, one owned TMarkList.
 * Registering adds a node with its entry; retiring removes the entry but moves the node into
 * retired, where its callback only reports an error.
 */
#include "script/tree/FunctionRegistry.h"

#include <memory>
#include <vector>

#include <wx/intl.h>

#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/RunTimeError.h"
#include "script/tree/Var.h"
#include "script/tree/XFunction.h"
#include "script/lex/YLex.h"

namespace {

std::unique_ptr<TMarkList>& FuncList() {
  static std::unique_ptr<TMarkList> list;
  return list;
}

// Host functions whose code went away with their extension library. Constant-initialised, so it
// outlives the extension table, whose release at exit retires functions into it.
std::vector<std::unique_ptr<XUserFunction>> retired;

int Unloaded(XUserFunction* node) {
  RunTimeErrorFunction(
      platform::FromWx(wxGetTranslation("The library of this function has been unloaded")).c_str(),
      node->GetName());
  return 1;
}

}  // namespace

// The previous list is destroyed here, so pointers obtained earlier from InitFuncList or
// GetFuncList dangle afterwards.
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

// Both refusals come before the allocations, so a refused call leaves the registry unchanged.
XUserFunction* RegisterHostFunction(const char* name, ZeltCallback callback, int n, int procedure) {
  if (!name || !*name || !callback) return nullptr;
  if (XUserFunction::funcs(name)) return nullptr;  // lookups find the first one anyway
  auto* node = new XUserFunction(name, callback, n, procedure);
  XUserFunction::funcs.Add(new LexFunc(name, YLex::TokenProc(procedure), node));
  return node;
}

void RetireHostFunction(XUserFunction* node) {
  for (ListIdx i(XUserFunction::funcs, 1); i; i++) {
    auto* entry = static_cast<LexFunc*>(i.cur);
    if (entry->func != node) continue;
    entry->func = nullptr;  // the entry goes, the node stays
    XUserFunction::funcs.Remove(entry);
    node->callback = Unloaded;
    retired.emplace_back(node);
    // Leaving at once keeps the loop from advancing an iterator that stands on the entry just
    // removed.
    return;
  }
}

// The node is dropped, so callers here cannot tell a refused registration from an accepted one.
void RegFunc(const char* name, ZeltCallback callback, int n, int procedure) {
  RegisterHostFunction(name, callback, n, procedure);
}

void RegProc(const char* name, ZeltCallback callback, int n) {
  RegFunc(name, callback, n, 1);
}

void GetRegisteredFunctionNames(wxArrayString& names) {
  names.Clear();
  for (ListIdx i(XUserFunction::funcs, 1); i; i++)
    names.Add(platform::ToWx(platform::ToLowerAscii(std::string(i.cur->StringValue()))));
}
