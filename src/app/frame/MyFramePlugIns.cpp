// The plug-ins menu: built with the menus and on "Refresh PlugIns List", the Zelt plug-ins first,
// then the C ones, then the JavaScript ones, each from the language's plug-in folders; choosing
// an item runs its script through the runner. "Open PlugIns Folder" shows the folders in the
// file manager, "Save as PlugIns..." saves the selected editor into its language's folder.
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <iostream>

#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"
#include "app/frame/PlugInMenu.h"
#include "host/editor/ScriptEditor.h"
#include "host/editor/ScriptKind.h"
#include "host/html/BrowserLaunch.h"

void MyFrame::LoadZeltPlugIns(bool clearMenu) {
  if (clearMenu) {
    if (m_plugInsMenu)
      while (m_plugInsMenu->GetMenuItemCount() > 0)
        m_plugInsMenu->Destroy(m_plugInsMenu->FindItemByPosition(0));
    m_zeltPlugIns.Clear();
    m_cPlugIns.Clear();
    m_jsPlugIns.Clear();
  }
  if (!m_plugInsMenu) m_plugInsMenu = new wxMenu;
  LoadPlugInFolders(m_plugInsMenu, m_zeltPlugInDirs, m_zeltPlugIns, "*.zlt", "*.zlc",
                    kIdZeltPlugInFirst, true, std::cout);
}

void MyFrame::LoadCPlugIns(bool) {
  if (!m_plugInsMenu) m_plugInsMenu = new wxMenu;
  LoadPlugInFolders(m_plugInsMenu, m_cPlugInDirs, m_cPlugIns, "*.c", wxString(), kIdCPlugInFirst,
                    false, std::cout);
}

void MyFrame::LoadJSPlugIns(bool) {
  if (!m_plugInsMenu) m_plugInsMenu = new wxMenu;
  LoadPlugInFolders(m_plugInsMenu, m_jsPlugInDirs, m_jsPlugIns, "*.js", wxString(),
                    kIdJSPlugInFirst, false, std::cout);
}

void MyFrame::OnRefreshPlugInsList(wxCommandEvent&) {
  LoadZeltPlugIns(true);
  LoadCPlugIns(false);
  LoadJSPlugIns(false);
  // An empty menu opens as a blank box, which reads as a fault: it says there is nothing yet.
  // The next refresh removes this item with the others.
  if (m_plugInsMenu->GetMenuItemCount() == 0)
    m_plugInsMenu
        ->Append(
            wxID_ANY, _("(No plug-ins)"),
            _("Scripts saved in the PlugIns folders are listed here after Refresh PlugIns List"))
        ->Enable(false);
}

namespace {

// The plug-in of the item, or empty when the id is past the list.
wxString PlugInOf(const wxArrayString& paths, int id, int firstId) {
  const size_t k = static_cast<size_t>(id - firstId);
  return k < paths.size() ? paths[k] : wxString();
}

// A plug-in deleted since the menu was built runs nothing.
bool StillThere(const wxString& path) {
  if (wxFileName::FileExists(path)) return true;
  wxLogError("%s", _("Unable to find : ") + path);
  return false;
}

}  // namespace

void MyFrame::OnRunZeltPlugIns(wxCommandEvent& event) {
  const wxString path = PlugInOf(m_zeltPlugIns, event.GetId(), kIdZeltPlugInFirst);
  if (path.empty() || !StillThere(path)) return;
  RunScript(path, true);
}

void MyFrame::OnRunCPlugIns(wxCommandEvent& event) {
  const wxString path = PlugInOf(m_cPlugIns, event.GetId(), kIdCPlugInFirst);
  if (path.empty() || !StillThere(path)) return;
  ShowMessagePage(m_logText);
  wxSafeYield(nullptr, true);
  wxWakeUpIdle();
  LoadCProject(path, false);
  RunScript(path, true);
}

void MyFrame::OnRunJSPlugIns(wxCommandEvent& event) {
  const wxString path = PlugInOf(m_jsPlugIns, event.GetId(), kIdJSPlugInFirst);
  if (path.empty() || !StillThere(path)) return;
  ShowMessagePage(m_logText);
  wxSafeYield(nullptr, true);
  wxWakeUpIdle();
  RunScript(path, true);
}

void MyFrame::OnOpenPlugInsFolder(wxCommandEvent&) {
  wxLogNull quiet;
  // As a file address: the desktop shows a folder in its file manager.
  for (const wxArrayString* folders : {&m_zeltPlugInDirs, &m_cPlugInDirs, &m_jsPlugInDirs})
    if (!folders->empty())
      BrowserLaunch()(wxFileSystem::FileNameToURL(wxFileName::DirName((*folders)[0])));
}

void MyFrame::OnSaveAsPlugIn(wxCommandEvent&) {
  wxLogNull quiet;
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor) return;
  const int kind = editor->GetLanguage();
  const wxString previousName = editor->GetFileName();

  // The first plug-in folder of the editor's language, where the rebuilt menu will list it.
  const wxArrayString& folders = kind == kScriptC            ? m_cPlugInDirs
                                 : kind == kScriptJavaScript ? m_jsPlugInDirs
                                                             : m_zeltPlugInDirs;
  if (!folders.empty()) {
    const wxString name = previousName.empty() ? _("NoName") + ScriptExtension(kind) : previousName;
    editor->SetFileName(folders[0] + wxFILE_SEP_PATH + wxFileName(name).GetFullName());
  }

  if (!editor->SaveFile(true, ScriptSaveWildcard(kind))) {
    editor->SetFileName(previousName);
    return;
  }
  const wxString saved = editor->GetFileName();
  editor->SetName(saved);
  const int page = m_viewsBook ? m_viewsBook->GetPageIndex(editor) : wxNOT_FOUND;
  if (page != wxNOT_FOUND)
    m_viewsBook->SetPageText(static_cast<size_t>(page), wxFileName(saved).GetFullName());
  AddScriptHistory(saved);
  wxCommandEvent refresh(wxEVT_MENU, kIdRefreshPlugIns);
  OnRefreshPlugInsList(refresh);
}
