// The frame on the screen: its panes beside and below the views book, and what the screen shows of them.
#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "ShownFrameSupport.h"
#include "app/panes/MyStatusBar.h"

namespace apptest {
namespace {

class ShownFrame : public ShownFrameTest {};

TEST_F(ShownFrame, PanesLieBesideAndBelowTheViewsBookAndTheLogShowsOnScreen) {
  ShowFrame();
  std::cout << "Log page of the main frame" << std::endl;
  frame->m_messageBook->SetSelection(frame->m_messageBook->FindPage(frame->m_logText));
  const wxImage image = GrabFrame();

  const wxRect book = frame->GetViewsBook()->GetScreenRect();
  const wxRect workspace = frame->m_workspaceBook->GetScreenRect();
  const wxRect settings = frame->m_settingsBook->GetScreenRect();
  const wxRect messages = frame->m_messageBook->GetScreenRect();
  const wxRect status = frame->GetMyStatusBar()->GetScreenRect();
  // The side books one above the other right of the views, the messages below them.
  EXPECT_GT(settings.GetLeft(), book.GetRight());
  EXPECT_EQ(workspace.GetLeft(), settings.GetLeft());
  EXPECT_GT(workspace.GetTop(), settings.GetBottom());
  EXPECT_GT(messages.GetTop(), book.GetBottom());
  EXPECT_LT(messages.GetRight(), settings.GetLeft());
  EXPECT_GE(status.GetTop(), messages.GetBottom());

  // The line written to the standard output is drawn on the Log page: dark pixels in its first
  // line, and below the text the page's background.
  const wxRect line(frame->m_logText->GetScreenPosition() - area.GetTopLeft(), wxSize(200, 18));
  int dark = 0;
  for (int y = line.y; y < line.GetBottom(); ++y)
    for (int x = line.x; x < line.GetRight(); ++x)
      dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100;
  EXPECT_GT(dark, 50);

  const wxRect log = frame->m_logText->GetScreenRect();
  ASSERT_GT(log.height, 30);
  const wxPoint inside(log.x + log.width / 2 - area.x, log.GetBottom() - 6 - area.y);
  const wxColour background = frame->m_logText->GetBackgroundColour();
  const wxColour seen(image.GetRed(inside.x, inside.y), image.GetGreen(inside.x, inside.y),
                      image.GetBlue(inside.x, inside.y));
  EXPECT_EQ(seen.GetAsString(wxC2S_CSS_SYNTAX), background.GetAsString(wxC2S_CSS_SYNTAX));
}

}  // namespace
}  // namespace apptest
