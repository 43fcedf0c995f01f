// The buttons of the "C Script" and "JavaScript" pages: the C project list (the C sources the
// user's program is made of) and the sources, headers and help pages of the library trees.
#include <wx/dataview.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <initializer_list>
#include <iostream>

#include "app/dialogs/ShellPrompts.h"
#include "app/frame/MyFrame.h"
#include "interp/c/CExtensions.h"
#include "platform/Text8.h"
#include "shape/My3DItemData.h"

namespace {

// The data of the tree's selected item when its type is one of types; null otherwise.
My3DItemData* SelectedItem(wxDataViewTreeCtrl* tree, std::initializer_list<int> types) {
  if (!tree) return nullptr;
  const wxDataViewItem item = tree->GetSelection();
  auto* data = item.IsOk() ? dynamic_cast<My3DItemData*>(tree->GetItemData(item)) : nullptr;
  if (!data) return nullptr;
  for (int type : types)
    if (data->type == type) return data;
  return nullptr;
}

wxString InFolder(const wxString& folder, const wxString& name) {
  return folder + wxFILE_SEP_PATH + name;
}

// Opens the help page named after the selected item from the first documentation folder that
// has it; each folder without it is reported on the standard output.
void OpenLibraryHelp(MyFrame& frame, wxDataViewTreeCtrl* tree, std::initializer_list<int> types,
                     const wxArrayString& folders) {
  const My3DItemData* data = SelectedItem(tree, types);
  if (!data || data->name.empty()) return;
  const wxString page = wxFileName(data->name).GetName() + _(".html");
  for (const wxString& folder : folders) {
    const wxString candidate = InFolder(folder, page);
    if (wxFileName::FileExists(candidate)) {
      frame.OpenFile(candidate, 0);
      return;
    }
    std::cout << platform::FromWx(_("Unable to find  Help file : ") + candidate) << '\n'
              << std::flush;
  }
}

}  // namespace

void MyFrame::OnAddCSource(wxCommandEvent&) {
  if (m_cLibraryDirs.empty()) return;
  const wxString previousFolder = wxGetCwd();
  // The dialog opens in the working folder.
  wxSetWorkingDirectory(m_cLibraryDirs[0]);
  const wxArrayString paths =
      ShellOpenFilesPrompt()(_("Select files"), m_cLibraryDirs[0],
                             _("C scripts (*.c)|*.c|") + "All files (*.*)|*.*", this);
  if (!paths.empty()) {
    // Exact comparison: a.c and A.c are two files here.
    for (const wxString& path : paths)
      if (m_cProject.Index(path, true) == wxNOT_FOUND) m_cProject.Add(path);
    FillCLibraryTree();
  }
  wxSetWorkingDirectory(previousFolder);
}

void MyFrame::OnRemoveCSource(wxCommandEvent&) {
  const My3DItemData* data = SelectedItem(m_cLibraryTree, {My3DItemData::kCSource});
  // A tree shown before the list was replaced may point past its end.
  if (!data || data->index < 0 || static_cast<size_t>(data->index) >= m_cProject.size()) return;
  const size_t index = static_cast<size_t>(data->index);
  if (ShellQuestionPrompt()(_("Remove : ") + m_cProject[index], _("C-Script "),
                            wxYES_NO | wxICON_QUESTION, this) != wxYES)
    return;
  m_cProject.RemoveAt(index);
  if (m_cProject.empty() && GetCExtensionCount() == 0)
    // The refill would keep the tree as it is, still showing the source just removed.
    m_cLibraryTree->DeleteItem(m_cLibraryTree->GetSelection());
  else
    FillCLibraryTree();
  m_cLibraryTree->UnselectAll();
}

void MyFrame::OnOpenCLib(wxCommandEvent&) {
  const My3DItemData* data = SelectedItem(m_cLibraryTree, {My3DItemData::kCSource});
  if (!data || data->name.empty()) return;
  const wxString path = data->name;
  if (!wxFileName::FileExists(path)) {
    wxLogWarning("%s%s", _("Unable to find  script file\n"), path);
    return;
  }
  OpenFile(path, 0);
  const wxString header = wxFileName(path).GetName() + _(".h");
  for (const wxString& folder : m_cLibraryDirs) {
    const wxString candidate = InFolder(folder, header);
    if (wxFileName::FileExists(candidate)) {
      OpenFile(candidate, 0);
      break;
    }
  }
}

void MyFrame::OnCHelp(wxCommandEvent&) {
  OpenLibraryHelp(*this, m_cLibraryTree, {My3DItemData::kCLibrary, My3DItemData::kCSource},
                  m_cDocDirs);
}

void MyFrame::OnJSHelp(wxCommandEvent&) {
  OpenLibraryHelp(*this, m_jsLibraryTree, {My3DItemData::kJSLibrary}, m_jsDocDirs);
}
