// The editor's dialogs: find and replace (modeless), go to line and zoom.
#include <wx/fdrepdlg.h>
#include <wx/intl.h>

#include "host/editor/ScriptEditor.h"

namespace {

// Only case and whole-word matching are carried over. The direction is no search flag here:
// FindFromCaret expresses it by the order of the positions it passes, so wxFR_DOWN alone gives 0.
int StcFlags(int findFlags) {
  int flags = 0;
  if (findFlags & wxFR_MATCHCASE) flags |= wxSTC_FIND_MATCHCASE;
  if (findFlags & wxFR_WHOLEWORD) flags |= wxSTC_FIND_WHOLEWORD;
  return flags;
}

}  // namespace

void wxSTEditorSafe::ShowFindReplaceDialog(bool find) {
  // A dialog of the kind asked for is only raised. One of the other kind is destroyed and built
  // anew, because find or replace is a style fixed when the dialog is created.
  if (m_findDialog) {
    const bool isReplace = m_findDialog->HasFlag(wxFR_REPLACEDIALOG);
    if (isReplace == !find) {
      m_findDialog->Raise();
      return;
    }
    m_findDialog->Destroy();
    m_findDialog = nullptr;
  }
  // The dialog keeps only a pointer to this data, so the editor owns it and it must outlive the
  // dialog. Reusing it also carries the last options over to the next dialog.
  if (!m_findData) m_findData = std::make_unique<wxFindReplaceData>(wxFR_DOWN);
  const wxString selected = GetSelectedText();
  // A selection that spans lines is not offered as the search text; the last string searched for
  // is used instead.
  m_findData->SetFindString(!selected.empty() && !selected.Contains("\n") ? selected
                                                                           : m_findString);
  m_findDialog = new wxFindReplaceDialog(this, m_findData.get(),
                                         find ? _("Find") : _("Find and replace"),
                                         find ? 0 : wxFR_REPLACEDIALOG);
  m_findDialog->Bind(wxEVT_FIND, &wxSTEditorSafe::OnFind, this);
  m_findDialog->Bind(wxEVT_FIND_NEXT, &wxSTEditorSafe::OnFind, this);
  m_findDialog->Bind(wxEVT_FIND_REPLACE, &wxSTEditorSafe::OnFind, this);
  m_findDialog->Bind(wxEVT_FIND_REPLACE_ALL, &wxSTEditorSafe::OnFind, this);
  m_findDialog->Bind(wxEVT_FIND_CLOSE, &wxSTEditorSafe::OnFind, this);
  m_findDialog->Show();
}

bool wxSTEditorSafe::FindFromCaret(bool down) {
  int end = 0;
  // FindText searches backwards when its second position is the smaller. Both directions start at
  // the far edge of the selection, so the current match is not found again: with 10 to 13
  // selected, down starts at 13 and up at 10. The search does not wrap around.
  const int start = down ? FindText(GetSelectionEnd(), GetLength(), m_findString, m_findFlags, &end)
                         : FindText(GetSelectionStart(), 0, m_findString, m_findFlags, &end);
  if (start == wxSTC_INVALID_POSITION) return false;
  SetSelection(start, end);
  EnsureCaretVisible();
  return true;
}

void wxSTEditorSafe::OnFind(wxFindDialogEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_FIND_CLOSE) {
    if (m_findDialog) m_findDialog->Destroy();
    // Destroy does not clear the pointer, and ShowFindReplaceDialog would otherwise raise a dialog
    // that is gone.
    m_findDialog = nullptr;
    return;
  }
  m_findString = event.GetFindString();
  m_findFlags = StcFlags(event.GetFlags());
  if (m_findString.empty()) return;
  const bool down = (event.GetFlags() & wxFR_DOWN) != 0;
  if (type == wxEVT_FIND_REPLACE_ALL) {
    // The whole run becomes one undo step, so the early exit from the loop must still reach
    // EndUndoAction.
    BeginUndoAction();
    int from = 0;
    for (;;) {
      int end = 0;
      const int start = FindText(from, GetLength(), m_findString, m_findFlags, &end);
      if (start == wxSTC_INVALID_POSITION) break;
      SetTargetRange(start, end);
      // The search resumes behind the inserted text, so a replacement that contains the search
      // string is not replaced again: "a" at 5 replaced by "aa" continues at 7.
      from = start + ReplaceTarget(event.GetReplaceString());
      if (from == start && end == start) ++from;  // an empty match must not stall the loop
    }
    EndUndoAction();
    return;
  }
  if (type == wxEVT_FIND_REPLACE) {
    // The current match is replaced; then the next one is selected.
    int end = 0;
    const int start = FindText(GetSelectionStart(), GetSelectionEnd(), m_findString,
                               m_findFlags, &end);
    // The selection is replaced only when the match covers it exactly. Otherwise the text stays
    // and this click merely selects the next match.
    if (start == GetSelectionStart() && end == GetSelectionEnd()) ReplaceSelection(event.GetReplaceString());
  }
  if (!FindFromCaret(down)) wxBell();
}

void wxSTEditorSafe::ShowGotoDialog() {
  long line = 0;
  // The control counts lines from 0 and the user from 1, hence the + 1 here and the - 1 below.
  if (!EditorPrompts().number(this, wxString::Format(_("Line number (1 to %d):"), GetLineCount()),
                 _("Go to line"), GetCurrentLine() + 1, line))
    return;
  if (line < 1 || line > GetLineCount()) return;
  ShowLine(static_cast<int>(line - 1));
  SetFocus();
}

void wxSTEditorSafe::ShowSetZoomDialog() {
  long zoom = 0;
  if (!EditorPrompts().number(this, _("Zoom (-10 to 20):"), _("Zoom"), GetZoom(), zoom)) return;
  // The limits are applied to the long before the cast, so a huge number cannot wrap: 35 becomes
  // 20 and -50 becomes -10.
  SetZoom(static_cast<int>(std::max(-10L, std::min(20L, zoom))));
}
