// The script menu: opening, saving and running the script of the selected editor page, handing
// it to the companion script tool, the script language's help and the extension tree.
#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/dialogs/ShellPrompts.h"
#include "app/frame/BookPages.h"
#include "app/frame/CompanionLaunch.h"
#include "app/frame/MyFrame.h"
#include "host/editor/ScriptEditor.h"
#include "host/editor/ScriptKind.h"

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
  const wxString wildcard = wxString(_("Script files (source) |*.zlt;*.c;*.js|")) +
                            _("Script files (header) |*.zlh;*.h;*.inc|") +
                            _("Script files (opCode) |*.zlc|") + _("All files (*.*)|*.*");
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
      return true;
    }
  }
  wxLogWarning("%s", _("Zelt Help file not found !"));
  return false;
}
