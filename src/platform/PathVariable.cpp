/*
 * Adds a folder to the process's PATH after comparing it as exact text with the entries: "/opt/a/"
 * does not count as "/opt/a".
 */
#include "platform/PathVariable.h"

#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace platform {

void AppendToPathVariable(const wxString& folder) {
  if (folder.empty()) return;
  wxString path;
  if (!wxGetEnv("PATH", &path)) return;
  wxStringTokenizer entries(path, ":", wxTOKEN_RET_EMPTY_ALL);
  while (entries.HasMoreTokens())
    if (entries.GetNextToken() == folder) return;
  wxSetEnv("PATH", path + ":" + folder);
}

}  // namespace platform
