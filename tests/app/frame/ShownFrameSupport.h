// The frame on the screen, for the tests that read its pixels back. The screen is shared by
// every window of the display, so these tests run alone (see CMakeLists.txt). With
// VARODYN_SCREENSHOT set to a file name, the grab is kept there.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "../../canvas/TrialMarkerInWindow.h"
#include "AppTestSupport.h"
#include "canvas/MotionView.h"
#include "canvas/ScreenGrab.h"
#include "plot/PlotGeometry.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/wxPlotArea.h"
#include "plot/wxPlotCurve.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {

class ShownFrameTest : public FrameTest {
 protected:
  // Builds the frame of that size (1000 x 700 unless said) at the top left of the screen, as the
  // user left it, and shows it.
  void ShowFrame(const wxSize& size = wxSize(1000, 700)) {
    Store("x", "0");
    Store("y", "0");
    Store("w", wxString::Format("%d", size.x));
    Store("h", wxString::Format("%d", size.y));
    Store("IsMaximized", "0");
    MakeFrame();
    frame->Show();
  }

  // Shows the frame and opens path in it; view and trial are those of its page (a fatal
  // failure when the file does not open).
  void ShowAndOpen(const std::string& path, myGLCanvas*& view, shapeC3D*& trial) {
    ShowFrame();
    ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path), 0));
    view = frame->GetSelectedCanvas();
    ASSERT_NE(view, nullptr);
    trial = MyFrame::GetMotion(view);
    ASSERT_NE(trial, nullptr);
  }

  // Lets the shown frame settle and reads its pixels from the screen; `area` is where it lies.
  wxImage GrabFrame() {
    for (int i = 0; i < 50 && !frame->IsShownOnScreen(); ++i) wxYield();
    for (int i = 0; i < 10; ++i) {
      frame->wxFrame::Update();
      wxYield();
      wxMilliSleep(20);
    }
    area = frame->GetScreenRect();
    const wxImage image = GrabScreen(area);
    if (const char* file = std::getenv("VARODYN_SCREENSHOT"))
      image.SaveFile(file, wxBITMAP_TYPE_PNG);
    return image;
  }

  // The walking sample Eb015pi.c3d copied into the scratch folder, so that whatever the program
  // writes beside it stays there; empty when the shared data is missing.
  std::string CopyWalkingSample() const {
    const std::filesystem::path original =
        std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
    if (!std::filesystem::exists(original)) return std::string();
    const std::string path = scratch + "/Eb015pi.c3d";
    std::filesystem::copy_file(original, path);
    return path;
  }

  // The second page of the views book when it is the walk's first plot, selected, of RFT1's
  // three coordinates; null (with the failures noted) otherwise.
  MyPlotC3D* RFT1PositionPage() const {
    wxAuiNotebook* book = frame->GetViewsBook();
    EXPECT_EQ(book->GetPageCount(), 2u);
    if (book->GetPageCount() != 2) return nullptr;
    EXPECT_EQ(book->GetPageText(1), "Eb015pi:Plot 1");
    EXPECT_EQ(book->GetSelection(), 1);
    auto* plot = dynamic_cast<MyPlotC3D*>(book->GetPage(1));
    EXPECT_NE(plot, nullptr);
    if (!plot) return nullptr;
    EXPECT_EQ(plot->GetCurveCount(), 3);
    if (plot->GetCurveCount() != 3) return nullptr;
    EXPECT_EQ(plot->GetCurve(0)->GetLabel(), "RFT1.x");
    EXPECT_EQ(plot->GetCurve(1)->GetLabel(), "RFT1.y");
    EXPECT_EQ(plot->GetCurve(2)->GetLabel(), "RFT1.z");
    return plot;
  }

  // Lets the toolkit run for half a second: pending layouts and paints are done.
  static void Settle() {
    for (int i = 0; i < 25; ++i) {
      wxYield();
      wxMilliSleep(20);
    }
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

  // The share of the slider's groove drawn in the theme's fill colour (blue, left of the thumb)
  // along its middle row, as the screen shows it.
  static double SliderFill(wxSlider* slider) {
    const wxRect rect = slider->GetScreenRect();
    const wxImage row = GrabScreen(wxRect(rect.x, rect.y + rect.height / 2, rect.width, 1));
    int blue = 0;
    for (int x = 0; x < row.GetWidth(); ++x)
      if (row.GetBlue(x, 0) > 150 && row.GetRed(x, 0) < 120) ++blue;
    return double(blue) / row.GetWidth();
  }

  // The view's own context made current, so that the matrices its last drawing left can be read.
  static bool MakeViewCurrent(myGLCanvas* view) {
    return view->IsShownOnScreen() && view->GetContext() && view->GetContext()->SetCurrent(*view);
  }

  // Where the trial's marker lies in the view at its current frame, drawn anew.
  static wxPoint MarkerInView(myGLCanvas* view, shapeC3D* trial, int marker) {
    view->Render();
    trial->UpdatePosition();
    return canvastest::TrialMarkerInWindow(*trial, marker, view->GetClientSize().y);
  }

  // Moves the view, every tenth frame, to the first frame at which the marker is valid for that
  // frame and the following `validAfter` ones and stands alone on screen (12 pixels from every
  // other visible marker), so that a click there picks only it; its position in the view, or
  // (-1, -1) when no frame qualifies.
  static wxPoint ShowMarkerAlone(myGLCanvas* view, shapeC3D* trial, int marker, int validAfter) {
    const wxRect inside(wxPoint(10, 10), view->GetClientSize() - wxSize(20, 20));
    const auto validFrom = [&](int f) {
      if (f + validAfter >= view->GetFrameCount()) return false;
      for (int g = f; g <= f + validAfter; ++g)
        if (!trial->IsMarkerValid(marker, g)) return false;
      return true;
    };
    for (int f = 0; f < view->GetFrameCount(); f += 10) {
      if (!validFrom(f)) continue;
      view->SetFrame(f, true);
      const wxPoint p = MarkerInView(view, trial, marker);
      bool alone = inside.Contains(p);
      for (int m = 0; m < trial->markerCount && alone; ++m)
        if (m != marker && trial->IsMarkerVisible(m) && trial->IsMarkerValid(m, f)) {
          const wxPoint q = canvastest::TrialMarkerInWindow(*trial, m, view->GetClientSize().y);
          alone = std::abs(q.x - p.x) >= 12 || std::abs(q.y - p.y) >= 12;
        }
      if (alone) return p;
    }
    return wxPoint(-1, -1);
  }

  // Clicks the view at the marker's position (in the view) and waits for the marker to be
  // selected; false when it was not.
  static bool ClickMarker(myGLCanvas* view, shapeC3D* trial, int marker, const wxPoint& at) {
    wxYield();
    wxUIActionSimulator sim;
    sim.MouseMove(view->ClientToScreen(at));
    WaitFor([&] { return trial->IsHighlighted(marker + 1); });
    sim.MouseClick();
    return WaitFor([&] { return trial->IsSelected(marker + 1) == 1; });
  }

  // The walk's view drawn and ready, with a closer camera; RFT1, its first marker, picked by a
  // click where it stands alone on screen and stays valid for validAfter more frames.
  void PickRFT1(myGLCanvas* view, shapeC3D* trial, int validAfter) {
    ASSERT_TRUE(
        WaitFor([&] { return view->GetInitializedFlag()->initialised && MakeViewCurrent(view); }));
    ASSERT_EQ(trial->data->FindPoint("RFT1"), 0);
    // Seven tenths of the way towards the walk: the first camera frames the whole walk in the
    // view as laid out, narrower than tall.
    view->GetCamera()->Dolly(0.7);
    const wxPoint at = ShowMarkerAlone(view, trial, 0, validAfter);
    ASSERT_GE(at.x, 0) << "no frame shows RFT1 alone";
    ASSERT_TRUE(ClickMarker(view, trial, 0, at));
  }

  // The colour of the view's background.
  static wxColour BackgroundOf(myGLCanvas* view) {
    const float* background = view->GetBackgroundColour();
    return wxColour(int(background[0] * 255 + 0.5), int(background[1] * 255 + 0.5),
                    int(background[2] * 255 + 0.5));
  }

  // Repaints the plot's area and waits until it has painted.
  bool PaintPlot(MyPlotC3D* plot) {
    int paints = 0;
    const auto count = [&paints](wxPaintEvent& event) {
      ++paints;
      event.Skip();
    };
    wxPlotArea* plotArea = plot->GetPlotArea();
    plotArea->Bind(wxEVT_PAINT, count);
    plotArea->Refresh(false);
    const bool painted = WaitFor([&] { return plot->IsShownOnScreen() && paints > 0; });
    plotArea->Unbind(wxEVT_PAINT, count);
    return painted;
  }

  // On the grabbed frame, a spread of the curve's samples (every 37th, gaps and the area's rim
  // left out): how many were looked at, and at how many the curve's pen colour lies within two
  // pixels of where the plot area maps the sample.
  std::pair<int, int> CurveSamplesOnScreen(MyPlotC3D* plot, wxPlotCurve* curve,
                                           const wxImage& image) {
    wxPlotArea* plotArea = plot->GetPlotArea();
    const wxSize size = plotArea->GetClientSize();
    PlotTimeScale scale;
    if (!PlotTimeScaleOf(*curve, plot->GetDuration(), false, plot->GetZoomX(), size.x, scale))
      return {0, 0};
    const wxColour pen =
        (curve == plot->GetCurrentCurve() ? curve->m_penSelected : curve->m_pen).GetColour();
    const int viewX = plot->GetViewX();
    int checked = 0, found = 0;
    for (int i = curve->GetFirstIndex(); i <= curve->GetLastIndex(); i += 37) {
      if (curve->GetY(i) == 0) continue;  // a gap
      const wxPoint sample(PlotSampleX(i, scale.pps) - viewX,
                           PlotYPixel(*curve, curve->GetY(i), size.y));
      if (!wxRect(size).Deflate(2).Contains(sample)) continue;
      const wxPoint p = plotArea->ClientToScreen(sample) - area.GetTopLeft();
      bool seen = false;
      for (int dy = -2; dy <= 2 && !seen; ++dy)
        for (int dx = -2; dx <= 2 && !seen; ++dx)
          seen = Near(Pixel(image, p + wxPoint(dx, dy)), pen, 40);
      ++checked;
      found += seen;
    }
    return {checked, found};
  }

  // The view drawn anew and grabbed from the screen: the pixel at the marker's projection is not
  // the background.
  void ExpectMarkerOnScreen(myGLCanvas* view, shapeC3D* trial, int marker) {
    ASSERT_TRUE(MakeViewCurrent(view));
    const wxPoint at = MarkerInView(view, trial, marker);
    view->Refresh(false);
    const wxImage image = GrabFrame();
    const wxPoint onScreen = view->ClientToScreen(at) - area.GetTopLeft();
    ASSERT_TRUE(wxRect(image.GetSize()).Contains(onScreen));
    EXPECT_FALSE(Near(Pixel(image, onScreen), BackgroundOf(view), 8))
        << "background at the marker, " << onScreen.x << ", " << onScreen.y;
  }

  // The plot painted and grabbed from the screen: the curve's pen colour within two pixels of
  // where each of a spread of its samples projects (the area's own mapping of samples and
  // values).
  void ExpectCurveOnScreen(MyPlotC3D* plot, wxPlotCurve* curve) {
    ASSERT_TRUE(PaintPlot(plot));
    const auto [checked, found] = CurveSamplesOnScreen(plot, curve, GrabFrame());
    ASSERT_GT(checked, 5);
    EXPECT_EQ(found, checked);
  }

  wxRect area;
};

}  // namespace apptest
