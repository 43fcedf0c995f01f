// The process-wide table of Zelt extension libraries: shared objects that add host functions to
// the language. Scripts load them with #use; embedding programs call these C entry points.
//
// A slot number (0 to kExtSlots - 1) is a library's handle. Installed libraries stay until
// CloseExtension with unloading; libraries loaded with LoadExtLibrary also go with
// ResetExtension and CloseExtLibrary. Scripts name libraries "name.dll": such a name is looked
// for as "name.so", and a library is known by its base file name followed by ".dll".
//
// Messages about missing, unloadable and invalid libraries go to the standard output. The table
// and the static result buffers are process-wide and unguarded: call from one thread at a time.
#pragma once

#include "script/ZeltExport.h"

class CalcPlus;
class CArray;

constexpr int kExtSlots = 1024;

extern "C" {

// Empties every slot without unloading anything.
ZELT_API void InitExtension();
// Finds the library (an absolute path as it stands, any other name in the extension paths only,
// never the working folder), loads it, lets it register its functions and keeps it for the life
// of the process. Answers its slot, or -1.
ZELT_API int InstallExtLibrary(const char* name);
// Loads the library at path, not installed. Answers its slot, or -1.
ZELT_API int LoadExtLibrary(const char* name);
// True when a loaded library's base file name plus ".dll" equals fileName, ignoring case.
ZELT_API bool IsLibraryLoaded(const char* fileName);
// Hands parser to every loaded library that asks for it. SetParser calls it for every new
// current parser; libraries loaded later receive the current parser when they are bound.
ZELT_API void SetParserExtension(CalcPlus* parser);
ZELT_API void LibSetParentWindow(void* window);
// Hands path, ending in a separator, to every loaded library that asks for it; a null path or
// one shorter than 2 characters is not passed.
ZELT_API void SetZeltSourcePathToExtension(const char* path);
// Releases every library that is not installed.
ZELT_API void ResetExtension();
// Calls every loaded library's CloseLibrary; with unload also releases all of them.
ZELT_API void CloseExtension(bool unload);
// Releases the library in slot; false for a slot out of range, empty or installed.
ZELT_API bool CloseExtLibrary(int slot);

ZELT_API int GetExtensionNumber();
// Writes the occupied slots in ascending order, at most max of them; answers how many.
ZELT_API int GetExtensionIndex(int* slots, int max);
// The library's display name; "" for an empty or invalid slot.
ZELT_API const char* GetLibraryName(int slot);
// The path of the n-th loaded library counted in slot order, "" when there are fewer.
ZELT_API const char* GetLibraryFileName(int n);
// Its file name without folder, in a static buffer; a path under 3 characters as it is.
ZELT_API const char* GetLibraryShortFileName(int n);
// The library's help file, "" when it has none or the slot is empty.
ZELT_API const char* GetHelpFile(int slot);
ZELT_API int GetFunctionCount(int slot);
// Empty the array, then append a String per record the library gives now: the names, or the
// descriptions. Nothing for an empty slot.
ZELT_API void GetFunctionList(int slot, CArray* list);
ZELT_API void GetFunctionsDescription(int slot, CArray* list);
// Empties buffer, then copies the name of record i into it; buffer holds kExtNameSize bytes.
ZELT_API void GetFunctionName(int slot, int i, char* buffer);
// Description of record i in a static buffer, "" when there is none.
ZELT_API const char* GetFunctionDescription(int slot, int i);

}  // extern "C"
