// The script runner's C and JavaScript branches: the script runs on its interpreter with the
// frame's folders, and its errors become rows at the top of the "Errors" list.
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <iostream>
#include <string>

#include "app/frame/MyFrame.h"
#include "app/panes/ErrorList.h"
#include "interp/c/CScriptError.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSRunner.h"
#include "platform/Text8.h"

namespace {

// The interpreters end their messages with a line end, which a list cell would show.
wxString Cell(const char* text) {
  wxString cell = platform::ToWx(text);
  while (!cell.empty() && (cell.Last() == '\n' || cell.Last() == '\r')) cell.RemoveLast();
  return cell;
}

}  // namespace

bool MyFrame::RunCBranch(const wxString& path) {
  m_scriptRunning = true;
  const int r = RunCScript(path, 1);
  m_scriptRunning = false;
  std::cout.flush();  // a last printf without a line end still reaches the Log
  if (r != 0) {
    ListCScriptError(path);
    ShowMessagePage(m_errorList);
  }
  MarkScriptErrors();
  return r == 0;
}

bool MyFrame::RunJSBranch(const wxString& path) {
  m_scriptRunning = true;
  const bool ok = RunJSScript(platform::FromWx(path).c_str(), true, &m_jsLibraryDirs,
                              &m_jsExtensionDirs, nullptr, this);
  m_scriptRunning = false;
  if (!ok) {
    ListJSScriptErrors();
    ShowMessagePage(m_errorList);
  }
  MarkScriptErrors();
  return ok;
}

// A script stopped, timed out or out of memory leaves a record with its reason but no place, and
// one whose main only returned a non-zero value leaves an empty record: their row names the
// script that was run, and no line, so that the failure and its reason read as the row's own.
void MyFrame::ListCScriptError(const wxString& path) {
  int line = 0, column = 0;
  char message[CScriptError::kTextSize] = "";
  const wxString file = Cell(PicocGetLastError(&line, &column, message));
  AppendErrorRow(_("Error"), 0, file.empty() ? path : file,
                 line > 0 ? wxString::Format("%d:%d", line, column) : wxString(), Cell(message),
                 true);
}

// Inserted last to first at the top, so that they read in capture order above earlier rows. On
// this system a syntax error arrives split into file, line and message like any other error.
void MyFrame::ListJSScriptErrors() {
  for (int index = GetJSErrorCount() - 1; index >= 0; --index) {
    std::string message, file, function;
    int line = 0;
    if (!GetJSError(index, message, file, function, &line)) continue;
    AppendErrorRow(_("Error"), 0, Cell(file.c_str()), wxString::Format("%d", line),
                   Cell(message.c_str()), true);
  }
}
