// What the plot draws, read back from the pixels of a memory bitmap: curves in their colours
// and widths, the invalid parts, cursor, selection, events, grids, strips and gaps.
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PlotTestSupport.h"
#include "plot/PlotGeometry.h"
#include "plot/ShortenedText.h"
#include "plot/PlotSettings.h"
#include "plot/wxPlotAxisAreas.h"

namespace {

// Lines are antialiased: a pixel counts as a colour within 40 per channel.
bool Near(const wxColour& a, const wxColour& b) {
  return std::abs(a.Red() - b.Red()) <= 40 && std::abs(a.Green() - b.Green()) <= 40 &&
         std::abs(a.Blue() - b.Blue()) <= 40;
}
#define EXPECT_NEAR_COLOUR(a, b) EXPECT_PRED2(Near, a, b)

const wxColour kBackground(255, 255, 200), kAxis(0, 120, 0), kInvalid(196, 196, 196);
const wxColour kRed(255, 0, 0), kBlue(0, 0, 255), kPurple(128, 0, 128);

// A plot whose area is exactly 1000 x 338 pixels inside its border: 10 s of 100 Hz samples at
// zoom 1 put sample i at column i.
class PlotDraw : public PlotFixture {
 protected:
  void SetUp() override {
    saved = PlotClassColours();
    Make(false, wxHSCROLL | wxPLOT_X_AXIS | wxPLOT_Y_AXIS, wxSize(1062, 400));
    ASSERT_EQ(plot->GetPlotArea()->GetClientSize(), wxSize(1000, 338));
    plot->SetDuration(10);
    plot->SetAxisColour(kAxis);
  }
  void TearDown() override {
    wxPlotWindow::ShowGridX = wxPlotWindow::ShowGridY = false;
    wxPlotWindow::FastPolyDraw = true;
    wxPlotWindow::CursorLocked = false;
    PlotClassColours() = saved;
    PlotFixture::TearDown();
  }
  // A 100 Hz curve of n samples at a constant value.
  TestCurve* Flat(int n, double value, const wxColour& pen, const wxColour& selected,
                  double start = 0, double end = 10) {
    TestCurve* c = Add(std::vector<double>(n, value), start, end);
    c->SetTimeStep(0.01);
    c->m_pen = wxPen(pen);
    c->m_penSelected = wxPen(selected);
    return c;
  }
  int Y(double v, double start = 0, double end = 10) { return PlotYPixel(v, start, end, 338, 0); }

  // The whole window as DrawAll paints it; pixels are read in area coordinates.
  void Render() {
    wxBitmap bitmap(plot->GetClientSize());
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      plot->DrawAll(dc, true);
    }
    image = bitmap.ConvertToImage();
    wxPlotArea* area = plot->GetPlotArea();
    origin = area->GetPosition() + (area->GetSize() - area->GetClientSize()) / 2;
  }
  // The area alone, painted as one update rectangle over its visible columns.
  void RenderColumns() {
    wxBitmap bitmap(1000, 338);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(wxBrush(kBackground));
      dc.Clear();
      dc.SetDeviceOrigin(-plot->GetViewX(), 0);
      plot->GetPlotArea()->DrawColumns(dc, plot->GetViewX(), 1000);
    }
    image = bitmap.ConvertToImage();
    origin = wxPoint(0, 0);
  }
  wxColour At(int x, int y) {
    const int ix = origin.x + x, iy = origin.y + y;
    return wxColour(image.GetRed(ix, iy), image.GetGreen(ix, iy), image.GetBlue(ix, iy));
  }
  // How many pixels of a colour lie on a column (x fixed, rows y0..y1) or a row.
  int CountColumn(int x, int y0, int y1, const wxColour& colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += Near(At(x, y), colour);
    return n;
  }
  int CountRow(int y, int x0, int x1, const wxColour& colour) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += Near(At(x, y), colour);
    return n;
  }
  // Whether a colour is found within two pixels of (x, y): slanted lines are antialiased.
  bool Around(int x, int y, const wxColour& colour) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (Near(At(x + dx, y + dy), colour)) return true;
    return false;
  }
  // Dark pixels (text) in a box of the area.
  int CountDark(int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = std::max(x0, 0); x <= x1; ++x) {
        const wxColour c = At(x, y);
        n += c.Red() < 100 && c.Green() < 100 && c.Blue() < 100;
      }
    return n;
  }

  PlotColours saved;
  wxImage image;
  wxPoint origin;
};

TEST_F(PlotDraw, CurvesInTheirPenColoursTheCurrentOneWiderAndLast) {
  TestCurve* current = Flat(1000, 5, kPurple, kBlue);
  TestCurve* other = Flat(1000, 5, kRed, kPurple);
  Flat(1000, 2, kRed, kPurple);
  RenderColumns();
  // The current curve is drawn last with its selected pen, 2 pixels wide.
  EXPECT_NEAR_COLOUR(At(500, Y(5)), kBlue);
  EXPECT_NEAR_COLOUR(At(500, Y(5) - 1), kBlue);
  EXPECT_FALSE(Near(At(500, Y(5) + 1), kBlue));
  // Another curve: its plain pen, one pixel wide.
  EXPECT_NEAR_COLOUR(At(500, Y(2)), kRed);
  EXPECT_FALSE(Near(At(500, Y(2) - 1), kRed));
  EXPECT_FALSE(Near(At(500, Y(2) + 1), kRed));
  // The zero line of the current curve, light grey.
  EXPECT_NEAR_COLOUR(At(500, Y(0)), wxColour(192, 192, 192));

  // The copy of the whole window draws in list order and has no zero line.
  Render();
  EXPECT_NEAR_COLOUR(At(500, Y(5)), kRed);
  EXPECT_NEAR_COLOUR(At(500, Y(5) - 1), kBlue);
  EXPECT_NEAR_COLOUR(At(500, Y(0)), kBackground);
  (void)current;
  (void)other;
}

TEST_F(PlotDraw, SamplesBeforeTheFirstVisibleIndexAreDottedAndHaveNoCursor) {
  TestCurve* c = Flat(1000, 5, kRed, kBlue);
  c->m_firstIndex = 100;
  plot->SetCursorTime(0.5);  // sample 50
  Render();
  const int y = Y(5);
  EXPECT_GT(CountRow(y, 10, 90, kInvalid), 60);
  EXPECT_EQ(CountRow(y, 10, 90, kBlue), 0);
  EXPECT_EQ(CountRow(y, 110, 990, kBlue), 881);
  EXPECT_EQ(CountColumn(50, 0, 337, kAxis), 0);  // no cursor before the curve proper
  EXPECT_EQ(plot->GetCursorPixel(), 50);

  plot->SetCursorTime(6);
  Render();
  EXPECT_EQ(CountColumn(600, 0, 337, kAxis), 338);
  EXPECT_EQ(CountColumn(599, 0, 337, kAxis), 338);
  EXPECT_EQ(plot->GetCursorPixel(), 600);

  // Percent display draws every sample as the curve proper, across the whole width.
  plot->SetTimeDisplay(kPlotTimePercent);
  c->m_length = 500;
  Render();
  EXPECT_EQ(CountRow(y, 10, 90, kInvalid), 0);
  EXPECT_GE(CountRow(y, 0, 998, kBlue), 998);  // sample 499 at 499 x 1000 / 500

  // Longer segments show the dots: at zoom 10 the first ten samples span the visible width.
  plot->SetTimeDisplay(kPlotTimeSeconds);
  c->m_length = 1000;
  plot->SetZoomX(10);
  Render();
  const int dots = CountRow(y, 0, 980, kInvalid);
  EXPECT_GT(dots, 200);
  EXPECT_LT(dots, 800);
}

TEST_F(PlotDraw, SelectionLinesOnlyForPositiveTimes) {
  Flat(1000, 9, kRed, kPurple);
  plot->SetSelectionStart(0.5);
  plot->SetSelectionEnd(2);
  Render();
  // 0.5 s of 10 s across 1000 pixels: x = 50, a 2-pixel dashed line.
  EXPECT_GT(CountColumn(50, 0, 337, kBlue), 100);
  EXPECT_GT(CountColumn(49, 0, 337, kBlue), 100);
  EXPECT_EQ(CountColumn(51, 0, 337, kBlue), 0);
  EXPECT_GT(CountColumn(200, 0, 337, kBlue), 100);

  plot->SetSelectionStart(0);
  Render();
  EXPECT_EQ(CountColumn(0, 0, 337, kBlue) + CountColumn(1, 0, 337, kBlue), 0);
  EXPECT_EQ(CountColumn(50, 0, 337, kBlue), 0);
}

TEST_F(PlotDraw, EventMarksInTheirSideColoursWithStaggeredLabels) {
  Flat(1000, 0.5, kPurple, kPurple);
  plot->SetEventTimeStep(0.01);
  plot->AddEventMark("Foot Strike", 300, "Left");
  plot->AddEventMark("Foot Off", 500, "Right Foot");
  plot->AddEventMark("Event", 700, "General");
  plot->AddEventMark("Early", -5, "Left");  // before time 0: not drawn
  Render();
  const int rows[] = {100, 200, 250};
  auto seen = [&](int x, const wxColour& colour) {
    int n = 0;
    for (int y = 60; y < 300; ++y) n += Near(At(x, y), colour);
    return n;
  };
  EXPECT_GT(seen(300, wxColour(255, 0, 0)), 60);
  EXPECT_GT(seen(500, wxColour(0, 255, 0)), 60);
  EXPECT_GT(seen(700, wxColour(0, 0, 255)), 60);
  (void)rows;
  // Even marks are labelled at y 20, odd ones at y 40, centred on the mark.
  EXPECT_GT(CountDark(250, 350, 20, 34), 20);
  EXPECT_EQ(CountDark(250, 350, 40, 56), 0);
  EXPECT_EQ(CountDark(450, 550, 20, 34), 0);
  EXPECT_GT(CountDark(450, 550, 40, 56), 20);
  EXPECT_GT(CountDark(650, 750, 20, 34), 10);

  wxPlotWindow::DrawEventLabels = false;
  Render();
  wxPlotWindow::DrawEventLabels = true;
  EXPECT_EQ(CountDark(250, 350, 20, 34), 0);
  EXPECT_GT(seen(300, wxColour(255, 0, 0)), 60);
  wxPlotWindow::DrawEventTimes = false;
  Render();
  wxPlotWindow::DrawEventTimes = true;
  EXPECT_EQ(seen(300, wxColour(255, 0, 0)), 0);
}

// Marks close together in a row, as in a plot at 1024 x 768: the labels stay apart, the first
// one shortened before the next line of its row, the next one written after it.
TEST_F(PlotDraw, LabelsOfMarksCloseTogetherStayApart) {
  Flat(1000, 0.5, kPurple, kPurple);
  plot->SetEventTimeStep(0.01);
  plot->AddEventMark("LeftFootStrike", 300, "Left");
  plot->AddEventMark("RightFootOff", 900, "Right");
  plot->AddEventMark("RightFootStrike", 340, "Right");
  Render();
  int run = 0, longest = 0;
  for (int x = 301; x < 340; ++x) {
    run = CountDark(x, x, 20, 34) == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_GE(longest, 3) << "no free columns between the labels of the first row";
  EXPECT_GT(CountDark(250, 300, 20, 34), 20);
  EXPECT_GT(CountDark(340, 420, 20, 34), 20);
  EXPECT_GT(CountDark(850, 950, 40, 56), 20);
}

TEST_F(PlotDraw, GridsOfTheCurrentCurve) {
  Flat(1000, 0.5, kPurple, kPurple);
  wxPlotWindow::ShowGridX = true;
  wxPlotWindow::ShowGridY = true;
  Render();
  // A span of 10 ticks every 2.5 (10 halved twice): the row of 5 carries a dotted line.
  EXPECT_GT(CountRow(Y(5), 0, 999, kAxis), 200);
  EXPECT_EQ(CountRow(Y(5.5), 0, 999, kAxis), 0);
  // Times 0..10 s tick every 2.5 s, at column ceil(v / 10 x 1000) - 1, inside 4..975.
  EXPECT_GT(CountColumn(249, 0, 337, kAxis), 60);
  EXPECT_GT(CountColumn(749, 0, 337, kAxis), 60);
  EXPECT_EQ(CountColumn(150, 0, 337, kAxis), 0);
  EXPECT_EQ(CountColumn(999, 0, 337, kAxis), 0);
}

TEST_F(PlotDraw, StripsFollowTheCurrentCurve) {
  Render();
  wxPlotYAxisArea* yStrip = plot->GetYAxisArea();
  wxPlotXAxisArea* xStrip = plot->GetXAxisArea();
  auto colourAt = [&](wxWindow* strip, int x, int y) {
    const wxPoint p = strip->GetPosition() + wxPoint(x, y);
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
  };
  EXPECT_EQ(colourAt(yStrip, 30, 100), *wxWHITE);  // not painted at all
  EXPECT_EQ(colourAt(xStrip, 500, 30), kBackground);
  EXPECT_NEAR_COLOUR(At(500, 100), kBackground);  // a plot without curves: background only

  Flat(1000, 5, kPurple, kPurple);
  Render();
  EXPECT_EQ(colourAt(yStrip, 30, 100), kBackground);
  // Ticks: the y strip's at the value rows, the x strip's under each second.
  const wxSize ySize = yStrip->GetClientSize(), xSize = xStrip->GetClientSize();
  EXPECT_NEAR_COLOUR(colourAt(yStrip, ySize.x - 3, PlotYPixel(5, 0, 10, ySize.y, 0)), kAxis);
  const int tick = static_cast<int>(std::ceil(2.5 / 10 * xSize.x)) - 1;  // 2.5 s
  EXPECT_NEAR_COLOUR(colourAt(xStrip, tick, 4), kAxis);
  EXPECT_NEAR_COLOUR(colourAt(xStrip, tick - 50, 4), kBackground);
}

// A name shortened at its start keeps its end after the ellipsis: at least three letters, the
// blanks at the cut dropped, nothing when three do not fit. Widths of 10 pixels a letter.
TEST(ShortenedTextEnd, KeepsTheLongestEndThatFits) {
  const auto width = [](const wxString& text) { return 10 * static_cast<int>(text.length()); };
  const wxString e = wxString::FromUTF8("\xE2\x80\xA6");
  const struct {
    const char* text;
    int room;
    wxString shown;
  } cases[] = {{"Eb015pi:RFT2.x", 80, e + ":RFT2.x"},
               {"Eb015pi:RFT2.x", 140, e + "b015pi:RFT2.x"},
               {"Eb015pi:RFT2.x", 40, e + "2.x"},
               {"Eb015pi:RFT2.x", 39, ""},
               {"trial one:RFT2.x", 70, e + "RFT2.x"},  // the blank at the cut dropped
               {"abc", 100, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.room));
    EXPECT_EQ(ShortenedTextEnd(c.text, c.room, width), c.shown);
  }
}

// The current curve's name at the top of the y strip: one wider than the strip shows its end
// after the ellipsis, as the same strip shows that end named alone (found here letter by letter
// from the end). A long trial name used to push the marker and
// component past the strip's edge.
TEST_F(PlotDraw, TheYStripsNameKeepsItsEnd) {
  TestCurve* c = Flat(1000, 5, kPurple, kPurple);
  wxPlotYAxisArea* strip = plot->GetYAxisArea();
  const int w = strip->GetClientSize().x;
  const auto labelRow = [&] {
    Render();
    std::vector<unsigned char> pixels;
    const wxPoint at = strip->GetPosition();
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(image.GetRed(at.x + x, at.y + y));
    return pixels;
  };
  const wxString name = "a_long_trial_name_of_a_lab:RFT2.x";
  wxBitmap measure(10, 10);
  wxMemoryDC dc(measure);
  dc.SetFont(strip->GetFont());
  const wxString e = wxString::FromUTF8("\xE2\x80\xA6");
  ASSERT_GT(dc.GetTextExtent(name).x, w);
  size_t kept = 3;
  while (dc.GetTextExtent(e + name.Right(kept + 1)).x <= w) ++kept;
  c->m_label = name;
  const std::vector<unsigned char> shown = labelRow();
  c->m_label = e + name.Right(kept);
  EXPECT_TRUE(shown == labelRow()) << "the name does not show as " << c->m_label;
}

TEST_F(PlotDraw, UndecimatedGapCurveStopsAtZeros) {
  wxPlotWindow::FastPolyDraw = false;
  std::vector<double> y(1000, 5);
  for (int i = 400; i < 410; ++i) y[i] = 0;
  TestCurve* c = Add(y, 0, 10);
  c->SetTimeStep(0.01);
  c->m_zeroIsGap = true;
  c->m_penSelected = wxPen(kPurple);
  Render();
  EXPECT_NEAR_COLOUR(At(395, Y(5)), kPurple);
  EXPECT_NEAR_COLOUR(At(420, Y(5)), kPurple);
  for (int x = 400; x <= 409; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(CountColumn(x, 0, 337, kPurple), 0);
  }
}

TEST_F(PlotDraw, DecimatedCurveKeepsItsExtremes) {
  // 6000 samples in 1000 columns: groups of 6, each drawn from its largest to its smallest.
  std::vector<double> y(6000, 5);
  y[3001] = 9.5;  // one-sample spikes inside a group
  y[4502] = 0.5;
  TestCurve* c = Add(y, 0, 10);
  c->SetTimeStep(10.0 / 6000);
  c->m_penSelected = wxPen(kPurple);
  Render();
  EXPECT_TRUE(Around(500, Y(9.5), kPurple));
  EXPECT_TRUE(Around(750, Y(0.5), kPurple));
  EXPECT_FALSE(Around(400, Y(9.5), kPurple));
  EXPECT_NEAR_COLOUR(At(200, Y(5)), kPurple);
}

TEST_F(PlotDraw, TheViewJumpsAPageWhenThePlayingCursorLeavesOnTheRight) {
  Flat(1000, 5, kPurple, kPurple);
  plot->SetZoomX(4);       // 4000 pixels: sample i at column 4 i
  plot->SetCursorTime(6);  // column 2400
  Render();
  EXPECT_EQ(plot->GetViewX(), 0);  // neither playing nor locked: the view stays
  plot->SetPlaying(true);
  Render();
  EXPECT_EQ(plot->GetViewX(), 2400);  // the cursor at the left edge
  plot->SetCursorTime(1);  // column 400, left of the view: scrolled to (400 - w) / 30, at least 0
  Render();
  EXPECT_EQ(plot->GetViewX(), 0);
  plot->SetPlaying(false);
  wxPlotWindow::CursorLocked = true;
  plot->SetCursorTime(3);  // 1200
  RenderColumns();
  EXPECT_EQ(plot->GetViewX(), 1200);
}

TEST_F(PlotDraw, CurvesWithoutAUsableScaleAreNeitherDrawnNorHit) {
  TestCurve* c = Flat(1000, 5, kPurple, kPurple);
  plot->SetDuration(0);
  Render();
  EXPECT_EQ(CountRow(Y(5), 0, 999, kPurple), 0);
  plot->SetDuration(10);
  c->m_endY = c->m_startY;
  Render();
  EXPECT_EQ(CountRow(Y(5), 0, 999, kPurple), 0);
  c->m_endY = 10;
  c->m_y[500] = NAN;
  c->m_y[501] = 1e300;
  Render();  // wild samples are clamped, not converted blindly
  EXPECT_NEAR_COLOUR(At(200, Y(5)), kPurple);
}

TEST_F(PlotDraw, ALongCurveIsDrawnFarAlongAtDeepZoom) {
  // Three million samples at one pixel each: the view and the sample indexes run past a
  // million.
  TestCurve* c = Flat(3000000, 5, kPurple, kPurple);
  plot->SetDuration(30000);
  plot->SetZoomX(3000);
  plot->Scroll(2500000 / 30, 0);
  ASSERT_EQ(plot->GetViewX(), 2500000 / 30 * 30);
  c->m_y[plot->GetViewX() + 500] = 8;
  RenderColumns();
  EXPECT_NEAR_COLOUR(At(100, Y(5)), kPurple);
  EXPECT_NEAR_COLOUR(At(500, Y(8)), kPurple);
}

TEST_F(PlotDraw, XYCurveAgainstItsXSamplesWithACursorCross) {
  // Eleven points on the diagonal of 0..10 x 0..10: X value u at column 1000 - int((10 - u) /
  // 10 x 1000) + 1.
  std::vector<double> v(11);
  for (int i = 0; i < 11; ++i) v[i] = i;
  TestCurve* c = Add(v, 0, 10);
  c->SetX(v);
  c->m_endX = 10;
  c->m_penSelected = wxPen(kPurple);
  plot->SetCursorTime(5);  // sample 5 at time step 1
  Render();
  EXPECT_EQ(PlotXYPixel(5, 0, 10, 1000, 0), 501);
  EXPECT_TRUE(Around(501 - 30, Y(5) + 10, kPurple));  // on the line, left of the cross
  EXPECT_NEAR_COLOUR(At(501 - 10, Y(5)), kAxis);      // the cross: 16 pixels each way
  EXPECT_NEAR_COLOUR(At(501, Y(5) + 10), kAxis);
  EXPECT_FALSE(Near(At(501 - 10, Y(5) + 30), kPurple));

  // A missing sample (zero-is-gap, X of 0) breaks the line on both sides of it.
  c->m_zeroIsGap = true;
  c->m_x[7] = 0;
  plot->SetCursorTime(7);  // the cursor point is missing: no cross
  Render();
  const int x65 = PlotXYPixel(6.5, 0, 10, 1000, 0), y65 = Y(6.5);
  EXPECT_FALSE(Around(x65, y65, kPurple));
  EXPECT_TRUE(Around(PlotXYPixel(8.5, 0, 10, 1000, 0), Y(8.5), kPurple));
  EXPECT_FALSE(Near(At(PlotXYPixel(7, 0, 10, 1000, 0) - 10, Y(7)), kAxis));
}

// The paint handlers of the area and both strips, through the toolkit on a shown window.
TEST_F(PlotDraw, PaintsWhenShown) {
  TestCurve* c = Flat(1000, 5, kPurple, kBlue);
  c->m_firstIndex = 100;
  plot->SetSelectionStart(1);
  plot->AddEventMark("Foot Strike", 3, "Left");
  plot->SetTitle("Knee");
  plot->SetCursorTime(4);
  frame->Show();
  plot->Refresh();
  plot->Update();
  for (int i = 0; i < 5; ++i) wxYield();
  plot->ScrollWindow(0, 0);
  frame->Hide();
  // The painting placed the cursor: 4 s of 10 across the area (about 1000 pixels).
  EXPECT_NEAR(plot->GetCursorPixel(), 400, 20);
}

// One look at the whole picture: written to the build folder for a person to view.
TEST_F(PlotDraw, Screenshot) {
  std::vector<double> y(1000);
  for (int i = 0; i < 1000; ++i) y[i] = 5 + 4 * std::sin(i / 50.0);
  TestCurve* c = Add(y, 0, 10, "sine");
  c->SetTimeStep(0.01);
  c->m_firstIndex = 100;
  c->m_lastIndex = 900;
  c->m_penSelected = wxPen(kBlue);
  TestCurve* other = Flat(1000, 2, kRed, kRed);
  other->m_label = "flat";
  plot->SetEventTimeStep(0.01);
  plot->AddEventMark("Foot Strike", 300, "Left");
  plot->AddEventMark("Foot Off", 450, "Right");
  plot->SetSelectionStart(0.5);
  plot->SetSelectionEnd(2.0);
  plot->SetCursorTime(6);
  wxPlotWindow::ShowGridX = wxPlotWindow::ShowGridY = true;
  Render();
  wxImage::AddHandler(new wxPNGHandler);
  EXPECT_TRUE(image.SaveFile("plot_screenshot.png", wxBITMAP_TYPE_PNG));
}

}  // namespace
