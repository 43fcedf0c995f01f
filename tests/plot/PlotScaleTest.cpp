// Scaling and zooming of the plot window: common scales, value zoom around the middle of the
// area, horizontal zoom with its scroll position, the shared zoom command.
#include <cmath>

#include "PlotTestSupport.h"

namespace {

// Restores the class-wide switches that a test changes.
class PlotScale : public PlotFixture {
 protected:
  void TearDown() override {
    wxPlotWindow::SameZoomX = false;
    wxPlotWindow::SameZoomY = false;
    wxPlotWindow::SharedZoomX = 0;
    PlotFixture::TearDown();
  }
  int AreaHeight() { return plot->GetPlotArea()->GetClientSize().y; }
  // The value drawn at the middle row of the area, by the mapping
  // y = (endY - v) / (endY - startY) x h - offset, solved for v.
  double MiddleValue(const wxPlotCurve* c) {
    const double h = AreaHeight();
    return c->m_endY - (h / 2 + c->m_offsetY) / h * (c->m_endY - c->m_startY);
  }
};

TEST_F(PlotScale, SameScaleGivesEveryCurveTheLargestSpanAroundItsMiddle) {
  TestCurve* a = Add({1}, 4, 6);   // span 2, middle 5
  TestCurve* b = Add({1}, -5, 5);  // span 10, middle 0
  plot->SameScale();
  EXPECT_EQ(a->rescaled, 1);
  EXPECT_DOUBLE_EQ(a->m_startY, 0);
  EXPECT_DOUBLE_EQ(a->m_endY, 10);
  EXPECT_DOUBLE_EQ(b->m_startY, -5);
  EXPECT_DOUBLE_EQ(b->m_endY, 5);

  // An XY curve's X span of 20 becomes the span of every axis of every curve.
  TestCurve* xy = Add({1}, 0, 1);
  xy->SetX({1});
  xy->m_startX = 100;
  xy->m_endX = 120;
  plot->SameScale();
  EXPECT_DOUBLE_EQ(a->m_startY, -5);
  EXPECT_DOUBLE_EQ(a->m_endY, 15);
  EXPECT_DOUBLE_EQ(b->m_startY, -10);
  EXPECT_DOUBLE_EQ(b->m_endY, 10);
  EXPECT_DOUBLE_EQ(xy->m_startY, -9.5);
  EXPECT_DOUBLE_EQ(xy->m_endY, 10.5);
  EXPECT_DOUBLE_EQ(xy->m_startX, 100);
  EXPECT_DOUBLE_EQ(xy->m_endX, 120);
  EXPECT_DOUBLE_EQ(a->m_startX, 0);  // time curves keep their X range
}

TEST_F(PlotScale, SameScaleAndOffsetGivesTheCommonRange) {
  TestCurve* a = Add({1}, 0, 1);
  TestCurve* b = Add({1}, 0, 1);
  a->rescaleTo = {4, 6};
  b->rescaleTo = {-3, 5};  // Rescale is asked first: these ranges count, not the old ones
  a->m_startX = 7;
  plot->ApplySameScaleAndOffset();
  for (TestCurve* c : {a, b}) {
    EXPECT_DOUBLE_EQ(c->m_startY, -3);
    EXPECT_DOUBLE_EQ(c->m_endY, 6);
  }
  EXPECT_DOUBLE_EQ(a->m_startX, 7);
}

// One table for the value zoom: the exact cases of the hand calculation, then offsets for which
// the zoom must keep the value at the middle of the area in place and divide the span.
TEST_F(PlotScale, ZoomCurveKeepsTheMiddleValueAndDividesTheSpan) {
  const struct {
    int offset;
    double start, end, factor;
    double expectStart, expectEnd;  // NAN: checked by the middle-value rule only
  } cases[] = {
      {0, 0, 10, 2, 2.5, 7.5},  {0, 0, 10, 0.5, -5, 15},     {0, -4, 4, 1.25, -3.2, 3.2},
      {40, 0, 10, 2, NAN, NAN}, {-75, 0, 10, 1.5, NAN, NAN}, {120, -1, 3, 0.75, NAN, NAN},
  };
  TestCurve* c = Add({1});
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.offset << " " << k.factor);
    c->m_offsetY = k.offset;
    c->m_startY = k.start;
    c->m_endY = k.end;
    const double middle = MiddleValue(c);
    plot->ZoomCurve(c, k.factor, true, true);
    EXPECT_NEAR(c->m_endY - c->m_startY, (k.end - k.start) / k.factor, 1e-12);
    EXPECT_NEAR(MiddleValue(c), middle, 1e-12);
    if (!std::isnan(k.expectStart)) {
      EXPECT_NEAR(c->m_startY, k.expectStart, 1e-12);
      EXPECT_NEAR(c->m_endY, k.expectEnd, 1e-12);
    }
  }
  // With an offset the range shifts by offset / height x span: worked once by hand for 40 px.
  c->m_offsetY = 40;
  c->m_startY = 0;
  c->m_endY = 10;
  const double shift = 40.0 / AreaHeight() * 10;
  plot->ZoomCurve(c, 2, false, true);
  EXPECT_NEAR(c->m_startY, 5 - shift - 2.5 + shift / 2, 1e-12);
  EXPECT_NEAR(c->m_endY, 5 - shift + 2.5 + shift / 2, 1e-12);
}

TEST_F(PlotScale, ZoomCurvesActsOnTheCurrentCurveOrOnAll) {
  TestCurve* a = Add({1}, 0, 10);
  TestCurve* b = Add({1}, 0, 10);
  plot->ZoomCurves(0, true);
  EXPECT_DOUBLE_EQ(a->m_startY, 0);
  plot->Enlarge();
  EXPECT_DOUBLE_EQ(a->m_endY - a->m_startY, 10 / 1.5);
  EXPECT_DOUBLE_EQ(b->m_endY - b->m_startY, 10);
  wxPlotWindow::SameZoomY = true;
  plot->Shrink();
  EXPECT_DOUBLE_EQ(a->m_endY - a->m_startY, 10 / 1.5 / 0.6666);
  EXPECT_DOUBLE_EQ(b->m_endY - b->m_startY, 10 / 0.6666);
  // The same switch governs the X direction.
  a->m_startX = 0;
  a->m_endX = 10;
  b->m_startX = 0;
  b->m_endX = 10;
  plot->ZoomCurves(2, false);
  EXPECT_DOUBLE_EQ(a->m_startX, 2.5);
  EXPECT_DOUBLE_EQ(b->m_endX, 7.5);
}

TEST_F(PlotScale, ZoomInAndOutUseFactorsThatDoNotCancel) {
  Add(std::vector<double>(100, 1.0));
  plot->ZoomIn();
  EXPECT_DOUBLE_EQ(plot->GetZoomX(), 1.5);
  EXPECT_DOUBLE_EQ(wxPlotWindow::SharedZoomX, 1.5);
  plot->ZoomIn();
  plot->ZoomOut();
  plot->ZoomOut();
  EXPECT_NEAR(plot->GetZoomX(), 0.99980001, 1e-15);
  EXPECT_NEAR(wxPlotWindow::SharedZoomX, 0.99980001, 1e-15);
  plot->ResetZoom();
  EXPECT_EQ(plot->GetZoomX(), 1);
}

TEST_F(PlotScale, ZoomInOnAnXYPlotNarrowsTheXRange) {
  Destroy();
  Make(true, wxPLOT_X_AXIS | wxPLOT_Y_AXIS);
  TestCurve* c = Add({1, 2}, 0, 10);
  c->SetX({1, 2});
  c->m_startX = 0;
  c->m_endX = 30;
  plot->ZoomIn();
  EXPECT_DOUBLE_EQ(plot->GetZoomX(), 1);
  EXPECT_DOUBLE_EQ(c->m_startX, 5);
  EXPECT_DOUBLE_EQ(c->m_endX, 25);
  EXPECT_DOUBLE_EQ(c->m_startY, 0);
  EXPECT_DOUBLE_EQ(wxPlotWindow::SharedZoomX, 0);
}

TEST_F(PlotScale, SetZoomXKeepsTheRelativeScrollPosition) {
  Add(std::vector<double>(1000, 1.0));
  plot->SetZoomX(4);
  plot->Scroll(20, 0);
  ASSERT_EQ(plot->GetViewX(), 20 * 30);
  plot->SetZoomX(2);
  EXPECT_EQ(plot->GetViewX(), 10 * 30);
  plot->SetZoomX(6);
  EXPECT_EQ(plot->GetViewX(), 30 * 30);
  // The scroll range is the whole curve: zoom x the window's client width.
  int units = 0, unused = 0;
  plot->GetPlotArea()->GetVirtualSize(&units, &unused);
  EXPECT_NEAR(units, 6 * plot->GetClientSize().x, 30);
}

TEST_F(PlotScale, SetZoomXWithoutCurveLengthOnlyStoresTheZoom) {
  Add({});  // length 0
  plot->SetScrollbars(30, 30, 100, 0, 7, 0);
  plot->SetZoomX(3);
  EXPECT_EQ(plot->GetZoomX(), 3);
  EXPECT_EQ(plot->GetViewX(), 7 * 30);
  plot->UpdateScrollbars();
  EXPECT_EQ(plot->GetViewX(), 7 * 30);
}

TEST_F(PlotScale, MovingAndAutoScalingTheCurrentCurve) {
  plot->MoveCurveUp();  // no current curve: nothing
  TestCurve* a = Add({1});
  TestCurve* b = Add({1});
  plot->MoveCurveUp();
  plot->MoveCurveUp();
  EXPECT_EQ(a->m_offsetY, 50);
  plot->MoveCurveDown();
  EXPECT_EQ(a->m_offsetY, 25);
  EXPECT_EQ(b->m_offsetY, 0);
  a->m_offsetX = 12;
  a->rescaleTo = {-1, 1};
  plot->AutoScaleCurrent();
  EXPECT_EQ(a->m_offsetX, 0);
  EXPECT_EQ(a->m_offsetY, 0);
  EXPECT_EQ(a->m_startY, -1);
  EXPECT_EQ(b->rescaled, 0);
}

TEST_F(PlotScale, SharedZoomRunsTheFrameCommandBeforeZoomInReturns) {
  Add(std::vector<double>(100, 1.0));
  double seen = -1;
  frame->Bind(
      wxEVT_MENU, [&](wxCommandEvent&) { seen = wxPlotWindow::SharedZoomX; },
      kPlotSharedZoomCommand);
  ASSERT_EQ(frame->GetMenuBar(), nullptr);  // no menu item carries the id

  plot->ZoomIn();  // SameZoomX off: the frame is not asked
  EXPECT_EQ(seen, -1);
  wxPlotWindow::SameZoomX = true;
  plot->ZoomIn();  // no frame set yet
  EXPECT_EQ(seen, -1);
  plot->SetFrame(frame);
  plot->ZoomIn();
  EXPECT_DOUBLE_EQ(seen, 1.5 * 1.5 * 1.5);
  EXPECT_DOUBLE_EQ(wxPlotWindow::SharedZoomX, plot->GetZoomX());

  // The command gives another plot the shared zoom.
  wxPlotWindow* other = new wxPlotWindow(frame, false);
  other->AddCurve(new TestCurve({1, 2}));
  other->ApplySharedZoom();
  EXPECT_DOUBLE_EQ(other->GetZoomX(), 1.5 * 1.5 * 1.5);
  other->DeleteCurve(other->GetCurve(0));
}

}  // namespace
