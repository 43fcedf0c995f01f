// The lines named by the "Errors" list, marked in the open script editors, and the way from a
// row of the list to its file's line.
#include <wx/aui/auibook.h>
#include <wx/listctrl.h>

#include <climits>

#include "app/dialogs/PrintSetupDialogs.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/MyFrame.h"
#include "app/panes/ErrorList.h"
#include "host/editor/ScriptEditor.h"

namespace {

// The whole number at the start of a Line cell ("12:5" gives 12), 0 when it starts with none.
int LineNumber(const wxString& cell) {
  long line = 0;
  size_t digits = 0;
  while (digits < cell.length() && wxIsdigit(cell[digits])) ++digits;
  // The digits are cut out first because ToLong rejects a text with anything after the number. A
  // number too large for an int, such as 3000000000, gives 0 like a cell without one.
  if (digits == 0 || !cell.Left(digits).ToLong(&line) || line > INT_MAX) return 0;
  return static_cast<int>(line);
}

}  // namespace

// Turns both kinds of separator into '/' and folds a run of them into one: src\lib//a.c becomes
// src/lib/a.c.
wxString NormalizePathSeparators(const wxString& path) {
  wxString result;
  result.reserve(path.length());
  for (const wxUniChar c : path) {
    const bool separator = c == '/' || c == '\\';
    if (separator && !result.empty() && result.Last() == '/') continue;
    result += separator ? wxUniChar('/') : c;
  }
  return result;
}

// Sends the editor's questions through the shell's own prompts. Each lambda fetches the prompt
// when it is called, so one that is replaced later takes effect without routing again.
void RouteEditorPrompts() {
  ScriptEditorPrompts& prompts = EditorPrompts();
  prompts.file = [](const wxString& message, const wxString& folder, const wxString& file,
                    const wxString& wildcard, int flags, wxWindow* parent) {
    return ShellFilePrompt()(message, folder, file, wxString(), wildcard, flags, parent);
  };
  prompts.printSetup = [](wxWindow* parent, wxPrintDialogData& data) {
    return PrintSetupPrompt()(parent, data);
  };
  prompts.pageSetup = [](wxWindow* parent, wxPageSetupDialogData& data) {
    PageSetupPrompt()(parent, data);
  };
}

// Returns true when no error row matched an open editor; warnings alone do not make it false. One
// set of counts runs through all the pages, so only the first error found is selected.
bool MyFrame::MarkScriptErrors() {
  ErrorMarkCounts counts;
  if (m_viewsBook)
    for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
      if (wxSTEditorSafe* editor = GetEditorPage(static_cast<int>(i)))
        MarkEditorErrors(editor, counts);
  if (counts.errors > 0) return false;
  if (m_errorList && m_errorList->GetItemCount() > 0)
    m_errorList->EnsureVisible(m_errorList->GetItemCount() - 1);
  return true;
}

void MyFrame::MarkEditorErrors(wxSTEditorSafe* editor, ErrorMarkCounts& counts) {
  editor->MarkerDeleteAll(wxSTEditorSafe::kMarkerError);
  editor->MarkerDeleteAll(wxSTEditorSafe::kMarkerWarning);
  if (!m_errorList) return;
  const wxString errorType = _("Error");
  for (int row = 0; row < m_errorList->GetItemCount(); ++row) {
    const wxString file = m_errorList->GetItemText(row, ErrorList::kFile);
    const int line = LineNumber(m_errorList->GetItemText(row, ErrorList::kLine));
    // Rows without a usable line number, or about another file, are skipped; the file names are
    // compared without regard to case.
    if (line <= 0 || file.CmpNoCase(editor->GetFileName()) != 0) continue;
    if (m_errorList->GetItemText(row, ErrorList::kType).CmpNoCase(errorType) == 0) {
      // The counts outlive this call, so "first" follows the order of the pages, then of the rows
      // within a page.
      if (counts.errors == 0) {
        counts.firstLine = line;
        editor->ShowLine(line - 1);
        // Selecting the row brings its editor forward at the line (OnErrorListActivated).
        m_errorList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_errorList->EnsureVisible(row);
      }
      ++counts.errors;
      editor->MarkerAdd(line - 1, wxSTEditorSafe::kMarkerError);
    } else {
      ++counts.others;
      editor->MarkerAdd(line - 1, wxSTEditorSafe::kMarkerWarning);
    }
  }
}

void MyFrame::OnErrorListActivated(wxListEvent& event) {
  if (!m_errorList) return;
  const long row = event.GetIndex();
  if (row < 0 || row >= m_errorList->GetItemCount()) return;
  const wxString file = m_errorList->GetItemText(row, ErrorList::kFile);
  const int line = LineNumber(m_errorList->GetItemText(row, ErrorList::kLine));
  // LineNumber gives 0 for a row that names no line, and such a row leads nowhere.
  if (line != 0 && !file.empty()) GoToSourceLine(file, line - 1);
}

// Takes a line counted from 0. An editor that already holds the file is reused; otherwise the file
// is opened.
void MyFrame::GoToSourceLine(const wxString& path, int line) {
  const wxString file = NormalizePathSeparators(path);
  if (file.empty() || line < 0) return;
  wxSTEditorSafe* editor = FindEditor(file);
  if (!editor) {
    // Only the page that opening made: when the file cannot be opened, the editor in front
    // (another file's) is left alone.
    if (!OpenFile(file, 0)) return;
    editor = GetSelectedEditor();
    // Opening can succeed without an editor page being selected, and then there is no line to
    // show.
    if (!editor) return;
  }
  SelectEditorPage(editor);
  editor->ShowLine(line);
  editor->SetFocus();
}
