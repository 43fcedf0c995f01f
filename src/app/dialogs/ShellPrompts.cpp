/*
 * Holds the default answers to the shell's questions, each in a function-local static made on
 * first use and returned by reference, so a function assigned through it serves all later callers.
 * The open choosers first pass their wildcard through WithCapitalExtensions; a save goes to
 * AskSaveFile without that step.
 */
#include "app/dialogs/ShellPrompts.h"

#include <wx/debugrpt.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include "platform/gui/SaveFilePrompt.h"

// Only pattern lists change: "Video|*.avi;*.mpg" becomes "Video|*.avi;*.AVI;*.mpg;*.MPG", and a
// bare "*.c3d" becomes "*.c3d;*.C3D".
wxString WithCapitalExtensions(const wxString& wildcard) {
  // Empty parts are kept, since dropping one would shift the alternation and make descriptions
  // count as patterns.
  wxArrayString parts = wxStringTokenize(wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
  // A single part is a pattern list; otherwise descriptions and pattern lists alternate.
  for (size_t i = parts.size() == 1 ? 0 : 1; i < parts.size(); i += 2) {
    wxString patterns;
    for (const wxString& pattern : wxStringTokenize(parts[i], ";")) {
      patterns += (patterns.empty() ? "" : ";") + pattern;
      // Only the text from the first dot on is raised, so "walk*.avi" adds "walk*.AVI"; "*.*" is
      // the same in capitals and is not repeated.
      const int dot = pattern.Find('.');
      if (dot == wxNOT_FOUND) continue;
      const wxString capitals = pattern.Left(dot) + pattern.Mid(dot).Upper();
      if (capitals != pattern) patterns += ";" + capitals;
    }
    parts[i] = patterns;
  }
  return wxJoin(parts, '|', '\0');
}

ShellQuestion& ShellQuestionPrompt() {
  static ShellQuestion prompt = [](const wxString& text, const wxString& caption, long style,
                                   wxWindow* parent) {
    return wxMessageBox(text, caption, style, parent);
  };
  return prompt;
}

ShellFileQuestion& ShellFilePrompt() {
  static ShellFileQuestion prompt = [](const wxString& message, const wxString& folder,
                                       const wxString& file, const wxString& extension,
                                       const wxString& wildcard, int flags, wxWindow* parent) {
    if (flags & wxFD_SAVE) {
      // A wildcard left out takes the default extension's files, as the toolkit's selector does.
      wxString filter = wildcard;
      // The extension may come with or without its dot: "c3d" and ".c3d" both give "*.c3d".
      if (filter.empty() && !extension.empty())
        filter = "*." + (extension.StartsWith(".") ? extension.Mid(1) : extension);
      return AskSaveFile(message, folder, file, filter, flags, parent);
    }
    return wxFileSelector(message, folder, file, extension, WithCapitalExtensions(wildcard), flags,
                          parent);
  };
  return prompt;
}

ShellFilesQuestion& ShellOpenFilesPrompt() {
  static ShellFilesQuestion prompt = [](const wxString& message, const wxString& folder,
                                        const wxString& wildcard, wxWindow* parent) {
    wxFileDialog dialog(parent, message, folder, wxString(), WithCapitalExtensions(wildcard),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    wxArrayString paths;
    if (dialog.ShowModal() == wxID_OK) dialog.GetPaths(paths);
    return paths;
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
