// The extension-library built-ins of the files set: thin callbacks over the engine's extension
// table. Slots outside the table read as empty; a library loaded by a script can be unloaded by
// one, an installed library stays for the life of the program.
#include "host/BuiltinCall.h"
#include "host/FileBuiltins.h"
#include "script/ext/ExtLibraries.h"
#include "script/values/Values.h"

namespace file_builtins {

namespace {

template <typename Load>
int ByName(XUserFunction* f, Load load) {
  CType* name = builtin::Arg(f, 0, kTypeString);
  if (!name) return 1;
  *builtin::Result<CLong>(f, kTypeNumber) = load(builtin::Text(name).c_str());
  return 0;
}

bool SlotArg(XUserFunction* f, int& slot) {
  CType* n = builtin::Arg(f, 0, kTypeNumber);
  if (!n) return false;
  slot = int(static_cast<CLong&>(*n));
  return true;
}

// The call's Array, emptied and then filled from the library in slot (nothing for an empty
// slot).
int List(XUserFunction* f, void (*fill)(int, CArray*)) {
  int slot;
  if (!SlotArg(f, slot)) return 1;
  auto* list = builtin::Result<CArray>(f, kTypeArray);
  list->clear();
  fill(slot, list);
  return 0;
}

}  // namespace

int InstallLibrary(XUserFunction* f) {
  return ByName(f, InstallExtLibrary);
}

int LoadLibrary(XUserFunction* f) {
  return ByName(f, LoadExtLibrary);
}

int GetLibraryFunctions(XUserFunction* f) {
  return List(f, GetFunctionList);
}

int GetLibraryDescription(XUserFunction* f) {
  return List(f, GetFunctionsDescription);
}

int GetLibraryName(XUserFunction* f) {
  int slot;
  if (!SlotArg(f, slot)) return 1;
  *builtin::Result<CString>(f, kTypeString) = ::GetLibraryName(slot);
  return 0;
}

int CloseLibrary(XUserFunction* f) {
  int slot;
  if (!SlotArg(f, slot)) return 1;
  *builtin::Result<CBool>(f, kTypeBool) = CloseExtLibrary(slot) ? 1 : 0;
  return 0;
}

}  // namespace file_builtins
