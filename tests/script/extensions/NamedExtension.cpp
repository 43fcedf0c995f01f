// A valid extension with every optional entry point: it names itself, has a help file and
// reports what it is handed.
#include <cstdio>
#include <cstring>
#include <string>

#include "ExtensionEvents.h"
#include "script/ext/ExtExports.h"

namespace {

// The tests compare this text with one they format with %p as well, so both sides must keep the
// same form. A null pointer is reported too, which is how a parser given up becomes visible.
void Report(const char* what, const void* p) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %p", what, p);
  Event("named", text);
}

int Nothing(XUserFunction*) {
  return 0;
}

ExportedFunction functions[] = {{"ExtNamedNothing", Nothing, 0, 1, "does nothing"}};

}  // namespace

extern "C" {
// The count must match the length of the table. The table is static, so the pointer stays good
// after the return.
__attribute__((visibility("default"))) ExportedFunction* GetExportFunctions(int* count) {
  *count = 1;
  return functions;
}
__attribute__((visibility("default"))) void InitLibrary() {
  Event("named", "init");
}
__attribute__((visibility("default"))) void CloseLibrary() {
  Event("named", "close");
}
// The caller's buffer arrives holding the library name, which has to be reported before the copy
// overwrites it. It needs room for 16 characters, the terminator included.
__attribute__((visibility("default"))) void GetName(char* name) {
  Event("named", (std::string("name was ") + name).c_str());
  std::strcpy(name, "Named extension");
}
__attribute__((visibility("default"))) const char* GetHelpFile() {
  return "named-help.html";
}
__attribute__((visibility("default"))) void SetExtParser(CalcPlus* parser) {
  Report("parser", parser);
}
__attribute__((visibility("default"))) void SetParentWindow(void* window) {
  Report("window", window);
}
__attribute__((visibility("default"))) void SetSourcePath(const char* path) {
  Event("named", (std::string("source ") + path).c_str());
}
}
