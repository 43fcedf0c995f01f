// The Graph properties page on the screen: its options on their background colour. It
// reads the screen's pixels, so it runs alone with the other shown-frame tests (see
// CMakeLists.txt). With VARODYN_SCREENSHOT set to a file name, the grab is kept there.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/notebook.h>

#include <cstdlib>

#include "PlotSidePagesSupport.h"

namespace apptest {
namespace {

using ShownFrameGraphPage = PlotSidePages;

TEST_F(ShownFrameGraphPage, OptionsDrawnOnTheirColour) {
  frame->SetSize(0, 0, 1200, 900);
  frame->Show();
  auto* workspace = dynamic_cast<wxNotebook*>(Graph()->GetParent()->GetParent());
  ASSERT_TRUE(workspace);
  workspace->SetSelection(2);
  frame->ShowGraphProperties(nullptr);
  for (int i = 0; i < 50 && !frame->IsShownOnScreen(); ++i) wxYield();
  for (int i = 0; i < 10; ++i) {
    wxYield();
    wxMilliSleep(20);
  }

  const wxRect area = Graph()->GetScreenRect();
  ASSERT_GT(area.height, 100);
  wxBitmap shot(area.GetSize());
  {
    wxScreenDC screen;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
  }
  const wxImage image = shot.ConvertToImage();
  if (const char* file = std::getenv("VARODYN_SCREENSHOT")) image.SaveFile(file, wxBITMAP_TYPE_PNG);
  // The first rows on screen are the "Graph Properties" options.
  int graph = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const wxColour pixel(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
      graph += pixel == wxColour(255, 255, 200);
    }
  EXPECT_GT(graph, 1000);
}

}  // namespace
}  // namespace apptest
