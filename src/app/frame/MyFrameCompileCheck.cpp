// The compile check of the selected script: a Zelt script is parsed without linking or running,
// a C script loaded without calling main, a JavaScript script compiled with the modules it
// requires; its errors listed and marked, and on a clean check its function list refreshed.
#include <wx/busyinfo.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <iostream>
#include <vector>

#include "app/frame/MyFrame.h"
#include "app/panes/ErrorList.h"
#include "host/ScriptWindow.h"
#include "host/editor/ScriptEditor.h"
#include "host/editor/ScriptKind.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSRunner.h"
#include "platform/Text8.h"
#include "script/CalcPlus.h"
#include "script/ext/ExtLibraries.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/Expression.h"
#include "script/tree/XFunction.h"

// Checks the selected script and shows the outcome in the message panes. The handler saves the
// script and clears old results, then CompileScript picks a branch by file extension. Each branch
// reports to the log or fills the error list, and only then calls MarkScriptErrors, which reads
// its lines from that list.
void MyFrame::OnCompileScript(wxCommandEvent&) {
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor) return;
  SaveSelectedScript(editor);
  const wxString path = editor->GetFileName();
  ShowMessagePane();
  if (editor->GetLanguage() == kScriptZelt || editor->GetLanguage() == kScriptC)
    ShowLanguagePane(editor->GetLanguage());
  ClearErrorList();
  if (m_logText) m_logText->Clear();
  CompileScript(path, editor);
}

// The editor may be null: a Zelt script is then still parsed, but its outcome is neither listed
// nor marked.
void MyFrame::CompileScript(const wxString& path, wxSTEditorSafe* editor) {
  if (path.empty()) return;
  // The working directory belongs to the whole process. It moves to the script's folder for the
  // check, and since no branch returns early, the last line puts it back.
  const wxString saved = wxGetCwd();
  if (wxFileName::FileExists(path)) wxSetWorkingDirectory(wxFileName(path).GetPath());

  if (editor) {
    // The compilers are given a path, not the editor's text, so unsaved changes have to reach the
    // disk first.
    if (editor->IsModified()) editor->SaveFile(false);
    m_zoom = editor->GetZoom();
    ClearErrorList();
    if (m_logText) m_logText->Clear();
    if (editor->GetLanguage() == kScriptZelt) {
      SetScriptMainWindow(this);
      LibSetParentWindow(this);
    }
  }

  // Other extensions are not compiled.
  const wxString ext = wxFileName(path).GetExt();
  if (ext.CmpNoCase(_("c")) == 0 || ext.CmpNoCase(_("h")) == 0) {
    CompileCScript(path, editor);
  } else if (ext.CmpNoCase(_("js")) == 0) {
    CompileJSScript(path);
  } else if (ext.CmpNoCase(_("zlh")) == 0 || ext.CmpNoCase(_("zlt")) == 0) {
    // The engine refills its function list at each compile only when one exists.
    if (!GetFuncList()) InitFuncList();
    CalcPlus parser;
    XUserFunction::Argc = 0;
    // The registered pointer is to a local object, so it must be reset to null before this block
    // ends.
    SetParser(&parser);
    Expression::Debug = 0;
    parser.File(platform::FromWx(path).c_str(), 1);
    std::vector<TErrorReport> reports(kZeltErrorCapacity);
    int count = 0;
    int r = 0;
    {
      // The inner scope removes the busy cursor and the notice before any result is shown.
      wxBusyCursor busy;
      wxBusyInfo notice(_("\nWorking, please wait..."), this);
      r = parser.Compile(reports.data(), count, kZeltErrorCapacity);
    }
    if (editor) {
      if (r == 0) {
        ListScriptFunctions();
        std::cout << (_("No error on ") + path).utf8_string() << std::endl;
        ShowMessagePage(m_logText);
      } else {
        AppendCompileErrorRows(reports.data(), count);
        ShowMessagePage(m_errorList);
      }
      // Also needed after a clean check, because it removes the markers left by an earlier one.
      MarkScriptErrors();
    }
    SetParser(nullptr);
  }
  wxSetWorkingDirectory(saved);
}

void MyFrame::CompileCScript(const wxString& path, wxSTEditorSafe* editor) {
  wxBusyCursor busy;
  wxBusyInfo notice(_("\nWorking, please wait..."), this);
  if (RunCScript(path, 0) == 0) {
    std::cout << (_("No error on ") + path).utf8_string() << std::endl;
    ShowMessagePage(m_logText);
  } else {
    ListCScriptError(path);
    ShowMessagePage(m_errorList);
  }
  if (editor) MarkScriptErrors();
}

void MyFrame::CompileJSScript(const wxString& path) {
  wxArrayString entries;
  RunJSScript(platform::FromWx(path).c_str(), false, &m_jsLibraryDirs, &m_jsExtensionDirs,
              &entries, this);
  // Success is read from the error count, not from the call's result; the entries are used only
  // when that count is zero.
  if (GetJSErrorCount() == 0) {
    std::cout << (_("Compile Ok : ") + path).utf8_string() << std::endl;
    ShowMessagePage(m_logText);
    ListJSFunctions(path, entries);
  } else {
    ListJSScriptErrors();
    ShowMessagePage(m_errorList);
  }
  MarkScriptErrors();
}
