// The program's temporary files (undo snapshots, working copies) live in one folder of the
// system's temporary folder that belongs to this process alone: made on first use, readable by
// its user only, and removed with everything in it when the program ends. Other running
// instances keep their own folders, so removing ours never touches their snapshots.
#pragma once

#include <wx/string.h>

namespace platform {

// The folder, made (mode 0700) when it does not exist yet; empty when it cannot be made.
wxString ProgramTempDir();
// A new, empty file of the folder whose name starts with prefix; empty when none can be made.
wxString MakeProgramTempFile(const wxString& prefix);
// Removes the folder and everything in it; the next ProgramTempDir makes a new one.
void RemoveProgramTempDir();
// Removes the folders varodyn-<pid>-* that processes of this user left in parent (the system's
// temporary folder when empty) when they ended without closing: only real folders owned by the
// user, whose process no longer runs. Returns how many were removed.
int RemoveStaleProgramTempDirs(const wxString& parent = wxString());

}  // namespace platform
