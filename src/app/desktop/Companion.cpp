/*
 * Tests for a named file in a folder with logging silenced.
 */
#include "app/desktop/Companion.h"

#include <wx/filename.h>
#include <wx/log.h>

bool FileExistsIn(const wxString& folder, const wxString& name) {
  wxLogNull quiet;
  return wxFileName::FileExists(folder + wxFILE_SEP_PATH + name);
}
