// The engine's process-wide file settings: where the engine is installed, where the user's
// scripts live, which folders are searched for included files and for extension libraries, and
// the list of files already included during one compilation or one bundle.
//
// Paths are kept exactly as the host passes them: no separator is added or removed and nothing
// checks that a folder exists. One script compiles at a time, on the thread that runs the engine;
// nothing here is guarded.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include "script/ZeltExport.h"

// Include list: a file name is entered before the file is expanded, so each file is included at
// most once and include cycles end.
ZELT_API void InitIncludeList();
ZELT_API void CloseIncludeList();
// True when the name was added before, compared without regard to ASCII letter case.
ZELT_API bool IsIncludeInList(const char* name);
// Appends the name; callers test IsIncludeInList first.
ZELT_API void AddIncludeInList(const char* name);

ZELT_API wxString GetZeltPrgmPath();
ZELT_API wxString GetZeltSourcePath();
ZELT_API wxArrayString GetZeltIncludePaths();
ZELT_API wxArrayString GetZeltExtensionPaths();
ZELT_API void SetZeltPrgmPath(const wxString& path);
ZELT_API void SetZeltSourcePath(const wxString& path);
ZELT_API void SetZeltIncludePaths(const wxArrayString& paths);
ZELT_API void SetZeltExtensionPaths(const wxArrayString& paths);

// Fills in the defaults a host gets from its installation folder: the program path when none is
// set, "<program path>/include" when no include path is set, and "<program path>/extension/Zelt"
// after the extension paths the host already set (an empty extension list stays empty, so a host
// that wants no extension search gets none).
ZELT_API void InitZeltPath(const wxString& base);
