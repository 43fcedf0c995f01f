// The operations of the processing pipeline on small buffers, each result worked out by hand or
// in closed form: entry matching, scale, offset, base line (whole buffer and plot selection),
// clear, gap filling limits, the filter's cut-off clamp and the repeated kernels.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/commands/ProcessingOperations.h"
#include "plot/commands/ProcessingSettings.h"
#include "plot/curves/MyCurve.h"
#include "plot/wxPlotWindow.h"

namespace {

using Samples = std::vector<double>;

wxArrayString Entries(std::initializer_list<const char*> names) {
  wxArrayString entries;
  for (const char* n : names) entries.Add(n);
  return entries;
}

// Resets the settings before and after each test.
class Processing : public ::testing::Test {
 protected:
  void SetUp() override { CurrentProcessingSettings() = ProcessingSettings(); }
  void TearDown() override { CurrentProcessingSettings() = ProcessingSettings(); }
  ProcessingSettings& settings = CurrentProcessingSettings();

  Samples Run(Samples samples, std::initializer_list<const char*> names, double rate = 100) {
    ApplyProcessing(samples.data(), int(samples.size()), rate, Entries(names), nullptr, nullptr);
    return samples;
  }
};

// A motion curve with samples of the test's choice on a plain plot window.
class BufferCurve : public MyCurve {
 public:
  BufferCurve(const Samples& samples, double step, int first) : MyCurve("buffer") {
    m_y = samples;
    m_count = int(samples.size());
    m_rate = 1 / step;
    m_timeStep = step;
    m_firstIndex = first;
    m_lastIndex = m_count - 1;
  }
  using MyCurve::m_y;
};

TEST_F(Processing, SettingsStartAtTheirInitialValues) {
  const ProcessingSettings s;
  EXPECT_EQ(s.diff_type, 0);
  EXPECT_EQ(s.diff_order, 1);
  EXPECT_EQ(s.int_type, 1);
  EXPECT_EQ(s.int_order, 1);
  EXPECT_EQ(s.filter_type, 1);
  EXPECT_EQ(s.cutt_off, 10.0);
  EXPECT_EQ(s.scale, 1.0);
  EXPECT_EQ(s.offset, 0.0);
  EXPECT_TRUE(s.base_line);
  EXPECT_FALSE(s.all_curve || s.all_marker || s.all_analog || s.all_force);
  EXPECT_EQ(s.gap, 10.0);
}

TEST_F(Processing, EntriesMatchTheNamesIgnoringCase) {
  struct Case {
    const char* entry;
    ProcessingOperation op;
  } cases[] = {
      {"Differentiate", kProcessDifferentiate},
      {"differentiate", kProcessDifferentiate},
      {"DIFFERENTIATE", kProcessDifferentiate},
      {"integration", kProcessIntegration},
      {"Filter", kProcessFilter},
      {"scale factor", kProcessScale},
      {"Add Offset", kProcessOffset},
      {"BASE LINE", kProcessBaseLine},
      {"Clear Data", kProcessClear},
      {"fill gap", kProcessFillGap},
      {"Save to datafile", kProcessSaveToDatafile},
      {"", kProcessNone},
      {"Differentiate ", kProcessNone},
      {"Smooth", kProcessNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FindProcessingOperation(c.entry), c.op) << c.entry;
}

TEST_F(Processing, BufferOperations) {
  settings.scale = 2;
  settings.offset = 0.5;
  struct Case {
    const char* what;
    Samples in;
    std::initializer_list<const char*> entries;
    Samples out;
  } cases[] = {
      {"scale keeps zeros", {0, 1, 3}, {"Scale Factor"}, {0, 2, 6}},
      {"offset keeps zeros", {0, 1, -3}, {"add offset"}, {0, 1.5, -2.5}},
      {"base line: mean of the non-zero samples", {2, 0, 4}, {"Base Line"}, {-1, 0, 1}},
      {"clear", {1, 2, 3}, {"Clear data"}, {0, 0, 0}},
      {"unknown and empty entries skipped", {0, 1, 3}, {"Smooth", "", "scale factor"}, {0, 2, 6}},
      {"entries run in order", {1, 3}, {"Add Offset", "Scale Factor"}, {3, 7}},
      {"no entries", {1, 3}, {}, {1, 3}},
      {"base line of zeros only", {0, 0}, {"Base Line"}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.in, c.entries), c.out) << c.what;
}

TEST_F(Processing, BaseLineWindowIsThePlotSelection) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "plot");
  wxPlotWindow* plot = new wxPlotWindow(frame, false);
  const double step = 0.01;
  // Visible samples 2..4 hold 2, 4, 10; the selection covers the samples of 2 and 4 (times 2 and
  // 3 steps): mean 3. The quotient of those times falls just below 1 for the end, which must
  // still count as the sample of 4.
  struct Case {
    int first;
    Samples samples;
    double start, end;
    Samples out;
  } cases[] = {
      {0, {2, 4, 10}, 0 * step, 1 * step, {-1, 1, 7}},
      {2, {99, 99, 2, 4, 10}, 2 * step, 3 * step, {99, 99, -1, 1, 7}},
      {2,
       {99, 99, 2, 4, 10},
       -1,
       -1,
       {99, 99, -3.333333333333333, -1.333333333333333, 4.666666666666667}},
      {0, {2, 4, 10}, 1 * step, -1, {-5, -3, 3}},  // no end: to the last sample (mean 7)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    BufferCurve curve(c.samples, step, c.first);
    curve.SetPlotWindow(plot);
    plot->SetSelectionStart(c.start);
    plot->SetSelectionEnd(c.end);
    ApplyProcessingToCurve(nullptr, &curve, Entries({"Base Line"}));
    ASSERT_EQ(curve.m_y.size(), c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) EXPECT_NEAR(curve.m_y[i], c.out[i], 1e-12) << i;
  }
  // Without base_line the window is the whole processed range.
  settings.base_line = false;
  BufferCurve curve({2, 4, 10}, step, 0);
  curve.SetPlotWindow(plot);
  plot->SetSelectionStart(0);
  plot->SetSelectionEnd(step);
  ApplyProcessingToCurve(nullptr, &curve, Entries({"Base Line"}));
  EXPECT_NEAR(curve.m_y[0], 2 - 16.0 / 3, 1e-12);
  frame->Destroy();
}

TEST_F(Processing, FillGapLimitIsAPercentOfTheCount) {
  auto withGaps = [](int n, std::vector<std::pair<int, int>> gaps) {
    Samples s(n);
    for (int i = 0; i < n; ++i) s[i] = 1 + 0.5 * i;  // a line: the spline refills it exactly
    for (auto [from, length] : gaps)
      for (int i = from; i < from + length; ++i) s[i] = 0;
    return s;
  };
  Samples line = withGaps(50, {});
  // 9 samples: 9 x 10 / 100 truncates to 0, nothing is filled.
  Samples nine = withGaps(9, {{3, 2}});
  EXPECT_EQ(Run(nine, {"Fill Gap"}), nine);
  // 50 samples, limit 5: one gap of 4 is filled.
  Samples filled = Run(withGaps(50, {{10, 4}}), {"Fill Gap"});
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(filled[i], line[i], 1e-9) << i;
  // Two gaps of 4 make 8 missing samples, over the limit: nothing changes.
  Samples two = withGaps(50, {{10, 4}, {30, 4}});
  EXPECT_EQ(Run(two, {"Fill Gap"}), two);
  // The limit follows the setting: 20 % of 50 allows the 8.
  settings.gap = 20;
  Samples both = Run(two, {"Fill Gap"});
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(both[i], line[i], 1e-9) << i;
}

TEST_F(Processing, FilterCutOffIsClampedToHalfTheRate) {
  Samples wave(60);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = 5 + std::sin(0.9 * i);
  for (int type : {0, 1, 2}) {
    settings.filter_type = type;
    EXPECT_EQ(Run(wave, {"Filter"}, 15), wave) << type;  // 10 Hz on 15 Hz: 7.5 Hz, no change
  }
  // At 100 Hz the same 10 Hz filter changes the fast wave.
  EXPECT_NE(Run(wave, {"Filter"}, 100), wave);
}

TEST_F(Processing, NonSplineMethodsRepeatTheirOrder) {
  // Forward differences at 1 Hz of (i + 1)^2, twice: 2 up to the third-last sample; the last
  // sample of each pass repeats the one before, so the second pass ends in 0, 0.
  settings.diff_type = 2;
  settings.diff_order = 2;
  Samples squares(8);
  for (int i = 0; i < 8; ++i) squares[i] = (i + 1.0) * (i + 1.0);
  EXPECT_EQ(Run(squares, {"Differentiate"}, 1), Samples({2, 2, 2, 2, 2, 2, 0, 0}));
  // Rectangle-rule integrals at 1 Hz of ones, twice: i, then i (i + 1) / 2.
  settings.int_type = 0;
  settings.int_order = 2;
  EXPECT_EQ(Run(Samples(6, 1.0), {"Integration"}, 1), Samples({0, 1, 3, 6, 10, 15}));
  // An unknown method does nothing.
  settings.diff_type = 7;
  settings.int_type = 9;
  EXPECT_EQ(Run(squares, {"Differentiate", "Integration"}, 1), squares);
}

TEST_F(Processing, SplineDerivativeRunsOnceWithItsOrder) {
  // The cubic spline through a line is the line: slope 3 per sample at 50 Hz is 150.
  Samples line(10);
  for (int i = 0; i < 10; ++i) line[i] = 1 + 3.0 * i;
  settings.diff_order = 1;
  for (double v : Run(line, {"Differentiate"}, 50)) EXPECT_NEAR(v, 150, 1e-9);
  // Order 2 is the second derivative, 0 on a line, not the first derivative applied twice.
  settings.diff_order = 2;
  for (double v : Run(line, {"Differentiate"}, 50)) EXPECT_NEAR(v, 0, 1e-9);
}

}  // namespace
