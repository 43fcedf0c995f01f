/*
 * Keeps each dialog call in a function object that lives until exit. The accessors return it by
 * reference, so assigning to the result replaces the dialog for later callers.
 */
#include "app/ShellPrompts.h"

#include <wx/debugrpt.h>
#include <wx/msgdlg.h>

ShellQuestion& ShellQuestionPrompt() {
  static ShellQuestion prompt = [](const wxString& text, const wxString& caption, long style,
                                   wxWindow* parent) {
    return wxMessageBox(text, caption, style, parent);
  };
  return prompt;
}

ReportPreview& ReportPreviewPrompt() {
  static ReportPreview prompt = [](wxDebugReport& report) {
    wxDebugReportPreviewStd preview;
    return preview.Show(report);
  };
  return prompt;
}
