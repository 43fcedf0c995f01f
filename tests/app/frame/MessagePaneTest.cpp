// The message pane: the standard streams on its pages for the frame's life, the errors list's
// columns, and bringing the pane into view.
#include <wx/aui/auibook.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <iostream>
#include <sstream>

#include "AppTestSupport.h"
#include "app/panes/ErrorList.h"

namespace apptest {
namespace {

// The standard streams write into string buffers of the test while it runs.
class MessagePane : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    oldOut = std::cout.rdbuf(&out);
    oldErr = std::cerr.rdbuf(&err);
  }
  void TearDown() override {
    FrameTest::TearDown();
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
  }

  std::stringbuf out, err;
  std::streambuf* oldOut = nullptr;
  std::streambuf* oldErr = nullptr;
};

TEST_F(MessagePane, StandardStreamsShowInTheirPagesForTheFramesLife) {
  std::cout << "before\n" << std::flush;
  MakeFrame();
  std::cout << "to the log \xC3" << std::flush;  // "é" cut in two writes
  std::cout << "\xA9 \xE2\x86\x92" << std::endl;
  std::cerr << "to the errors\n";
  // The plug-in scan, made while the menus were built, before the panes took the stream, waited
  // for the Log page: it stands first there, and the stream it was written on saw none of it.
  std::string scan;
  for (const wxArrayString* folders :
       {&frame->m_zeltPlugInDirs, &frame->m_cPlugInDirs, &frame->m_jsPlugInDirs})
    for (const wxString& folder : *folders)
      scan += "Loading PlugIns from " + folder.utf8_string() + "\n";
  EXPECT_EQ(frame->m_logText->GetValue(),
            wxString::FromUTF8(scan + "to the log \xC3\xA9 \xE2\x86\x92\n"));
  EXPECT_EQ(frame->m_runTimeErrorText->GetValue(), "to the errors\n");
  EXPECT_EQ(frame->m_debugText->GetValue(), "");
  std::cout << "held back";  // no newline: shown when the frame hands the stream back
  wxTextCtrl* log = frame->m_logText;
  wxString shownAtTheEnd;
  log->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == log) shownAtTheEnd = log->GetValue();
    event.Skip();
  });
  DestroyFrame();
  EXPECT_TRUE(shownAtTheEnd.EndsWith("held back"));
  std::cout << "after\n" << std::flush;
  std::cerr << "after too\n";
  EXPECT_EQ(out.str(), "before\nafter\n");
  EXPECT_EQ(err.str(), "after too\n");
}

TEST_F(MessagePane, SidePagesCannotBeClosed) {
  MakeFrame();
  // A middle click on the Log tab asks to close it: refused, and the stream keeps its page.
  wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->m_messageBook->GetId());
  close.SetEventObject(frame->m_messageBook);
  close.SetSelection(1);
  frame->m_messageBook->GetEventHandler()->ProcessEvent(close);
  EXPECT_FALSE(close.IsAllowed());
  EXPECT_EQ(frame->m_messageBook->GetPageCount(), 5u);
  std::cout << "still here" << std::endl;
  EXPECT_TRUE(frame->m_logText->GetValue().EndsWith("\nstill here\n"));
}

TEST_F(MessagePane, ClearErrorListLeavesFourColumns) {
  MakeFrame();
  wxListCtrl* list = frame->m_errorList;
  list->InsertItem(0, "Error", 0);
  for (int pass = 0; pass < 2; ++pass) {
    frame->ClearErrorList();
    EXPECT_EQ(list->GetItemCount(), 0);
    ASSERT_EQ(list->GetColumnCount(), 4);
    const char* titles[] = {"Type", "File", "Line", "Comment"};
    for (int i = 0; i < 4; ++i) {
      wxListItem column;
      column.SetMask(wxLIST_MASK_TEXT);
      ASSERT_TRUE(list->GetColumn(i, column));
      EXPECT_EQ(column.GetText(), titles[i]);
    }
  }
  EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
  EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
}

// Type and Line as wide as their texts; the reason whole beside the path while the list is wide
// enough, the path cut before it (down to a quarter of the room beside Type and Line), and no
// column narrower than a few letters in a list too narrow for anything.
TEST(ErrorColumns, TheReasonShowsBeforeThePath) {
  using W = ErrorList::Widths;
  const struct {
    W needed;
    int available;
    W widths;
  } cases[] = {
      {{60, 200, 40, 150}, 600, {60, 200, 40, 300}},  // room to spare: the comment fills it
      {{60, 200, 40, 150}, 450, {60, 200, 40, 150}},  // exactly
      {{60, 400, 40, 250}, 500, {60, 150, 40, 250}},  // the path gives way
      {{60, 400, 40, 500}, 500, {60, 100, 40, 300}},  // both cut, the path to a quarter
      {{60, 50, 40, 500}, 500, {60, 50, 40, 350}},    // a short path keeps its width
      {{60, 400, 40, 250}, 90, {60, 24, 40, 24}},     // no room at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.available << " for " << c.needed[1] << " and " << c.needed[3]);
    EXPECT_EQ(ErrorList::FitWidths(c.needed, c.available), c.widths);
  }
}

// A row's reason stands inside the list, whole, in a list as wide as the message pane at 1024
// pixels; the columns follow the list when it is made narrower.
TEST_F(MessagePane, ErrorRowsShowTheirReasonInsideTheList) {
  MakeFrame();
  ErrorList* list = frame->m_errorList;
  list->SetSize(600, 150);
  frame->ClearErrorList();
  const wxString path = "/home/someone/analysis/scripts/gait/2026/normalise_and_export_cycles.c";
  const wxString reason = "Script stopped: no progress for 5 s";
  frame->AppendErrorRow("Error", 0, path, "", reason, true);
  for (int width : {600, 450}) {
    SCOPED_TRACE(width);
    list->SetSize(width, 150);
    list->SendSizeEvent();
    int right = 0;
    for (int column = 0; column < 4; ++column) right += list->GetColumnWidth(column);
    EXPECT_LE(right, list->GetClientSize().x);
    EXPECT_GE(list->GetColumnWidth(ErrorList::kComment), list->GetTextExtent(reason).x);
  }
}

TEST_F(MessagePane, ShowMessagePaneShowsAHiddenPaneAndKeepsAFloatingOneFloating) {
  MakeFrame();
  wxAuiManager& manager = frame->GetAuiManager();
  manager.GetPane("message_pane").Hide();
  manager.Update();
  frame->ShowMessagePane();
  EXPECT_TRUE(manager.GetPane("message_pane").IsShown());
  EXPECT_TRUE(manager.GetPane("message_pane").IsDocked());

  manager.GetPane("message_pane").Float().Hide();
  manager.Update();
  frame->ShowMessagePane();
  EXPECT_TRUE(manager.GetPane("message_pane").IsShown());
  EXPECT_TRUE(manager.GetPane("message_pane").IsFloating());
  frame->ShowMessagePane();  // shown already: stays as it is
  EXPECT_TRUE(manager.GetPane("message_pane").IsShown());
  EXPECT_TRUE(manager.GetPane("message_pane").IsFloating());
}

}  // namespace
}  // namespace apptest
