// The plot arithmetic without a window: ticks and their labels, time and value mappings,
// decimation and the context menu's content.
#include <gtest/gtest.h>

#include <cmath>

#include "PlotTestSupport.h"
#include "plot/PlotGeometry.h"

namespace {

TEST(PlotGeometry, TickRuleAndLabels) {
  const struct {
    double lo, hi;
    double step, first;
    std::vector<const char*> labels;  // of the first ticks
  } cases[] = {
      // 10^1 = 10 gives 3.75 steps: halved once to 5.
      {8, 45.5, 5, 10, {"10.0", "15.0", "20.0", "25.0", "30.0", "35.0", "40.0", "45.0"}},
      // 10^2 gives 1.2 steps: halved twice to 25; spans of 50 or more print integers.
      {0, 120, 25, 0, {"0", "25", "50", "75", "100"}},
      // halving moves the ends out by a step when the interval reaches past them
      {0.02, 0.37, 0.05, 0.05, {"0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35"}},
      {-0.25, 0.55, 0.1, -0.2, {"-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
      // 0.35 / 0.1 rounds below 3.5: the last tick stays at 0.3
      {0.1, 0.35, 0.05, 0.1, {"0.1", "0.15", "0.2", "0.25", "0.3"}},
      {-130, -10, 25, -125, {"-125", "-100", "-75", "-50", "-25"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
    const PlotTicks ticks = PlotTickRule(c.lo, c.hi);
    EXPECT_NEAR(ticks.step, c.step, 1e-12);
    EXPECT_NEAR(ticks.first, c.first, 1e-12);
    ASSERT_EQ(ticks.values.size(), c.labels.size());
    for (size_t i = 0; i < c.labels.size(); ++i) {
      EXPECT_EQ(PlotTickLabel(ticks.values[i], c.hi - c.lo), c.labels[i]) << i;
      EXPECT_GE(ticks.values[i], c.lo - 1e-9);
      EXPECT_LE(ticks.values[i], c.hi + 1e-9);
    }
  }
  EXPECT_EQ(PlotTickLabel(0.25, 1), "0.25");
  EXPECT_EQ(PlotTickLabel(2, 1), "2.0");
  EXPECT_EQ(PlotTickLabel(-0.0, 1), "0.0");
  EXPECT_EQ(PlotTickLabel(99.9, 50), "99");
  EXPECT_EQ(PlotTickLabel(-0.5, 50), "-1");
  for (auto bad : {std::make_pair(1.0, 1.0), std::make_pair(2.0, 1.0),
                   std::make_pair(0.0, double(INFINITY)), std::make_pair(double(NAN), 1.0)})
    EXPECT_TRUE(PlotTickRule(bad.first, bad.second).values.empty());
}

TEST(PlotGeometry, TimeAndValueMappings) {
  PlotTimeScale scale;
  // 10 s at 100 Hz across 1000 pixels: one pixel per sample; zoom 2 gives two.
  ASSERT_TRUE(PlotTimeScaleOf(10, 0.01, 1000, false, 1, 1000, scale));
  EXPECT_EQ(scale.samples, 1000);
  EXPECT_DOUBLE_EQ(scale.pps, 1);
  ASSERT_TRUE(PlotTimeScaleOf(10, 0.01, 50, false, 2, 1000, scale));
  EXPECT_DOUBLE_EQ(scale.pps, 2);  // the plot's duration, not the curve's length, decides
  // Percent display: the curve's own length across the width.
  ASSERT_TRUE(PlotTimeScaleOf(10, 0.01, 500, true, 1, 1000, scale));
  EXPECT_EQ(scale.samples, 500);
  EXPECT_DOUBLE_EQ(scale.duration, 5);
  EXPECT_DOUBLE_EQ(scale.pps, 2);
  // No duration, no time step, no width worth a sample: not drawn and not hit.
  EXPECT_FALSE(PlotTimeScaleOf(0, 0.01, 1000, false, 1, 1000, scale));
  EXPECT_FALSE(PlotTimeScaleOf(10, 0, 1000, false, 1, 1000, scale));
  EXPECT_FALSE(PlotTimeScaleOf(10, 0.01, 0, true, 1, 1000, scale));
  EXPECT_FALSE(PlotTimeScaleOf(10, 0.01, 1000, false, NAN, 1000, scale));
  EXPECT_FALSE(PlotTimeScaleOf(10, 0.01, 1000, false, 1, 0, scale));

  // y = int((end - v) / (end - start) x h) - offset - 1
  EXPECT_EQ(PlotYPixel(5, 0, 10, 338, 0), 168);
  EXPECT_EQ(PlotYPixel(0, -10, 10, 300, 20), 129);
  EXPECT_EQ(PlotYPixel(10, 0, 10, 300, 0), -1);
  EXPECT_EQ(PlotYPixel(1e300, 0, 1e-300, 300, 0), -1000000001);  // clamped, no overflow
  EXPECT_EQ(PlotXYPixel(50, 0, 100, 400, 0), 201);               // 400 - 200 + 1
  EXPECT_EQ(PlotXYPixel(100, 0, 100, 400, 5), 406);
  EXPECT_FALSE(PlotSpanUsable(3, 3));
  EXPECT_FALSE(PlotSpanUsable(0, INFINITY));
  EXPECT_TRUE(PlotSpanUsable(3, -3));
  EXPECT_EQ(PlotSampleAt(2.5, 0.5), 5);
  EXPECT_EQ(PlotSampleX(3, 2.5), 7);
}

TEST(PlotGeometry, DecimationGroups) {
  EXPECT_EQ(PlotDecimation(0, 999, 500), 1);    // n = 2: below 6, drawn sample by sample
  EXPECT_EQ(PlotDecimation(0, 5999, 500), 12);  // 6000 samples in 500 columns
  EXPECT_EQ(PlotDecimation(0, 2998, 500), 6);
  EXPECT_EQ(PlotDecimation(0, 2997, 500), 1);
  EXPECT_EQ(PlotDecimation(10, 5, 500), 1);
  // The curve's flag decimates only a curve without gaps; the class switch any curve.
  EXPECT_TRUE(PlotDecimates(true, false, false));
  EXPECT_FALSE(PlotDecimates(true, true, false));
  EXPECT_FALSE(PlotDecimates(false, false, false));
  EXPECT_TRUE(PlotDecimates(false, true, true));
}

TEST(PlotGeometry, DecimatedPointsHoldMaxThenMinOfEachGroup) {
  // 20 samples in groups of 6: a single point at sample 0, groups 6..11 and 12..17, a single
  // point at sample 18 (the last start that stays within the run) and the last sample, 19.
  std::vector<double> y = {3, 9, 9, 9,  9, 9,  //
                           4, 8, 1, 7,  2, 6,  // max 8, min 1
                           5, 5, 0, 10, 5, 5,  // max 10, min 0
                           6, 2};
  TestCurve curve(y, 0, 10);
  const int h = 100;  // y pixel of v: int((10 - v) / 10 x 100) - 1 = 99 - 10 v
  const std::vector<wxPoint> points = PlotDecimatedPoints(curve, 0, 19, 6, 2.0, h);
  const std::vector<wxPoint> expected = {{0, 69}, {12, 19}, {12, 89}, {24, -1}, {24, 99}, {36, 39}, {38, 79}};
  EXPECT_EQ(points, expected);
  EXPECT_TRUE(PlotDecimatedPoints(curve, 5, 4, 6, 2.0, h).empty());
  // A run shorter than a group: its two ends; one that ends on a group's start: no extra point.
  EXPECT_EQ(PlotDecimatedPoints(curve, 2, 5, 6, 2.0, h),
            (std::vector<wxPoint>{{4, 9}, {10, 9}}));
  EXPECT_EQ(PlotDecimatedPoints(curve, 0, 18, 6, 2.0, h).back(), wxPoint(36, 39));
}

TEST(PlotGeometry, ContextMenuByState) {
  auto labels = [](const PlotMenuState& state) {
    std::string text;
    for (const PlotMenuEntry& e : PlotContextMenuEntries(state))
      text += e.id == wxID_SEPARATOR ? std::string("|") : std::string(e.label) + ";";
    return text;
  };
  PlotMenuState state;
  EXPECT_EQ(labels(state),
            "Cut Data;Copy Data;|Start selection;End selection;Reset selection;|Set value;");
  state.anyClipboardData = true;
  state.anyEditableCurve = true;
  state.canSwap = true;
  state.selectionStart = 0;  // a start at time 0 is not a selection
  state.selectionEnd = 2;
  EXPECT_EQ(labels(state),
            "Cut Data;Copy Data;Paste Data;Save Data;|Swap Data;|Start selection;End selection;"
            "Reset selection;|Set value;");
  state.selectionStart = 0.5;
  const std::vector<PlotMenuEntry> entries = PlotContextMenuEntries(state);
  EXPECT_EQ(entries.back().id, ID_PLOT_RECONSTRUCT_SELECTION);
  EXPECT_STREQ(entries[entries.size() - 2].label, "Clear Selection");
  state.selectionEnd = -1;
  EXPECT_EQ(PlotContextMenuEntries(state).back().id, ID_PLOT_SET_VALUE);
}

}  // namespace
