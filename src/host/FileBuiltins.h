// The callbacks of the files set: file and folder dialogs, the program's well-known folders,
// the current folder, file tests and listings, the two timing built-ins, and the extension
// libraries. RegisterFileFunctions (BuiltinSets.h) registers them.
#pragma once

#include "script/tree/XFunction.h"

namespace file_builtins {

// Dialogs.
int GetFileName(XUserFunction* f);
int GetNewFileName(XUserFunction* f);
int GetFileList(XUserFunction* f);
int GetDirectory(XUserFunction* f);

// Folders and files.
int GetOsDirectory(XUserFunction* f);
int GetCurrentDirectory(XUserFunction* f);
int GetProgDirectory(XUserFunction* f);
int GetSourceDirectory(XUserFunction* f);
int GetUserDirectory(XUserFunction* f);
int GetTempDirectory(XUserFunction* f);
int SetCurrentDirectory(XUserFunction* f);
int FileExists(XUserFunction* f);
int GetDirectoryList(XUserFunction* f);

// Timing.
int Wait(XUserFunction* f);
int GetTickCount(XUserFunction* f);

// Extension libraries.
int InstallLibrary(XUserFunction* f);
int LoadLibrary(XUserFunction* f);
int GetLibraryFunctions(XUserFunction* f);
int GetLibraryName(XUserFunction* f);
int GetLibraryDescription(XUserFunction* f);
int CloseLibrary(XUserFunction* f);

}  // namespace file_builtins
