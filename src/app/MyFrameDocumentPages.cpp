// The document pages of the views book: the open and import commands, which hand each chosen
// file to the open dispatcher.
#include <wx/filedlg.h>

#include "app/MyFrame.h"
#include "app/OpenFileWildcard.h"
#include "app/ShellPrompts.h"

namespace {

// With new tabs several files can be chosen, each opened in its own page; without them the
// chosen file replaces what the selected canvas shows, so only one is offered.
void OpenChosenFiles(MyFrame& frame, const wxString& wildcard, int importFlag) {
  if (frame.m_open_new_tab) {
    for (const wxString& path : ShellOpenFilesPrompt()(_("Select files"), wildcard, &frame))
      frame.OpenFile(path, importFlag);
    return;
  }
  const wxString path = ShellFilePrompt()(_("Choose shape Model"), wxString(), wxString(),
                                          wxString(), wildcard, wxFD_OPEN, nullptr);
  if (!path.empty()) frame.OpenFile(path, importFlag);
}

}  // namespace

void MyFrame::OnMenuOpen(wxCommandEvent&) {
  OpenChosenFiles(*this, GetOpenFileWildcard(), 0);
}

void MyFrame::OnMenuImportAnalogData(wxCommandEvent&) {
  OpenChosenFiles(*this, GetAnalogDataWildcard(), 1);
}
