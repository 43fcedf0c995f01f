// Bundling: one self-contained source text made from a script and, recursively, every file it
// includes, each included part framed by marker comments:
//
//   // ------------------------------------------------
//   //  Start of : #include "lib.zlh"
//   // ------------------------------------------------
//   ...the bundle of lib.zlh...
//   // ------------------------------------------------
//   //  End of : #include "lib.zlh"
//   // ------------------------------------------------
//
// Each file is expanded at most once per bundle (later include lines of it are dropped), so
// include cycles end.
#pragma once
#include <string>

#include <wx/string.h>

#include "script/ZeltExport.h"

// Writes the bundle of source into target. False, with errors in the wxWidgets log, when a file
// cannot be found or read or the target cannot be written. A failed bundle never replaces an
// existing target; when there was none, the partial bundle is left with its "// error on : "
// mark so the user sees where it stopped.
ZELT_API bool MakeFull(const wxString& source, const wxString& target);

// True when line is an include line ("#include" in any letter case as its first word, blanks
// before it allowed), whether or not its file is found. resolved receives the file to include:
// the name itself when that file exists, else the first include path holding it, else the
// candidate under the last include path (which then fails as not found); empty when no include
// path is set and the name does not exist.
bool ParseIncludeLine(const std::string& line, std::string& resolved);

// The first include path, joined to name, that holds an existing file; when none does, the
// candidate built from the last include path; empty when there are no include paths.
std::string FindIncludeInPaths(const std::string& name);
