/*
 * Runs the save dialog and completes the typed name with the chosen filter's extension.
 * AskSaveFile calls the replaceable chooser, which returns the path as typed, and appends the
 * extension afterwards. The default chooser works out the same completed name beforehand, only to
 * ask about replacing a file the dialog itself did not check.
 */
#include "platform/gui/SaveFilePrompt.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

SaveFileChooser& SaveFileDialog() {
  static SaveFileChooser chooser = [](const wxString& message, const wxString& folder,
                                      const wxString& file, const wxString& wildcard, int flags,
                                      wxWindow* parent) {
    wxFileDialog dialog(parent, message, folder, file, wildcard, flags);
    for (;;) {
      // The empty path of a default choice is how AskSaveFile recognises a cancelled dialog.
      if (dialog.ShowModal() != wxID_OK) return SaveFileChoice{};
      const SaveFileChoice choice{dialog.GetPath(), dialog.GetFilterIndex()};
      // The dialog asked about replacing the name as typed; the name with its extension added
      // may be another file that exists.
      const wxString saved = WithFilterExtension(choice.path, wildcard, choice.filter);
      if (!(flags & wxFD_OVERWRITE_PROMPT) || saved == choice.path || !wxFileExists(saved))
        return choice;
      const wxString question =
          wxString::Format(_("File '%s' already exists.\nDo you want to replace it?"), saved);
      if (wxMessageBox(question, message, wxYES_NO | wxICON_QUESTION, &dialog) == wxYES)
        return choice;
      // After a No the dialog opens again with the completed name. Accepted unchanged, it now has
      // an extension, so saved equals the path and the dialog's own question is the only one.
      dialog.SetFilename(wxFileName(saved).GetFullName());
    }
  };
  // Returned by reference, so assigning to the result replaces the chooser for later calls.
  return chooser;
}

wxString AskSaveFile(const wxString& message, const wxString& folder, const wxString& file,
                     const wxString& wildcard, int flags, wxWindow* parent) {
  const SaveFileChoice choice =
      SaveFileDialog()(message, folder, file, wildcard, flags | wxFD_SAVE, parent);
  if (choice.path.empty()) return wxString();
  return WithFilterExtension(choice.path, wildcard, choice.filter);
}

wxString FilterExtension(const wxString& wildcard, int filter) {
  if (filter < 0) return wxString();
  // Empty parts are kept so that the patterns of filter n stay at index 2n + 1. In
  // "Models|*.c3d|All|*.*" filter 1 reads parts[3], "*.*".
  const wxArrayString parts = wxStringTokenize(wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
  // A wildcard without descriptions is one filter of patterns.
  wxString patterns;
  if (parts.size() == 1 && filter == 0)
    patterns = parts[0];
  else if (static_cast<size_t>(2 * filter + 1) < parts.size())
    patterns = parts[2 * filter + 1];
  for (wxString pattern : wxStringTokenize(patterns, ";")) {
    pattern.Trim(true).Trim(false);
    wxString extension;
    if (!pattern.StartsWith("*.", &extension)) continue;
    // "*.*" leaves "*" here, which is no extension to append, so the next pattern is tried.
    if (extension.empty() || extension.find_first_of("*?") != wxString::npos) continue;
    return extension;
  }
  return wxString();
}

wxString WithFilterExtension(const wxString& path, const wxString& wildcard, int filter) {
  // Whatever follows a dot in the file name counts as its extension: "walk.v2" is kept as it is.
  if (path.empty() || wxFileName(path).HasExt()) return path;
  const wxString extension = FilterExtension(wildcard, filter);
  if (extension.empty()) return path;
  return path + "." + extension;
}
