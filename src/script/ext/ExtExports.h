// What a Zelt extension library exports: the record it gives for each of its functions and the
// entry points the engine looks up by name. Libraries are built separately from the engine, so
// the record layout and the names below are fixed.
//
// Required: GetExportFunctions, InitLibrary, CloseLibrary. Optional: GetName, GetHelpFile,
// SetExtParser, SetParentWindow, SetSourcePath. CloseLibrary may be called more than once.
#pragma once

#include <cstdint>

class CalcPlus;
class XUserFunction;

// Room of the texts an extension library receives or returns, terminator included.
constexpr int kExtNameSize = 80;
constexpr int kExtDescriptionSize = 256;
constexpr int kExtLibraryNameSize = 1024;

// One host function of a library, in an array the library owns and keeps valid while it is
// loaded.
struct ExportedFunction {
  char name[kExtNameSize];  // NUL-terminated
  int (*function)(XUserFunction*);
  int32_t args;                           // argument slots, as RegFunc takes them
  int32_t procedure;                      // non-zero for a procedure
  char description[kExtDescriptionSize];  // NUL-terminated
};
static_assert(sizeof(ExportedFunction) == 352, "the record layout is shared with libraries");

extern "C" {
// Receives the number of records; answers the first one.
using ExtGetExportFunctions = ExportedFunction* (*)(int* count);
using ExtInitLibrary = void (*)();
using ExtCloseLibrary = void (*)();
// Receives a kExtLibraryNameSize buffer holding the library's path; writes its display name.
using ExtGetName = void (*)(char* name);
using ExtGetHelpFile = const char* (*)();
using ExtSetExtParser = void (*)(CalcPlus* parser);
using ExtSetParentWindow = void (*)(void* window);
// A folder path that ends in a separator.
using ExtSetSourcePath = void (*)(const char* path);
}
