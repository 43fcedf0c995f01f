// Dense curves painted over by later ones: the rule of what a later polyline certainly covers
// and what an earlier piece can reach, and pages of many channels drawn with those pieces left
// out and with everything drawn, which must give the same pixels.
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cmath>
#include <cstring>

#include "PlotTestSupport.h"
#include "plot/PlotOverdraw.h"
#include "plot/PlotSettings.h"

namespace {

TEST(PlotOverdraw, VerticalStrokesCoverTheirColumnsAndPiecesNeedEveryPixelCovered) {
  PlotOverdraw later(0, 20);
  // Width 1: column 5, rows 10..30. Width 2 widens by a column to the left and a row above.
  later.AddStrokes({{5, 10}, {5, 30}, {6, 12}, {6, 28}, {7, 20}}, 5, 1);
  const wxPoint inside[] = {{5, 12}, {5, 28}, {6, 12}, {6, 28}};
  EXPECT_TRUE(later.Hides(inside, 4, 1));
  const wxPoint above[] = {{5, 11}, {6, 20}};  // row 11 of column 6 is not covered
  EXPECT_FALSE(later.Hides(above, 2, 1));
  const wxPoint beside[] = {{6, 12}, {7, 20}};  // column 7 has a single point, no stroke
  EXPECT_FALSE(later.Hides(beside, 2, 1));
  EXPECT_FALSE(later.Hides(inside, 4, 2));  // a 2-pixel pen reaches column 4 and row 11

  PlotOverdraw wide(0, 20);
  wide.AddStrokes({{5, 10}, {5, 30}}, 2, 2);
  const wxPoint left[] = {{4, 9}, {4, 30}};
  EXPECT_TRUE(wide.Hides(left, 2, 1));
  const wxPoint below[] = {{4, 31}, {5, 20}};
  EXPECT_FALSE(wide.Hides(below, 2, 1));
  // Outside the pass's columns nothing is covered; a pen of another width covers nothing.
  const wxPoint outside[] = {{21, 5}, {21, 6}};
  EXPECT_FALSE(wide.Hides(outside, 2, 1));
  PlotOverdraw none(0, 20);
  none.AddStrokes({{5, 10}, {5, 30}}, 2, 3);
  const wxPoint dot[] = {{5, 20}, {5, 21}};
  EXPECT_FALSE(none.Hides(dot, 2, 1));
}

TEST(PlotOverdraw, AColumnKeepsOneUnbrokenRunOfItsStrokes) {
  PlotOverdraw later(0, 10);
  // Two strokes with a gap: only the longer counts; a third bridging them joins all three.
  later.AddStrokes({{3, 0}, {3, 4}}, 2, 1);
  later.AddStrokes({{3, 10}, {3, 20}}, 2, 1);
  const wxPoint upper[] = {{3, 1}, {3, 3}}, lower[] = {{3, 11}, {3, 19}};
  EXPECT_FALSE(later.Hides(upper, 2, 1));
  EXPECT_TRUE(later.Hides(lower, 2, 1));
  later.AddStrokes({{3, 5}, {3, 9}}, 2, 1);
  const wxPoint across[] = {{3, 10}, {3, 20}, {3, 10}, {3, 5}};
  EXPECT_TRUE(later.Hides(across, 4, 1));
}

TEST(PlotOverdraw, PiecesAreThoseTheToolkitGets) {
  // 70 points go out as 0..31, 31..62 and 62..69.
  std::vector<wxPoint> points;
  for (int i = 0; i < 70; ++i) points.emplace_back(i / 2, i % 2 ? 40 : 20);
  PlotOverdraw later(0, 40);
  std::vector<wxPoint> cover;
  for (int x = 15; x <= 40; ++x) {
    cover.emplace_back(x, 0);
    cover.emplace_back(x, 100);
  }
  later.AddStrokes(cover, cover.size(), 1);
  EXPECT_EQ(later.HiddenPieces(points, points.size(), 1), (std::vector<char>{0, 1, 1}));
  EXPECT_EQ(later.HiddenPieces(points, 1, 1), std::vector<char>());
}

// Channels of a multi-plot: what the page draws with the pieces left out must be what it draws
// with every piece sent.
enum class Shape { Noise, Spikes, Flat, Gaps, Sine, Steps, Band };

std::vector<double> Channel(Shape shape, int n, int seed) {
  std::vector<double> y(n);
  unsigned state = 12345u + 977u * seed;
  auto random = [&] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1u << 24);
  };
  for (int i = 0; i < n; ++i) {
    switch (shape) {
      case Shape::Noise: y[i] = 5 + 4 * (random() - 0.5) + std::sin(i * 0.0005 * seed); break;
      case Shape::Spikes: y[i] = random() < 0.002 ? 1 + 8 * random() : 5 + 0.1 * random(); break;
      case Shape::Flat: y[i] = 2 + seed % 5; break;
      case Shape::Gaps: y[i] = (i / 700) % 3 == 1 ? 0 : 5 + 4 * std::sin(i * 0.01 + seed); break;
      case Shape::Sine: y[i] = 5 + 4.5 * std::sin(i * 0.0003 * (seed + 1) + 0.37 * i); break;
      case Shape::Steps: y[i] = (i / (400 + 30 * seed)) % 2 ? 8.5 : 1.5; break;
      case Shape::Band: y[i] = 5 + 4.8 * std::sin(0.37 * i + seed); break;  // fills each column
    }
  }
  return y;
}

class PlotOverdrawPage : public PlotFixture {
 protected:
  void SetUp() override {
    Make(false, wxHSCROLL | wxPLOT_X_AXIS | wxPLOT_Y_AXIS, wxSize(662, 300));
    plot->SetDuration(10);
  }
  void TearDown() override {
    wxPlotArea::LeaveOutOverdrawn = true;
    wxPlotWindow::FastPolyDraw = true;
    PlotFixture::TearDown();
  }
  void AddChannel(Shape shape, int n, int seed, bool zeroIsGap = false) {
    TestCurve* c = Add(Channel(shape, n, seed), 0, 10);
    c->SetTimeStep(10.0 / n);
    c->m_zeroIsGap = zeroIsGap;
    const unsigned char v = static_cast<unsigned char>(40 * (seed % 6));
    c->m_pen = wxPen(wxColour(v, 255 - v, (v * 7) % 256));
    c->m_penSelected = wxPen(wxColour(255 - v, v, 90));
  }
  // The whole window (DrawAll) or the area as one update rectangle (DrawColumns).
  wxImage Picture(bool columns, bool leaveOut) {
    wxPlotArea::LeaveOutOverdrawn = leaveOut;
    const wxSize size = columns ? plot->GetPlotArea()->GetClientSize() : plot->GetClientSize();
    wxBitmap bitmap(size);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      if (columns) {
        dc.SetDeviceOrigin(-plot->GetViewX(), 0);
        plot->GetPlotArea()->DrawColumns(dc, plot->GetViewX(), size.x);
      } else {
        plot->DrawAll(dc, true);
      }
    }
    leftOut = plot->GetPlotArea()->GetPiecesLeftOut();
    return bitmap.ConvertToImage();
  }
  // Both drawings of both kinds; the number of pieces left out by the whole-window drawing.
  int ExpectSamePictures(const char* what) {
    int leftOutAll = 0;
    for (bool columns : {false, true}) {
      const wxImage sent = Picture(columns, false);
      EXPECT_EQ(leftOut, 0) << what;
      const wxImage shortened = Picture(columns, true);
      if (!columns) leftOutAll = leftOut;
      const size_t bytes = size_t(sent.GetWidth()) * sent.GetHeight() * 3;
      EXPECT_EQ(shortened.GetSize(), sent.GetSize()) << what;
      size_t differ = 0;
      for (size_t i = 0; i < bytes; ++i) differ += sent.GetData()[i] != shortened.GetData()[i];
      EXPECT_EQ(differ, 0u) << what << (columns ? ", columns" : ", whole window");
    }
    return leftOutAll;
  }
  int leftOut = 0;
};

TEST_F(PlotOverdrawPage, ManyChannelsGiveTheSamePixelsWithHiddenPiecesLeftOut) {
  const struct {
    const char* what;
    std::vector<Shape> shapes;
    bool overlapping;  // the later channels fill the band: pieces must be left out
  } pages[] = {
      {"noise", {Shape::Noise, Shape::Noise, Shape::Noise, Shape::Noise, Shape::Band}, true},
      {"sine bands", {Shape::Sine, Shape::Sine, Shape::Sine, Shape::Band}, true},
      {"spikes over noise", {Shape::Spikes, Shape::Noise, Shape::Spikes, Shape::Band}, true},
      {"flat and steps", {Shape::Flat, Shape::Steps, Shape::Flat, Shape::Steps, Shape::Noise}, false},
      {"mixed", {Shape::Steps, Shape::Spikes, Shape::Flat, Shape::Sine, Shape::Noise, Shape::Band},
       true},
  };
  for (const auto& page : pages) {
    Destroy();
    SetUp();
    int seed = 1;
    for (Shape shape : page.shapes) AddChannel(shape, 30000, seed++);
    // The current curve (2 pixels wide, drawn last) first, then in the middle.
    const int leftOut = ExpectSamePictures(page.what);
    if (page.overlapping) {
      EXPECT_GT(leftOut, 0) << page.what;
    }
    plot->SetCurrentCurve(plot->GetCurve(2));
    ExpectSamePictures(page.what);
  }
}

TEST_F(PlotOverdrawPage, ZoomedScrolledGappyAndSparseChannelsToo) {
  wxPlotWindow::FastPolyDraw = true;  // gaps are then decimated with the rest
  AddChannel(Shape::Gaps, 40000, 1, true);
  AddChannel(Shape::Noise, 40000, 2);
  AddChannel(Shape::Gaps, 40000, 3, true);
  AddChannel(Shape::Sine, 40000, 4);
  AddChannel(Shape::Noise, 3000, 5);  // 5 samples a column: drawn sample by sample
  AddChannel(Shape::Band, 40000, 6);
  for (double zoom : {1.0, 2.0, 7.0, 20.0}) {
    plot->SetZoomX(zoom);
    for (int units : {0, 7, 40}) {
      plot->Scroll(units, 0);
      const wxString what = wxString::Format("zoom %g, scrolled %d", zoom, units);
      const int leftOut = ExpectSamePictures(what.c_str());
      // At zoom 20 the channels have fewer than 6 samples a column: none is decimated.
      if (zoom == 20) {
        EXPECT_EQ(leftOut, 0) << what;
      } else if (zoom == 1) {
        EXPECT_GT(leftOut, 0) << what;
      }
    }
  }
  // The class-wide switch off: curves with zero-is-gap drawn sample by sample among the others.
  wxPlotWindow::FastPolyDraw = false;
  plot->SetZoomX(1);
  ExpectSamePictures("fast draw off");
}

TEST_F(PlotOverdrawPage, AChannelAPixelOutsideALaterBandIsDrawn) {
  // The later channel alternates between 2 and 8: as the current curve (2 pixels wide) a band of
  // exactly rows Y(8) - 1 .. Y(2) in every column. A flat channel on its top row is painted
  // over; one a row above it is not.
  const int h = plot->GetPlotArea()->GetClientSize().y;
  auto row = [&](double v) { return PlotYPixel(v, 0, 10, h, 0); };
  double above = 8;
  while (row(above) >= row(8) - 1) above += 0.01;
  for (double flat : {8.0, above}) {
    Destroy();
    SetUp();
    Add(std::vector<double>(30000, flat), 0, 10)->SetTimeStep(10.0 / 30000);
    std::vector<double> band(30000);
    for (size_t i = 0; i < band.size(); ++i) band[i] = i % 2 ? 2 : 8;
    Add(band, 0, 10)->SetTimeStep(10.0 / 30000);
    plot->GetCurve(0)->m_pen = wxPen(wxColour(255, 0, 0));
    plot->GetCurve(1)->m_pen = wxPen(wxColour(0, 0, 255));
    plot->GetCurve(1)->m_penSelected = wxPen(wxColour(0, 0, 255));
    plot->SetCurrentCurve(plot->GetCurve(1));
    const int leftOut = ExpectSamePictures(flat == 8 ? "on the band" : "above the band");
    if (flat == 8) {
      EXPECT_GT(leftOut, 0);
    } else {
      EXPECT_EQ(leftOut, 0);
    }
  }
}

TEST_F(PlotOverdrawPage, NothingIsLeftOutWhereTheDrawingBlendsOrPlays) {
  for (int seed = 1; seed <= 3; ++seed) AddChannel(Shape::Noise, 30000, seed);
  AddChannel(Shape::Band, 30000, 4);
  Picture(false, true);
  ASSERT_GT(leftOut, 0);
  // A later curve of a translucent colour covers nothing for certain.
  for (int i = 1; i < plot->GetCurveCount(); ++i)
    plot->GetCurve(i)->m_pen = wxPen(wxColour(10, 10, 10, 128));
  plot->GetCurve(0)->m_penSelected = wxPen(wxColour(10, 10, 10, 128));
  Picture(false, true);
  EXPECT_EQ(leftOut, 0);
}

}  // namespace
