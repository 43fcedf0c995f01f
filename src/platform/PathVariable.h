// The program's own PATH: the bridges and the external processes add the folders of the
// libraries and programs they start, so that children started later find their companions.
#pragma once

#include <wx/string.h>

namespace platform {

// Appends ":" and the folder to PATH in the program's environment when PATH exists, unless the
// folder is empty or PATH already lists it. Never restored: children started later inherit it.
void AppendToPathVariable(const wxString& folder);

}  // namespace platform
