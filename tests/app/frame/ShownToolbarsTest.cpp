// The toolbars on the screen: the pictures of the tools are drawn where the tools are. Reads the
// screen, so it runs alone with the other screen tests (see CMakeLists.txt).
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"

namespace apptest {
namespace {

class ShownFrameToolbars : public FrameTest {};

// Pixels of the colour within a tolerance, inside the rectangle of the image.
int CountColour(const wxImage& image, const wxRect& rect, const wxColour& colour) {
  int count = 0;
  for (int y = std::max(rect.y, 0); y < std::min(rect.GetBottom() + 1, image.GetHeight()); ++y)
    for (int x = std::max(rect.x, 0); x < std::min(rect.GetRight() + 1, image.GetWidth()); ++x)
      count += std::abs(image.GetRed(x, y) - colour.Red()) < 40 &&
               std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
               std::abs(image.GetBlue(x, y) - colour.Blue()) < 40;
  return count;
}

TEST_F(ShownFrameToolbars, ToolPicturesAreDrawnOnTheirTools) {
  for (const auto& [key, value] : {std::pair<const char*, const char*>{"x", "0"},
                                   {"y", "0"},
                                   {"w", "1000"},
                                   {"h", "700"},
                                   {"IsMaximized", "0"}})
    Store(key, value);
  MakeFrame();
  frame->Show();
  for (int i = 0; i < 50 && !frame->IsShownOnScreen(); ++i) wxYield();
  for (int i = 0; i < 10; ++i) {
    frame->wxFrame::Update();
    wxYield();
    wxMilliSleep(20);
  }
  const wxRect area = frame->GetScreenRect();
  wxBitmap shot(area.GetSize());
  {
    wxScreenDC screen;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
  }
  const wxImage image = shot.ConvertToImage();
  auto onScreen = [&](wxAuiToolBar* bar, int id) {
    wxRect rect = bar->GetToolRect(id);
    rect.SetPosition(bar->ClientToScreen(rect.GetPosition()) - area.GetTopLeft());
    return rect;
  };
  const wxColour blue(0x20, 0x50, 0xD0), yellow(0xF0, 0xC0, 0x00);
  // The play triangle and the stop bars are blue; the marker arrows yellow; the undo arrow none
  // of these.
  EXPECT_GT(CountColour(image, onScreen(frame->m_tbPlay, kIdPlay), blue), 40);
  EXPECT_GT(CountColour(image, onScreen(frame->m_tbPlay, kIdStop), blue), 60);
  EXPECT_GT(CountColour(image, onScreen(frame->m_tbPlot, kIdPlotNext), yellow), 40);
  EXPECT_EQ(CountColour(image, onScreen(frame->m_tbPlot, kIdPlotNext), blue), 0);
  EXPECT_EQ(CountColour(image, onScreen(frame->m_tbEdit, kIdUndoChanges), blue), 0);
}

}  // namespace
}  // namespace apptest
