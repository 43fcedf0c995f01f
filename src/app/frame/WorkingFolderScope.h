// Restores the process's working folder on every way out of a scope: scripts and their
// interpreters may change it, the frame's commands must not see that.
#pragma once

#include <wx/filefn.h>
#include <wx/string.h>

class WorkingFolderScope {
 public:
  WorkingFolderScope() : m_saved(wxGetCwd()) {}
  ~WorkingFolderScope() {
    if (!m_saved.empty()) wxSetWorkingDirectory(m_saved);
  }
  WorkingFolderScope(const WorkingFolderScope&) = delete;
  WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

 private:
  wxString m_saved;
};
