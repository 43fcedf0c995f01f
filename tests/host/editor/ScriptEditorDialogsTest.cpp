// The editor's dialogs and printing: find and replace through the dialog's events, go to line
// and zoom through their boxes, the print preview's pages.
#include <wx/fdrepdlg.h>
#include <wx/print.h>
#include <wx/textdlg.h>

#include "EditorTestSupport.h"

namespace editortest {
namespace {

// A text entry box answered with a typed value.
class ExpectEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectEntry> {
 public:
  explicit ExpectEntry(const wxString& value) : m_value(value) {}

 protected:
  int OnInvoked(wxTextEntryDialog* dialog) const override {
    dialog->SetValue(m_value);
    return wxID_OK;
  }

 private:
  wxString m_value;
};

void SendFind(wxSTEditorSafe* e, wxEventType type, const wxString& find, int flags,
              const wxString& replace = wxString()) {
  wxFindDialogEvent event(type, e->GetFindReplaceDialog()->GetId());
  event.SetEventObject(e->GetFindReplaceDialog());
  event.SetFindString(find);
  event.SetReplaceString(replace);
  event.SetFlags(flags);
  e->GetFindReplaceDialog()->Send(event);
}

TEST_F(EditorTest, FindAndReplaceDialogSearchesAndReplaces) {
  editor->SetText("ab Ab xab ab");
  editor->GotoPos(0);
  editor->ShowFindReplaceDialog(true);
  ASSERT_TRUE(editor->GetFindReplaceDialog());
  EXPECT_FALSE(editor->GetFindReplaceDialog()->HasFlag(wxFR_REPLACEDIALOG));

  SendFind(editor, wxEVT_FIND, "ab", wxFR_DOWN | wxFR_MATCHCASE | wxFR_WHOLEWORD);
  EXPECT_EQ(editor->GetSelectionStart(), 0);
  SendFind(editor, wxEVT_FIND_NEXT, "ab", wxFR_DOWN | wxFR_MATCHCASE | wxFR_WHOLEWORD);
  EXPECT_EQ(editor->GetSelectionStart(), 10);  // "Ab" differs in case, "xab" is no whole word
  // What the find-next command reads afterwards.
  EXPECT_EQ(editor->GetFindString(), "ab");
  EXPECT_EQ(editor->GetFindFlags(), wxSTC_FIND_MATCHCASE | wxSTC_FIND_WHOLEWORD);
  SendFind(editor, wxEVT_FIND_NEXT, "ab", wxFR_MATCHCASE);  // upward
  EXPECT_EQ(editor->GetSelectionStart(), 7);

  editor->ShowFindReplaceDialog(false);
  ASSERT_TRUE(editor->GetFindReplaceDialog()->HasFlag(wxFR_REPLACEDIALOG));
  editor->SetSelection(0, 2);
  SendFind(editor, wxEVT_FIND_REPLACE, "ab", wxFR_DOWN | wxFR_MATCHCASE, "Q");
  EXPECT_EQ(editor->GetText(), "Q Ab xab ab");
  EXPECT_EQ(editor->GetSelectionStart(), 6);  // the next match is selected
  SendFind(editor, wxEVT_FIND_REPLACE_ALL, "ab", 0, "cd");
  EXPECT_EQ(editor->GetText(), "Q cd xcd cd");
  editor->Undo();  // one step undoes all of them
  EXPECT_EQ(editor->GetText(), "Q Ab xab ab");

  SendFind(editor, wxEVT_FIND_CLOSE, "ab", 0);
  EXPECT_EQ(editor->GetFindReplaceDialog(), nullptr);
}

TEST_F(EditorTest, GotoLineAndZoomTakeTheTypedNumbers) {
  wxString text;
  for (int i = 1; i <= 50; ++i) text += wxString::Format("line %d\n", i);
  editor->SetText(text);
  wxTEST_DIALOG(editor->ShowGotoDialog(), ExpectEntry("12"));
  EXPECT_EQ(editor->GetCurrentLine(), 11);
  for (const char* refused : {"0", "99", "x"}) {
    wxTEST_DIALOG(editor->ShowGotoDialog(), ExpectEntry(refused));
    EXPECT_EQ(editor->GetCurrentLine(), 11) << refused;
  }
  wxTEST_DIALOG(editor->ShowSetZoomDialog(), ExpectEntry("5"));
  EXPECT_EQ(editor->GetZoom(), 5);
  wxTEST_DIALOG(editor->ShowSetZoomDialog(), ExpectEntry("40"));
  EXPECT_EQ(editor->GetZoom(), 20);
}

// The print dialog's answer decides: cancelled, nothing is printed and no error is shown.
TEST_F(EditorTest, PrintingAsksFirst) {
  int asks = 0;
  EditorPrompts().printSetup = [&](wxWindow*, wxPrintDialogData&) { return ++asks, false; };
  editor->ShowPrintDialog();
  editor->ShowPrintSetupDialog();
  EXPECT_EQ(asks, 2);
}

TEST_F(EditorTest, PrintPreviewLaysALongTextOutOnSeveralPages) {
  wxString text;
  for (int i = 1; i <= 200; ++i) text += wxString::Format("x = %d // line %d\n", i, i);
  editor->SetText(text);
  ASSERT_TRUE(ShowEditorPrintPreview(editor));
  auto* shown = dynamic_cast<wxPreviewFrame*>(wxWindow::FindWindowByName("frame", editor));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetTitle(), "Print Preview");
  EXPECT_TRUE(shown->IsShown());
  // The pages are counted once the first one is drawn.
  wxPreviewControlBar* bar = nullptr;
  for (wxWindow* child : shown->GetChildren())
    if (!bar) bar = dynamic_cast<wxPreviewControlBar*>(child);
  ASSERT_TRUE(bar);
  wxPrintPreviewBase* preview = bar->GetPrintPreview();
  ASSERT_TRUE(preview->RenderPage(1));
  EXPECT_GE(preview->GetMaxPage(), 3);
  EXPECT_EQ(preview->GetMinPage(), 1);
  EXPECT_TRUE(preview->RenderPage(preview->GetMaxPage()));
  shown->Destroy();
}

}  // namespace
}  // namespace editortest
