// The Edit menu's commands on the selected script editor (any other page: nothing), and the
// printing commands: the editor's, and without an editor the set-ups of the program-wide print
// data.
#include <wx/clipbrd.h>
#include <wx/cmndata.h>
#include <wx/dataobj.h>

#include "app/frame/MyFrame.h"
#include "app/dialogs/PrintSetupDialogs.h"
#include "app/StandIns.h"
#include "host/editor/ScriptEditor.h"

namespace {

// The clipboard's text, empty when it holds none or cannot be opened; the clipboard is free for
// other programs again when this returns.
wxString ClipboardText() {
  wxClipboardLocker open;
  if (!open) return wxString();
  wxTextDataObject data;
  if ((wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) &&
      wxTheClipboard->GetData(data))
    return data.GetText();
  return wxString();
}

}  // namespace

void MyFrame::OnMenuEditCut(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->Cut();
}

void MyFrame::OnMenuEditCopy(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->Copy();
}

// Without a selection the text goes in at the caret, and the caret after it; a selection is
// replaced.
void MyFrame::OnMenuEditPaste(wxCommandEvent&) {
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor) return;
  const wxString text = ClipboardText();
  if (text.empty()) return;
  if (editor->GetSelectionStart() != editor->GetSelectionEnd()) {
    editor->ReplaceSelection(text);
    return;
  }
  const int caret = editor->GetCurrentPos();
  const int before = editor->GetLength();
  editor->InsertText(caret, text);
  // Positions count the document's bytes, not the text's characters.
  editor->GotoPos(caret + editor->GetLength() - before);
}

void MyFrame::OnMenuEditUndo(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor(); editor && editor->CanUndo()) editor->Undo();
}

void MyFrame::OnMenuEditRedo(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor(); editor && editor->CanRedo()) editor->Redo();
}

void MyFrame::OnMenuFind(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->ShowFindReplaceDialog(true);
}

// The last search again, forward from the caret with the last flags; before any search, the find
// dialog.
void MyFrame::OnMenuFindNext(wxCommandEvent&) {
  wxSTEditorSafe* editor = GetSelectedEditor();
  if (!editor) return;
  const wxString text = editor->GetFindString();
  if (text.empty()) {
    editor->ShowFindReplaceDialog(true);
    return;
  }
  int end = 0;
  const int start = editor->FindText(editor->GetCurrentPos(), editor->GetLength(), text,
                                     editor->GetFindFlags(), &end);
  if (start == wxSTC_INVALID_POSITION) return;
  editor->SetSelection(start, end);
  editor->EnsureCaretVisible();
}

void MyFrame::OnMenuReplace(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->ShowFindReplaceDialog(false);
}

void MyFrame::OnMenuGotoLine(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->ShowGotoDialog();
}

void MyFrame::OnMenuSetZoom(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->ShowSetZoomDialog();
}

void MyFrame::OnMenuPrint(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->ShowPrintDialog();
}

void MyFrame::OnMenuPrintPreview(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) ShowEditorPrintPreview(editor);
}

// The editor's set-up; without an editor, a print dialog on a copy of the shared print data,
// which takes the dialog's data unless the user cancels.
void MyFrame::OnMenuPrintSetup(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) {
    editor->ShowPrintSetupDialog();
    return;
  }
  wxPrintData* shared = GetPrintData();
  if (!shared) return;
  wxPrintDialogData data(*shared);
  if (PrintSetupPrompt()(this, data)) *shared = data.GetPrintData();
}

// The shared page set-up starts from the shared print data, and both keep what the dialog ended
// with, whatever the answer.
void MyFrame::OnMenuPrintPageSetup(wxCommandEvent&) {
  wxPrintData* shared = GetPrintData();
  wxPageSetupDialogData* setup = GetPageSetupData();
  if (!shared || !setup) return;
  setup->SetPrintData(*shared);
  PageSetupPrompt()(this, *setup);
  *shared = setup->GetPrintData();
}
