// The one-line description of a script function: its declaration line (1-based line of file),
// followed by " : " and the comment of the next line when that line starts with "//". Empty
// when the file cannot be read or the declaration is its last line.
#pragma once

#include <wx/string.h>

wxString GetScriptFunctionDescription(const wxString& file, int line);
