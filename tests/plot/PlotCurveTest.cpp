// The widget's base curve: visible range by time, value at a time, defaults.
#include "PlotTestSupport.h"
#include "plot/PlotSettings.h"

namespace {

TEST(PlotCurve, FirstAndLastTimeSetTheNearestSampleInsideTheCurve) {
  const struct {
    double step, t;
    int first;  // -1: unchanged
  } cases[] = {
      {0.1, 0.34, 3},  {0.1, 0.36, 4},   {0.1, 0.0, 0},  {0.1, 1.0, 10},
      {0.1, 1.01, -1}, {0.1, -0.01, -1}, {0.0, 0.5, -1}, {0.1, NAN, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " " << c.t);
    TestCurve curve(std::vector<double>(11, 1.0));
    curve.SetTimeStep(c.step);
    // 5 and 6 occur in no expected result, so an index left alone can be told from one that was
    // set.
    curve.m_firstIndex = 5;
    curve.m_lastIndex = 6;
    curve.SetFirstTime(c.t);
    curve.SetLastTime(c.t);
    EXPECT_EQ(curve.GetFirstIndex(), c.first == -1 ? 5 : c.first);
    EXPECT_EQ(curve.GetLastIndex(), c.first == -1 ? 6 : c.first);
  }
}

TEST(PlotCurve, ValueAtTimeIsZeroOutsideTheVisibleRange) {
  TestCurve curve({10, 11, 12, 13, 14});
  curve.SetTimeStep(0.5);
  curve.m_firstIndex = 1;
  curve.m_lastIndex = 3;
  // 0.74 / 0.5 = 1.48 rounds to sample 1, the first visible one; both ends of the range 1..3 count
  // as visible.
  EXPECT_EQ(curve.GetYAtTime(0.74), 11);  // sample 1
  EXPECT_EQ(curve.GetYAtTime(0.76), 12);  // sample 2 (nearest)
  EXPECT_EQ(curve.GetYAtTime(1.5), 13);
  EXPECT_EQ(curve.GetYAtTime(0.2), 0);  // sample 0: before the curve proper
  EXPECT_EQ(curve.GetYAtTime(2.0), 0);  // sample 4: after it
  EXPECT_EQ(curve.GetXAtTime(1.0), 0);  // no X samples
  curve.SetX({0, 1, 2, 3, 4});
  EXPECT_EQ(curve.GetXAtTime(1.0), 2);
  curve.SetTimeStep(0);
  EXPECT_EQ(curve.GetYAtTime(1.0), 0);  // no sample at any time
}

TEST(PlotCurve, DefaultsOfTheBaseCurve) {
  const int savedUnit = wxPlotWindow::DefaultUnit;
  const wxColour savedColour = PlotClassColours().curve;
  wxPlotWindow::DefaultUnit = 3;
  PlotClassColours().curve = wxColour(9, 8, 7);
  wxPlotCurve curve(5, -1, 2);
  // The shared defaults are put back before the checks, so a failure cannot leak them into other
  // tests, and the curve must have taken its unit and colour at construction.
  wxPlotWindow::DefaultUnit = savedUnit;
  PlotClassColours().curve = savedColour;

  EXPECT_EQ(curve.GetTypeName(), "generic");
  EXPECT_EQ(curve.GetUnit(), 3);
  EXPECT_EQ(curve.m_offsetY, 5);
  EXPECT_EQ(curve.m_startY, -1);
  EXPECT_EQ(curve.m_endY, 2);
  EXPECT_EQ(curve.GetTimeStep(), 1.0);
  EXPECT_TRUE(curve.GetFastDraw());
  EXPECT_FALSE(curve.HasX());
  EXPECT_FALSE(curve.GetZeroIsGap());
  EXPECT_EQ(curve.m_pen.GetColour(), wxColour(9, 8, 7));
  EXPECT_EQ(curve.m_penSelected.GetColour(), wxColour(9, 8, 7));
  EXPECT_EQ(curve.m_pen.GetWidth(), 1);
  EXPECT_EQ(curve.m_penSelected.GetWidth(), 2);
  EXPECT_EQ(curve.GetY(0), 0);
  // Starting at 7 shows that the call itself sets the count to 0 when there is no data.
  int count = 7;
  EXPECT_EQ(curve.GetClipboardData(&count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(curve.IsEditable());
  EXPECT_FALSE(curve.AddOffsetY(0.1, false));
}

}  // namespace
