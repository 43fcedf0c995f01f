// The smallest valid extension: the three required entry points and two functions (three with
// EXT_THIRD_FUNCTION). It has no GetName and no GetHelpFile.
#include "ExtensionEvents.h"
#include "script/values/CScalars.h"
#include "script/ext/ExtExports.h"
#include "script/tree/XFunction.h"

#ifndef EXT_LABEL
#define EXT_LABEL "valid"
#endif

namespace {

int Twice(XUserFunction* node) {
  CType* x = node->Arg(0);
  if (!x) return 1;
  delete node->value;
  node->value = new CDouble(2 * x->value());
  return 0;
}

int Shout(XUserFunction*) {
  Event(EXT_LABEL, "shout");
  return 0;
}

ExportedFunction functions[] = {
    {"ExtTwice", Twice, 1, 0, "twice its argument"},
    {"ExtShout", Shout, 0, 1, "tells the test program"},
#ifdef EXT_THIRD_FUNCTION
    {"ExtThird", Shout, 0, 1, "a third function"},
#endif
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) ExportedFunction* GetExportFunctions(int* count) {
  *count = int(sizeof functions / sizeof functions[0]);
  return functions;
}
__attribute__((visibility("default"))) void InitLibrary() {
  Event(EXT_LABEL, "init");
}
__attribute__((visibility("default"))) void CloseLibrary() {
  Event(EXT_LABEL, "close");
}
}
