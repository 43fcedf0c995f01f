// The two recent-file lists, oldest entry first, at most nine entries each.
#include <wx/filename.h>

#include "app/frame/MyFrame.h"

namespace {

bool IsScriptFile(const wxString& path) {
  const wxString ext = wxFileName(path).GetExt().Lower();
  return ext == "zlt" || ext == "zlh" || ext == "c" || ext == "js";
}

// True when the list changed.
bool AddToHistory(wxArrayString& list, const wxString& path) {
  if (list.Index(path, true) != wxNOT_FOUND) return false;
  if (list.GetCount() >= MyFrame::kHistorySize) list.RemoveAt(0);
  list.Add(path);
  return true;
}

}  // namespace

void MyFrame::AddFileHistory(const wxString& path, bool skipScripts) {
  if (skipScripts && IsScriptFile(path)) return;
  if (AddToHistory(m_fileHistory, path)) RebuildFileHistoryMenu();
}

void MyFrame::AddScriptHistory(const wxString& path) {
  if (AddToHistory(m_scriptHistory, path)) RebuildScriptHistoryMenu();
}
