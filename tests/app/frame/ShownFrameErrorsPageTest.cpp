// The Errors page of the message pane as the screen shows it in a window of 1024 x 768: a C
// script that the watchdog stops leaves a row whose reason is drawn inside the pane.
#include <wx/aui/auibook.h>

#include <filesystem>
#include <fstream>

#include "ShownFrameSupport.h"
#include "app/panes/ErrorList.h"
#include "interp/js/JSGuard.h"

namespace apptest {
namespace {

using ShownFrameErrorsPage = ShownFrameTest;

// The dark (text) pixels the screen shows in a column of the list, below its top row of titles.
int DarkPixelsIn(ErrorList* list, int column) {
  int left = 0;
  for (int c = 0; c < column; ++c) left += list->GetColumnWidth(c);
  const wxRect shown(list->GetScreenPosition(), list->GetClientSize());
  const wxImage seen =
      GrabScreen(wxRect(shown.x + left, shown.y, list->GetColumnWidth(column), shown.height));
  int dark = 0;
  for (int y = 0; y < seen.GetHeight(); ++y)
    for (int x = 0; x < seen.GetWidth(); ++x)
      dark += seen.GetRed(x, y) < 100 && seen.GetGreen(x, y) < 100 && seen.GetBlue(x, y) < 100;
  return dark;
}

TEST_F(ShownFrameErrorsPage, ATimedOutCScriptShowsItsReasonInThePane) {
  ShowFrame(wxSize(1024, 768));
  const std::string script = scratch + "/endless.c";
  std::ofstream(script) << "int main(void) {\n  for (;;) {}\n}\n";
  const JSRunLimits saved = GetJSRunLimits();
  JSRunLimits quick = saved;
  quick.watchdogSeconds = 0.3;
  SetJSRunLimits(quick);
  EXPECT_FALSE(frame->RunScript(script, false));
  SetJSRunLimits(saved);
  ASSERT_TRUE(WaitFor([&] { return frame->m_errorList->IsShownOnScreen(); }));
  ErrorList* list = frame->m_errorList;
  ASSERT_EQ(list->GetItemCount(), 1);
  const wxString reason = "Script stopped: no progress for 0.3 s";
  EXPECT_EQ(list->GetItemText(0, ErrorList::kType), "Error");
  EXPECT_EQ(list->GetItemText(0, ErrorList::kFile), script);
  EXPECT_EQ(list->GetItemText(0, ErrorList::kLine), "");
  EXPECT_EQ(list->GetItemText(0, ErrorList::kComment), reason);
  Settle();

  // Nothing to scroll sideways for: the columns end inside the list, the reason's whole.
  int right = 0;
  for (int column = 0; column < ErrorList::kColumns; ++column)
    right += list->GetColumnWidth(column);
  EXPECT_LE(right, list->GetClientSize().x);
  EXPECT_GE(list->GetColumnWidth(ErrorList::kComment), list->GetTextExtent(reason).x);
  // And drawn there: the reason's letters beside the column's title.
  const int withRow = DarkPixelsIn(list, ErrorList::kComment);
  if (const char* folder = std::getenv("VARODYN_SCREENSHOTS"))
    GrabScreen(frame->GetScreenRect())
        .SaveFile(wxString::Format("%s/errors-1024.png", folder), wxBITMAP_TYPE_PNG);
  frame->ClearErrorList();
  Settle();
  EXPECT_GT(withRow, DarkPixelsIn(list, ErrorList::kComment) + 50);
}

}  // namespace
}  // namespace apptest
