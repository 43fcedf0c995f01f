// The Edit menu on the selected script editor (paste through the real clipboard, find next, the
// editor's dialogs) and the print set-ups of the program-wide print data.
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/cmndata.h>
#include <wx/dataobj.h>
#include <wx/fdrepdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"
#include "app/dialogs/PrintSetupDialogs.h"
#include "app/StandIns.h"
#include "host/html/MyHtmlWindow.h"

namespace apptest {
namespace {

class EditorCommands : public FrameWithBookTest {
 protected:
  void SetUp() override {
    FrameWithBookTest::SetUp();
    editor =
        new wxSTEditorSafe(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "wxSTEditor", 0);
    book->AddPage(editor, "a.zlt", true);
  }
  void TearDown() override {
    PutOnClipboard(wxString());
    FrameWithBookTest::TearDown();
  }

  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  // The clipboard holds the text, or nothing for an empty one.
  static void PutOnClipboard(const wxString& text) {
    wxClipboardLocker open;
    ASSERT_TRUE(!!open);
    wxTheClipboard->Clear();
    if (!text.empty()) wxTheClipboard->SetData(new wxTextDataObject(text));
  }
  // Another page in front of the editor.
  void SelectOtherPage() { book->AddPage(new MyHtmlWindow(book), "h", true); }

  wxSTEditorSafe* editor = nullptr;
};

// Positions count bytes of the text's UTF-8 form: "é" takes two.
TEST_F(EditorCommands, PasteInsertsAtTheCaretOrReplacesTheSelectionAndFreesTheClipboard) {
  struct Case {
    const char* name;
    const char* text;
    int from, to;  // the selection (equal: the caret)
    const char* clipboard;
    const char* expected;
    int caret;  // afterwards; -1: not checked
  };
  const Case cases[] = {
      {"at the caret", "abcd", 2, 2, "XY", "abXYcd", 4},
      {"caret after two-byte text", "abcd", 1, 1, "\xc3\xa9t\xc3\xa9",
       "a\xc3\xa9t\xc3\xa9"
       "bcd",
       6},
      {"at the end", "ab", 2, 2, "!", "ab!", 3},
      {"selection replaced", "abcdef", 1, 4, "Z", "aZef", -1},
      {"empty clipboard", "abcd", 1, 3, "", "abcd", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetText(wxString::FromUTF8(c.text));
    editor->SetSelection(c.from, c.to);
    PutOnClipboard(wxString::FromUTF8(c.clipboard));
    Command(wxID_PASTE);
    EXPECT_EQ(editor->GetText(), wxString::FromUTF8(c.expected));
    if (c.caret >= 0) {
      EXPECT_EQ(editor->GetCurrentPos(), c.caret);
      EXPECT_EQ(editor->GetSelectionStart(), editor->GetSelectionEnd());
    }
    EXPECT_FALSE(wxTheClipboard->IsOpened());
  }
  // Another page in front: the editor is left alone.
  editor->SetText("keep");
  PutOnClipboard("more");
  SelectOtherPage();
  Command(wxID_PASTE);
  EXPECT_EQ(editor->GetText(), "keep");
}

TEST_F(EditorCommands, CutAndPasteMoveTextThroughTheClipboard) {
  editor->SetText("one two three");
  editor->SetSelection(4, 8);  // "two "
  Command(wxID_CUT);
  EXPECT_EQ(editor->GetText(), "one three");
  editor->SetSelection(9, 9);
  Command(wxID_PASTE);
  EXPECT_EQ(editor->GetText(), "one threetwo ");
  Command(wxID_UNDO);
  EXPECT_EQ(editor->GetText(), "one three");
  Command(wxID_REDO);
  EXPECT_EQ(editor->GetText(), "one threetwo ");
}

// Forward from the caret with the last flags, each match selected; nothing past the last match.
TEST_F(EditorCommands, FindNextSearchesForwardWithTheLastFlagsOrAsksFirst) {
  editor->SetText("Ab ab xAB ab");
  editor->GotoPos(0);
  Command(kIdEditorFindNext);
  ASSERT_TRUE(editor->GetFindReplaceDialog());
  EXPECT_FALSE(editor->GetFindReplaceDialog()->HasFlag(wxFR_REPLACEDIALOG));
  EXPECT_EQ(editor->GetSelectionStart(), editor->GetSelectionEnd());

  editor->SetFindString("ab");
  editor->SetFindFlags(wxSTC_FIND_MATCHCASE);
  const std::pair<int, int> matches[] = {{3, 5}, {10, 12}, {10, 12}};
  for (const auto& [from, to] : matches) {
    Command(kIdEditorFindNext);
    EXPECT_EQ(editor->GetSelectionStart(), from);
    EXPECT_EQ(editor->GetSelectionEnd(), to);
  }
  editor->SetFindFlags(wxSTC_FIND_WHOLEWORD);  // case ignored, whole words only
  editor->GotoPos(1);
  Command(kIdEditorFindNext);
  EXPECT_EQ(editor->GetSelectionStart(), 3);
  Command(kIdEditorFindNext);
  EXPECT_EQ(editor->GetSelectionStart(), 10);  // "xAB" is no whole word
}

// Find and replace open the editor's modeless dialog; go to line and zoom ask in boxes; print
// and its set-up ask through the shell's print question; the preview opens its frame. With
// another page in front none of them reaches the editor.
TEST_F(EditorCommands, DialogCommandsReachTheSelectedEditorOnly) {
  const PrintSetupQuestion saved = PrintSetupPrompt();
  int printQuestions = 0;
  PrintSetupPrompt() = [&](auto&&...) { return ++printQuestions, false; };
  Command(wxID_FIND);
  ASSERT_TRUE(editor->GetFindReplaceDialog());
  EXPECT_FALSE(editor->GetFindReplaceDialog()->HasFlag(wxFR_REPLACEDIALOG));
  Command(wxID_REPLACE);
  ASSERT_TRUE(editor->GetFindReplaceDialog());
  EXPECT_TRUE(editor->GetFindReplaceDialog()->HasFlag(wxFR_REPLACEDIALOG));
  editor->GetFindReplaceDialog()->Close();
  wxTEST_DIALOG(Command(kIdEditorGotoLine),
                wxExpectDismissableModal<wxTextEntryDialog>(wxID_CANCEL));
  wxTEST_DIALOG(Command(kIdEditorSetZoom),
                wxExpectDismissableModal<wxTextEntryDialog>(wxID_CANCEL));
  Command(kIdPrint);
  Command(kIdPrintSetup);
  EXPECT_EQ(printQuestions, 2);
  Command(kIdPrintPreview);
  wxWindow* preview = wxWindow::FindWindowByName("frame", editor);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->GetLabel(), "Print Preview");
  delete preview;

  SelectOtherPage();
  editor->SetText("a\nb\n");
  for (int id : {int{wxID_FIND}, int{wxID_REPLACE}, int{kIdEditorGotoLine}, int{kIdEditorSetZoom},
                 int{kIdPrintPreview}})
    Command(id);  // none of them may open anything here
  EXPECT_EQ(editor->GetFindReplaceDialog(), nullptr);
  EXPECT_EQ(wxWindow::FindWindowByName("frame", editor), nullptr);
  PrintSetupPrompt() = saved;
}

// Without an editor, print set-up works on a copy of the shared print data and keeps it only when
// accepted; page set-up starts from the shared print data and keeps whatever its dialog ended
// with.
TEST_F(EditorCommands, PrintAndPageSetUpOfTheSharedPrintData) {
  SelectOtherPage();
  wxPrintData* shared = GetPrintData();
  ASSERT_TRUE(shared);
  shared->SetNoCopies(1);
  const PrintSetupQuestion savedPrint = PrintSetupPrompt();
  const PageSetupQuestion savedPage = PageSetupPrompt();
  std::vector<int> copiesSeen;
  for (bool accept : {false, true}) {
    PrintSetupPrompt() = [&, accept](wxWindow* parent, wxPrintDialogData& data) {
      EXPECT_EQ(parent, frame);
      copiesSeen.push_back(data.GetPrintData().GetNoCopies());
      data.GetPrintData().SetNoCopies(accept ? 3 : 7);
      return accept;
    };
    Command(kIdPrintSetup);
    EXPECT_EQ(shared->GetNoCopies(), accept ? 3 : 1) << accept;
  }
  EXPECT_EQ(copiesSeen, (std::vector<int>{1, 1}));

  PageSetupPrompt() = [&](wxWindow* parent, wxPageSetupDialogData& data) {
    EXPECT_EQ(parent, frame);
    EXPECT_EQ(data.GetPrintData().GetNoCopies(), 3);
    data.GetPrintData().SetNoCopies(5);
    data.SetMarginTopLeft(wxPoint(20, 25));
  };
  Command(kIdPrintPageSetup);
  PrintSetupPrompt() = savedPrint;
  PageSetupPrompt() = savedPage;
  EXPECT_EQ(shared->GetNoCopies(), 5);
  EXPECT_EQ(GetPageSetupData()->GetMarginTopLeft(), wxPoint(20, 25));
}

}  // namespace
}  // namespace apptest
