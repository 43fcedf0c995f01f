// The process-wide table of Zelt extension libraries: shared objects that add host functions to
// the language. Scripts load them with #use; embedding programs call these C entry points.
#pragma once

#include "script/ZeltExport.h"

class CalcPlus;

extern "C" {
// Finds the library by name, in the program folder or in the extension paths, loads it, lets it
// register its functions and keeps it for the life of the process. Answers its slot, or -1.
ZELT_API int InstallExtLibrary(const char* name);
// True when a loaded library's base file name plus ".dll" equals fileName, ignoring case.
ZELT_API bool IsLibraryLoaded(const char* fileName);
// Hands the current parser to every loaded library that asks for it.
ZELT_API void SetParserExtension(CalcPlus* parser);
}
