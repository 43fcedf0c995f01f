#include "script/ExtLibraries.h"

// No loader yet: nothing can be installed and nothing is loaded.
int InstallExtLibrary(const char*) { return -1; }

bool IsLibraryLoaded(const char*) { return false; }

void SetParserExtension(CalcPlus*) {}
