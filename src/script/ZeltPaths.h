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

// Include list: a file name is entered before the file is expanded, so each file is included at
// most once and include cycles end.
void InitIncludeList();
void CloseIncludeList();
// True when the name was added before, compared without regard to ASCII letter case.
bool IsIncludeInList(const char* name);
// Appends the name; callers test IsIncludeInList first.
void AddIncludeInList(const char* name);

wxString GetZeltPrgmPath();
wxString GetZeltSourcePath();
wxArrayString GetZeltIncludePaths();
wxArrayString GetZeltExtensionPaths();
void SetZeltPrgmPath(const wxString& path);
void SetZeltSourcePath(const wxString& path);
void SetZeltIncludePaths(const wxArrayString& paths);
void SetZeltExtensionPaths(const wxArrayString& paths);

// Fills in the defaults a host gets from its installation folder: the program path when none is
// set, "<program path>/include" when no include path is set, and "<program path>/extension/Zelt"
// after the extension paths the host already set (an empty extension list stays empty, so a host
// that wants no extension search gets none).
void InitZeltPath(const wxString& base);
