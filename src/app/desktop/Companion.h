// The companion debugger of scripts, shipped beside the program when at all.
#pragma once

#include <wx/string.h>

// Its file name in the install folder.
inline constexpr const char kCompanionProgram[] = "Pellanor";

// Whether folder + the path separator + name is an existing file. Says nothing when it is not.
bool FileExistsIn(const wxString& folder, const wxString& name);
