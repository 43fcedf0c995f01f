// The main road of a plot on the shown frame: the walking sample opened, a marker picked with a
// click on its projection, playback moved on, and the marker's position plot made by the menu
// command; the screen shows the marker in the view and its x curve where its samples project.
#include <wx/aui/auibook.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>

#include "../../canvas/TrialMarkerInWindow.h"
#include "ShownFrameSupport.h"
#include "app/CommandIds.h"
#include "canvas/MotionView.h"
#include "plot/PlotGeometry.h"
#include "plot/commands/PlotFrameCalls.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/wxPlotArea.h"
#include "plot/wxPlotCurve.h"
#include "shape/trial/ShapeC3D.h"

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

  // Lets the toolkit run until done(), for at most some ten seconds.
  template <class Done>
  static bool WaitFor(Done done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      wxYield();
      wxMilliSleep(20);
    }
    return done();
  }

  static wxColour Pixel(const wxImage& image, const wxPoint& p) {
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
  }
  static bool Near(const wxColour& a, const wxColour& b, int tolerance) {
    return std::abs(a.Red() - b.Red()) <= tolerance &&
           std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
  }

  // The view's own context made current, so that the matrices its last drawing left can be read.
  static bool MakeViewCurrent(myGLCanvas* view) {
    return view->IsShownOnScreen() && view->GetContext() && view->GetContext()->SetCurrent(*view);
  }

  int savedNumber = PlotPageNumber;
  int plotPaints = 0;  // paints of the new plot page's area
};

TEST_F(ShownFramePlot, MarkerPickedInTheWalkIsPlottedWhereItsSamplesProject) {
  const std::filesystem::path original =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(original)) GTEST_SKIP() << "no sample data at " << original;
  const std::string path = scratch + "/Eb015pi.c3d";
  std::filesystem::copy_file(original, path);
  PlotPageNumber = 1;
  ShowFrame();
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path), 0));
  myGLCanvas* view = frame->GetSelectedCanvas();
  ASSERT_NE(view, nullptr);
  shapeC3D* trial = MyFrame::GetMotion(view);
  ASSERT_NE(trial, nullptr);
  ASSERT_TRUE(
      WaitFor([&] { return view->GetInitializedFlag()->initialised && MakeViewCurrent(view); }));
  const auto inView = [&](int m) {
    return canvastest::TrialMarkerInWindow(*trial, m, view->GetClientSize().y);
  };
  const int rft1 = trial->data->FindPoint("RFT1");
  ASSERT_EQ(rft1, 0);

  // A frame at which RFT1 stands alone on screen, so that the click picks only it.
  view->GetCamera()->Dolly(0.6);
  const wxRect inside(wxPoint(10, 10), view->GetClientSize() - wxSize(20, 20));
  wxPoint at(-1, -1);
  for (int f = 0; f < view->GetFrameCount() && at.x < 0; f += 10) {
    view->SetFrame(f, true);
    view->Render();
    trial->UpdatePosition();
    if (!trial->IsMarkerValid(rft1, f)) continue;
    const wxPoint p = inView(rft1);
    bool alone = inside.Contains(p);
    for (int m = 1; m < trial->markerCount && alone; ++m)
      if (trial->IsMarkerVisible(m) && trial->IsMarkerValid(m, f)) {
        const wxPoint q = inView(m);
        alone = std::abs(q.x - p.x) >= 12 || std::abs(q.y - p.y) >= 12;
      }
    if (alone) at = p;
  }
  ASSERT_GE(at.x, 0) << "no frame shows RFT1 alone";
  wxYield();
  wxUIActionSimulator sim;
  sim.MouseMove(view->ClientToScreen(at));
  WaitFor([&] { return trial->IsHighlighted(rft1 + 1); });
  sim.MouseClick();
  ASSERT_TRUE(WaitFor([&] { return trial->IsSelected(rft1 + 1) == 1; }));

  // Half a second on; the view shows RFT1 where it now projects.
  const double before = view->GetCurrentTime();
  frame->AdvancePlayTime(0.5);
  EXPECT_NEAR(view->GetCurrentTime(), before + 0.5, 1e-9);
  ASSERT_TRUE(MakeViewCurrent(view));
  view->Render();
  trial->UpdatePosition();
  const wxPoint marker = inView(rft1);
  view->Refresh(false);
  wxImage image = GrabFrame();
  const wxPoint onScreen = view->ClientToScreen(marker) - area.GetTopLeft();
  ASSERT_TRUE(wxRect(image.GetSize()).Contains(onScreen));
  const float* background = view->GetBackgroundColour();
  const wxColour backgroundColour(int(background[0] * 255 + 0.5), int(background[1] * 255 + 0.5),
                                  int(background[2] * 255 + 0.5));
  EXPECT_FALSE(Near(Pixel(image, onScreen), backgroundColour, 8))
      << "background at RFT1, " << onScreen.x << ", " << onScreen.y;

  // The Plot menu's marker position: a page of RFT1's three coordinates.
  wxCommandEvent command(wxEVT_MENU, kIdMarkerPositionPlot);
  frame->ProcessWindowEvent(command);
  wxAuiNotebook* book = frame->GetViewsBook();
  ASSERT_EQ(book->GetPageCount(), 2u);
  EXPECT_EQ(book->GetPageText(1), "Eb015pi:Plot 1");
  auto* plot = dynamic_cast<MyPlotC3D*>(book->GetPage(1));
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->GetCurveCount(), 3);
  EXPECT_EQ(plot->GetCurve(0)->GetLabel(), "RFT1.x");
  EXPECT_EQ(plot->GetCurve(1)->GetLabel(), "RFT1.y");
  EXPECT_EQ(plot->GetCurve(2)->GetLabel(), "RFT1.z");
  EXPECT_EQ(book->GetSelection(), 1);

  // The x curve on the screen: its pen's colour within two pixels of where each of a spread of
  // its samples projects (the area's own mapping of samples and values).
  wxPlotCurve* x = plot->GetCurve(0);
  wxPlotArea* plotArea = plot->GetPlotArea();
  plotArea->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    ++plotPaints;
    event.Skip();
  });
  plotArea->Refresh(false);
  ASSERT_TRUE(WaitFor([&] { return plot->IsShownOnScreen() && plotPaints > 0; }));
  image = GrabFrame();
  const wxSize size = plotArea->GetClientSize();
  PlotTimeScale scale;
  ASSERT_TRUE(PlotTimeScaleOf(*x, plot->GetDuration(), false, plot->GetZoomX(), size.x, scale));
  const wxColour pen = (x == plot->GetCurrentCurve() ? x->m_penSelected : x->m_pen).GetColour();
  const int viewX = plot->GetViewX();
  int checked = 0, found = 0;
  for (int i = x->GetFirstIndex(); i <= x->GetLastIndex(); i += 37) {
    if (x->GetY(i) == 0) continue;  // a gap
    const wxPoint sample(PlotSampleX(i, scale.pps) - viewX, PlotYPixel(*x, x->GetY(i), size.y));
    if (!wxRect(size).Deflate(2).Contains(sample)) continue;
    const wxPoint p = plotArea->ClientToScreen(sample) - area.GetTopLeft();
    bool seen = false;
    for (int dy = -2; dy <= 2 && !seen; ++dy)
      for (int dx = -2; dx <= 2 && !seen; ++dx)
        seen = Near(Pixel(image, p + wxPoint(dx, dy)), pen, 40);
    ++checked;
    found += seen;
  }
  ASSERT_GT(checked, 5);
  EXPECT_EQ(found, checked);
}

}  // namespace
}  // namespace apptest
