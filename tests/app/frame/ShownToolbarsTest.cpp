// The toolbars on the screen: the pictures of the tools are drawn where the tools are. Reads the
// screen, so it runs alone with the other screen tests (see CMakeLists.txt).
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>

#include "ShownFrameSupport.h"
#include "app/frame/CommandIds.h"
#include "canvas/MotionView.h"
#include "plot/page/MyPlotC3D.h"

namespace apptest {
namespace {

class ShownFrameToolbars : public ShownFrameTest {};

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

// A disabled tool shows its picture greyed: a canvas page and a plot page of it offer the play
// and plot tools; the stop tool waits for playback.
TEST_F(ShownFrameToolbars, ToolPicturesAreDrawnOnTheirTools) {
  ShowFrame();
  wxAuiNotebook* book = frame->GetViewsBook();
  auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
  canvas->ShowButtons(false);
  book->AddPage(canvas, "view", true);
  book->AddPage(
      new MyPlotC3D(book, canvas, wxArrayInt(), wxArrayInt(), wxArrayString(), wxArrayString(), 0),
      "Plot 1", false);
  frame->UpdateMenuState();
  const wxImage image = GrabFrame();
  auto onScreen = [&](wxAuiToolBar* bar, int id) {
    wxRect rect = bar->GetToolRect(id);
    rect.SetPosition(bar->ClientToScreen(rect.GetPosition()) - area.GetTopLeft());
    return rect;
  };
  const wxColour blue(0x20, 0x50, 0xD0), yellow(0xF0, 0xC0, 0x00);
  // The play triangle and the stop bars are blue; the marker arrows yellow; the undo arrow none
  // of these.
  EXPECT_GT(CountColour(image, onScreen(frame->m_tbPlay, kIdPlay), blue), 40);
  EXPECT_EQ(CountColour(image, onScreen(frame->m_tbPlay, kIdStop), blue), 0);  // greyed
  EXPECT_GT(CountColour(image, onScreen(frame->m_tbPlot, kIdPlotNext), yellow), 40);
  EXPECT_EQ(CountColour(image, onScreen(frame->m_tbPlot, kIdPlotNext), blue), 0);
  EXPECT_EQ(CountColour(image, onScreen(frame->m_tbEdit, kIdUndoChanges), blue), 0);
}

// On a screen narrower than 1441 pixels, in a window 1000 wide, every tool of every top bar,
// the Graph bar's zoom tools among them, has room on its bar and lies inside the window where
// a click reaches it.
TEST_F(ShownFrameToolbars, EveryToolLiesInsideANarrowWindow) {
  ASSERT_LE(wxGetDisplaySize().x, 1440);
  ShowFrame();
  GrabFrame();
  const wxRect window = frame->GetScreenRect();
  for (wxAuiToolBar* bar : {frame->m_tbFile, frame->m_tbEdit, frame->m_tbModel, frame->m_tbPlot,
                            frame->m_tbGraph, frame->m_tbScript, frame->m_tbHelp}) {
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      const wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
      if (tool->GetKind() == wxITEM_SEPARATOR) continue;
      // A tool the bar has no room for shows only in its overflow menu, if at all.
      EXPECT_TRUE(bar->GetToolFitsByIndex(static_cast<int>(i)))
          << bar->GetName() << " tool " << i << " " << tool->GetLabel();
      wxRect rect = bar->GetToolRect(tool->GetId());
      rect.SetPosition(bar->ClientToScreen(rect.GetPosition()));
      EXPECT_TRUE(window.Contains(rect))
          << bar->GetName() << " tool " << i << " at " << rect.x << "," << rect.y << " of window "
          << window.x << "," << window.y << " " << window.width << "x" << window.height;
    }
  }
}

}  // namespace
}  // namespace apptest
