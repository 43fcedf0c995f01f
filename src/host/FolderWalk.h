// The files of a folder tree for the scripts of every language, as wxDir::GetAllFiles lists
// them, but a walk that can be stopped: a tree without end in sight (a whole disk, a network
// folder) must not keep the window from a Stop.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

// Appends the files under folder whose names match pattern (wxDir flags: wxDIR_DIRS to go into
// sub-folders, wxDIR_NO_FOLLOW to leave symbolic links alone). stopped is asked before each
// entry; once it answers true the walk ends and false is returned with the files found so far.
// A folder that cannot be opened lists nothing.
bool WalkFolderFiles(const wxString& folder, const wxString& pattern, int flags,
                     wxArrayString& files, const std::function<bool()>& stopped);
