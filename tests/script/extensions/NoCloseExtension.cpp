// Lacks the required CloseLibrary: the engine must refuse it without running any of it.
#include "ExtensionEvents.h"
#include "script/ext/ExtExports.h"

namespace {

int Nothing(XUserFunction*) {
  return 0;
}

ExportedFunction functions[] = {{"ExtNoClose", Nothing, 0, 0, ""}};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) ExportedFunction* GetExportFunctions(int* count) {
  Event("noclose", "functions");
  *count = 1;
  return functions;
}
__attribute__((visibility("default"))) void InitLibrary() {
  Event("noclose", "init");
}
__attribute__((visibility("default"))) void GetName(char* name) {
  Event("noclose", "name");
  name[0] = 0;
}
}
