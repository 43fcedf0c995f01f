// The main road of a plot on the shown frame: the walking sample opened, a marker picked with a
// click on its projection, playback moved on, and the marker's position plot made by the menu
// command; the screen shows the marker in the view and its x curve where its samples project.
#include <wx/aui/auibook.h>

#include <cstdlib>
#include <filesystem>

#include "ShownFrameSupport.h"
#include "app/frame/CommandIds.h"
#include "plot/commands/PlotFrameCalls.h"

namespace apptest {
namespace {

class ShownFramePlot : public ShownFrameTest {
 protected:
  void TearDown() override {
    if (frame)
      for (size_t i = frame->GetViewsBook()->GetPageCount(); i-- > 0;)
        if (frame->GetViewsBook()->GetPage(i)->IsKindOf(wxCLASSINFO(MyPlotC3D)))
          frame->GetViewsBook()->DeletePage(i);
    PlotPageNumber = savedNumber;
    ShownFrameTest::TearDown();
  }

  int savedNumber = PlotPageNumber;
};

TEST_F(ShownFramePlot, MarkerPickedInTheWalkIsPlottedWhereItsSamplesProject) {
  const std::string path = CopyWalkingSample();
  if (path.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  PlotPageNumber = 1;
  myGLCanvas* view = nullptr;
  shapeC3D* trial = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowAndOpen(path, view, trial));
  const int rft1 = 0;
  ASSERT_NO_FATAL_FAILURE(PickRFT1(view, trial, 0));

  // Half a second on; the view shows RFT1 where it now projects.
  const double before = view->GetCurrentTime();
  frame->AdvancePlayTime(0.5);
  EXPECT_NEAR(view->GetCurrentTime(), before + 0.5, 1e-9);
  ASSERT_NO_FATAL_FAILURE(ExpectMarkerOnScreen(view, trial, rft1));

  // The Plot menu's marker position: a page of RFT1's three coordinates.
  wxCommandEvent command(wxEVT_MENU, kIdMarkerPositionPlot);
  frame->ProcessWindowEvent(command);
  MyPlotC3D* plot = RFT1PositionPage();
  ASSERT_NE(plot, nullptr);

  // The x curve on the screen: its pen's colour within two pixels of where each of a spread of
  // its samples projects (the area's own mapping of samples and values).
  ExpectCurveOnScreen(plot, plot->GetCurve(0));
}

}  // namespace
}  // namespace apptest
