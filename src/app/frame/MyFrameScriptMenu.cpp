// The script menu: opening, saving and running the script of the selected editor page, handing
// it to the companion script tool, the script language's help and the extension tree.
#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpfrm.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>

#include "app/dialogs/ShellPrompts.h"
#include "app/frame/BookPages.h"
#include "app/frame/CompanionLaunch.h"
#include "app/frame/MyFrame.h"
#include "host/editor/ScriptEditor.h"
#include "host/editor/ScriptKind.h"

namespace {

// Inside the main window, below its menus: a window without a manager's placement opens at the
// screen's corner, over them.
void PlaceHelpWindow(wxFrame* help, wxFrame* main) {
  if (!main || !main->IsShown()) return;
  const wxRect inside(main->ClientToScreen(wxPoint(0, 0)), main->GetClientSize());
  const wxPoint at = inside.GetPosition() + wxPoint(24, 24);
  const wxSize room(inside.GetRight() - at.x, inside.GetBottom() - at.y);
  const wxSize size = help->GetSize();
  if (room.x > 0 && room.y > 0)
    help->SetSize(wxRect(at, wxSize(std::min(size.x, room.x), std::min(size.y, room.y))));
}

// The Zelt help window, once the controller made it: placed, in front with the keyboard, and
// closed by Escape or by its own File > Close, since without a window manager it has no close
// button. Placed again once shown, where a manager placed it on its own meanwhile.
void MakeHelpWindowClosable(wxFrame* help, wxFrame* main) {
  if (!help || help->GetMenuBar()) return;
  auto* file = new wxMenu;
  file->Append(wxID_CLOSE, _("&Close\tCtrl+W"));
  auto* bar = new wxMenuBar;
  bar->Append(file, _("&File"));
  help->SetMenuBar(bar);
  help->Bind(wxEVT_MENU, [help](wxCommandEvent&) { help->Close(); }, wxID_CLOSE);
  help->Bind(wxEVT_CHAR_HOOK, [help](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
      help->Close();
    else
      event.Skip();
  });
  PlaceHelpWindow(help, main);
  help->Raise();
  // The main window may be gone by then (its own close, or a test's frame); the help window's
  // pending call goes with it.
  help->CallAfter([help, main = wxWeakRef<wxFrame>(main)] {
    PlaceHelpWindow(help, main);
    help->Raise();
  });
}

}  // namespace

CompanionLauncher& CompanionLaunch() {
  static CompanionLauncher launcher = [](const wxArrayString& argv) {
    std::vector<const wxChar*> args;
    for (const wxString& arg : argv) args.push_back(arg.wc_str());
    args.push_back(nullptr);
    wxExecute(args.data(), wxEXEC_ASYNC);
  };
  return launcher;
}

void MyFrame::ShowLanguagePane(int kind) {
  switch (kind) {
    case kScriptZelt:
      ShowBookPage(m_settingsBook, "Zelt Script");
      break;
    case kScriptC:
      ShowBookPage(m_settingsBook, "C Script");
      break;
    case kScriptJavaScript:
      ShowBookPage(m_settingsBook, "JavaScript");
      break;
    default:
      break;
  }
}

void MyFrame::OnOpenScriptFile(wxCommandEvent&) {
  const wxString wildcard = wxString(_("Script files (*.zlt;*.c;*.js)|*.zlt;*.c;*.js|")) +
                            _("Script headers (*.zlh;*.h;*.inc)|*.zlh;*.h;*.inc|") +
                            _("Compiled Zelt scripts (*.zlc)|*.zlc|") + _("All files (*.*)|*.*");
  const wxString path = ShellFilePrompt()(_("Choose script file"), GetDialogFolder(), wxString(),
                                          ".zlt", wildcard, wxFD_OPEN, this);
  if (path.empty()) return;
  KeepDialogFolder(path);
  OpenFile(path, 0);
}

void MyFrame::SaveSelectedScript(wxSTEditorSafe* editor) {
  if (!editor) return;
  if (editor->GetFileName().empty()) {
    wxCommandEvent saveAs;
    OnSaveScriptFileAs(saveAs);
  } else if (editor->IsModified()) {
    editor->SaveFile(false);
  }
}

void MyFrame::OnSaveScriptFile(wxCommandEvent&) {
  SaveSelectedScript(GetSelectedEditor());
}

void MyFrame::OnSaveScriptFileAs(wxCommandEvent&) {
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor || !editor->SaveFile(true, ScriptSaveWildcard(editor->GetLanguage()))) return;
  const wxString name = editor->GetFileName();
  editor->SetName(name);
  const int page = m_viewsBook->GetPageIndex(editor);
  if (page != wxNOT_FOUND)
    m_viewsBook->SetPageText(static_cast<size_t>(page), wxFileName(name).GetFullName());
  AddScriptHistory(name);
}

void MyFrame::OnShowExtensions(wxCommandEvent&) {
  FillExtensionTree();
  FillJSExtensionTree();
  FillCLibraryTree();
}

void MyFrame::OnRunScript(wxCommandEvent&) {
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor) return;
  ShowLanguagePane(editor->GetLanguage());
  ClearErrorList();
  if (m_logText) m_logText->Clear();
  ShowMessagePage(m_logText);
  SaveSelectedScript(editor);
  RunScript(editor->GetFileName(), false);
}

void MyFrame::OnDebugScript(wxCommandEvent&) {
  const wxString exe = m_installDir + wxFILE_SEP_PATH + "Pellanor";
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor || !wxFileName::FileExists(exe)) return;
  const wxString script = editor->GetFileName();
  const wxString saved = wxGetCwd();
  const wxString folder = wxFileName(script).GetPath();
  if (!folder.empty()) wxSetWorkingDirectory(folder);
  wxArrayString argv;
  argv.Add(exe);
  argv.Add(script);
  CompanionLaunch()(argv);
  wxSetWorkingDirectory(saved);
}

bool MyFrame::ShowZeltHelp() {
  const wxString help =
      m_installDir + wxFILE_SEP_PATH + "help" + wxFILE_SEP_PATH + _("Zelt.htb");
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor || editor->GetLanguage() != kScriptZelt) return false;
  if (wxFileName::FileExists(help)) {
    // "Zelt.htb" is a zip of the help project: the controller reads it through the file system's
    // archive handler, which the toolkit does not register by itself.
    static const bool archives = [] {
      if (!wxFileSystem::HasHandlerForPath("x.zip#zip:index.html"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
      return true;
    }();
    (void)archives;
    // The controller's own complaints about a book it refuses stay out of the log.
    bool added = false;
    {
      wxLogNull quiet;
      added = m_helpController.AddBook(wxFileName(help));
    }
    if (added) {
      m_helpController.DisplayContents();
      MakeHelpWindowClosable(m_helpController.GetFrame(), this);
      return true;
    }
  }
  wxLogWarning("%s", _("Zelt Help file not found !"));
  return false;
}
