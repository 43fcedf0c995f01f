// Smoothing filters and gap filling, against published coefficients, a standard zero-phase
// filter, frequency responses and hand-derived cases.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "SampledSignal.h"
#include "model/MyFilter.h"

namespace {

TEST(Butterworth, DesignMatchesReferenceCoefficients) {
  double c[4];
  ASSERT_TRUE(ButterworthDesign(6.0, 100.0, false, c));
  EXPECT_NEAR(c[0], 0.02785976611713603, 1e-12);
  EXPECT_NEAR(c[1], 0.05571953223427206, 1e-12);
  EXPECT_NEAR(c[2], 1.475480443592646, 1e-12);
  EXPECT_NEAR(c[3], -0.5869195080611903, 1e-12);

  // 25 Hz at 100 Hz: b = [0.2929, 0.5858, 0.2929], a = [1, 0, 0.1716] (feedback = -a).
  ASSERT_TRUE(ButterworthDesign(25.0, 100.0, false, c));
  EXPECT_NEAR(c[0], 0.29289321881345243, 1e-12);
  EXPECT_NEAR(c[1], 0.58578643762690485, 1e-12);
  EXPECT_NEAR(c[2], 0.0, 1e-12);
  EXPECT_NEAR(c[3], -0.17157287525380988, 1e-12);

  // Critically damped: a double real pole at r = (1 - K) / (1 + K), K = tan(pi fc / fs).
  ASSERT_TRUE(ButterworthDesign(6.0, 100.0, true, c));
  const double k = std::tan(M_PI * 0.06), r = (1 - k) / (1 + k);
  EXPECT_NEAR(c[2], 2 * r, 1e-12);
  EXPECT_NEAR(c[3], -r * r, 1e-12);
  EXPECT_NEAR(4 * c[0] + c[2] + c[3], 1.0, 1e-12);  // unit gain at 0 Hz

  for (double cutoff : {50.0, 60.0, 0.0, -5.0}) {
    EXPECT_FALSE(ButterworthDesign(cutoff, 100.0, false, c)) << cutoff;
  }
}

// Interior of the forward-backward pass on x = 300 + 100 sin(2 pi t) + 5 sin(2 pi 20 t),
// 6 Hz at 100 Hz, n = 500: a standard zero-phase filter (odd padding, steady-state initial
// conditions) gives these values, and in the steady state the output is each sine times
// |H(f)|^2 of the filter.
TEST(Butterworth, InteriorMatchesZeroPhaseFilter) {
  std::vector<double> x = Sampled(500, 100.0, [](double t) {
    return 300 + 100 * std::sin(2 * M_PI * t) + 5 * std::sin(2 * M_PI * 20 * t);
  });
  MyFilter filter;
  filter.Butterworth(x.data(), 500, 6.0, 100.0, false);

  const struct {
    int i;
    double value;
  } reference[] = {
      {50, 299.9999991990548},  {51, 293.7480610844159},  {137, 372.8571085759768}, {250, 300.0},
      {333, 387.5522678016294}, {448, 312.5101989175401}, {449, 306.2519384924196}};
  for (const auto& r : reference) EXPECT_NEAR(x[r.i], r.value, 6e-5) << "sample " << r.i;

  auto gain2 = [](double f) {
    const double a0 = 0.02785976611713603, b1 = 1.475480443592646, b2 = -0.5869195080611903;
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / 100.0);
    const std::complex<double> h = a0 * (1.0 + z1) * (1.0 + z1) / (1.0 - b1 * z1 - b2 * z1 * z1);
    return std::norm(h);
  };
  const double g1 = gain2(1.0), g20 = gain2(20.0);
  for (int i = 50; i < 450; ++i) {
    const double t = i / 100.0;
    const double steady =
        300 + 100 * g1 * std::sin(2 * M_PI * t) + 5 * g20 * std::sin(2 * M_PI * 20 * t);
    ASSERT_NEAR(x[i], steady, 6e-5) << "sample " << i;
  }
}

// Each pass starts from the signal itself: its first two outputs keep their inputs. With the
// 25 Hz design (no y[i-1] term) the impulse response on five samples follows by hand.
TEST(Butterworth, StartUpRuleOnAShortImpulse) {
  const double a0 = 0.29289321881345243, a1 = 0.58578643762690485, b2 = -0.17157287525380988;
  // Forward pass over x = [1, 0, 0, 0, 0]: f0 = 1, f1 = 0 kept.
  const double f[5] = {1, 0, a0 + b2, 0, b2 * (a0 + b2)};
  // Backward pass over f: z4 = f4, z3 = f3 kept.
  double z[5];
  z[4] = f[4];
  z[3] = f[3];
  z[2] = a0 * f[2] + a1 * f[3] + a0 * f[4] + b2 * z[4];
  z[1] = a0 * f[1] + a1 * f[2] + a0 * f[3] + b2 * z[3];
  z[0] = a0 * f[0] + a1 * f[1] + a0 * f[2] + b2 * z[2];

  double x[5] = {1, 0, 0, 0, 0};
  MyFilter filter;
  filter.Invalid = -1;  // 0 is data here
  filter.Butterworth(x, 5, 25.0, 100.0, false);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(x[i], z[i], 1e-15) << i;

  // A constant passes unchanged, start-up included (a filter started from rest would droop).
  std::vector<double> c(40, 7.5);
  filter.Butterworth(c.data(), 40, 6.0, 100.0, true);
  for (double v : c) EXPECT_NEAR(v, 7.5, 1e-12);
}

TEST(SmoothingFilters, MissingRunsAtTheEndsAreLeftAlone) {
  // First five and last three samples missing: untouched, and the passes start at sample 5, so
  // the valid middle filters exactly like the same samples on their own.
  std::vector<double> middle = Sampled(30, 100.0, [](double t) { return 1 + std::sin(9 * t); });
  for (bool average : {false, true}) {
    std::vector<double> x(5, -9.0);
    x.insert(x.end(), middle.begin(), middle.end());
    x.insert(x.end(), 3, -9.0);
    std::vector<double> alone = middle;
    MyFilter filter;
    filter.Invalid = -9.0;
    if (average) {
      filter.MovingAverage(x.data(), 38, 10.0, 100.0);
      filter.MovingAverage(alone.data(), 30, 10.0, 100.0);
    } else {
      filter.Butterworth(x.data(), 38, 10.0, 100.0, false);
      filter.Butterworth(alone.data(), 30, 10.0, 100.0, false);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(x[i], -9.0);
    for (int i = 35; i < 38; ++i) EXPECT_EQ(x[i], -9.0);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(x[i + 5], alone[i]) << average << " " << i;
  }

  // An inner sentinel is filtered as an ordinary number.
  std::vector<double> x(20, 1.0);
  x[10] = 0.0;
  MyFilter filter;
  filter.Butterworth(x.data(), 20, 10.0, 100.0, false);
  EXPECT_GT(x[10], 0.0);
  EXPECT_LT(x[9], 1.0);
}

TEST(SmoothingFilters, DegenerateCallsLeaveTheSeriesUnchanged) {
  const std::vector<double> input = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
  const struct {
    const char* what;
    double cutoff, rate;
    int n;
    double invalid;
  } cases[] = {
      {"cut-off at half the rate", 50.0, 100.0, 12, -1},
      {"cut-off above half the rate", 70.0, 100.0, 12, -1},
      {"cut-off 0", 0.0, 100.0, 12, -1},
      {"negative cut-off", -3.0, 100.0, 12, -1},
      {"every sample missing", 10.0, 100.0, 12, 0},  // series replaced by zeros below
      {"one sample", 10.0, 100.0, 1, -1},
  };
  for (const auto& c : cases) {
    for (bool average : {false, true}) {
      std::vector<double> x = c.invalid == 0 ? std::vector<double>(12, 0.0) : input;
      const std::vector<double> before = x;
      MyFilter filter;
      filter.Invalid = c.invalid;
      if (average)
        filter.MovingAverage(x.data(), c.n, c.cutoff, c.rate);
      else
        filter.Butterworth(x.data(), c.n, c.cutoff, c.rate, false);
      EXPECT_EQ(x, before) << c.what << (average ? " (moving average)" : " (Butterworth)");
    }
  }
}

// The centred average of i^2 over i-w .. i+w is i^2 + w(w+1)/3, which shows the half window
// (1 is added so that no sample equals the sentinel 0).
TEST(MovingAverage, HalfWindowFromTruncatedRateOverCutoff) {
  const struct {
    double cutoff;
    int w;
  } cases[] = {{10.0, 5}, {40.0, 1}, {49.9, 1}, {20.0, 2}, {7.0, 7}};
  for (const auto& c : cases) {
    std::vector<double> x(40);
    for (int i = 0; i < 40; ++i) x[i] = i * i + 1;
    MyFilter filter;
    filter.MovingAverage(x.data(), 40, c.cutoff, 100.0);
    for (int i = 0; i < 40; ++i) {
      const bool inside = i >= c.w && i < 40 - c.w;
      const double expected = i * i + 1 + (inside ? c.w * (c.w + 1) / 3.0 : 0.0);
      ASSERT_NEAR(x[i], expected, 1e-9) << "cut-off " << c.cutoff << " sample " << i;
    }
  }
}

TEST(FillGap, NaturalSplineThroughTheValidSamples) {
  // Knots t = 0, 1, 3, 4 with values 0, 1, 1, 0: by hand M1 = M2 = -3/4, and on [1, 3] the
  // cubic is 1 + 0.75 dx - 0.375 dx^2, so sample 2 gets 1.375.
  double x[5] = {0, 1, -5, 1, 0};
  MyFilter filter;
  filter.Invalid = -5;
  EXPECT_TRUE(filter.FillGap(x, 5, 1));
  EXPECT_NEAR(x[2], 1.375, 1e-12);

  // The natural spline reproduces a straight line, whatever the gaps.
  std::vector<double> line(30);
  for (int i = 0; i < 30; ++i) line[i] = 2.5 * i - 7.25;
  std::vector<double> y = line;
  for (int i : {3, 4, 5, 6, 17, 18, 25}) y[i] = -5;
  EXPECT_TRUE(filter.FillGap(y.data(), 30, 7));
  for (int i = 0; i < 30; ++i) EXPECT_NEAR(y[i], line[i], 1e-12) << i;
}

TEST(FillGap, LimitsAndEnds) {
  MyFilter filter;
  filter.Invalid = -5;
  // Three gaps of four: 12 missing in all, more than 10, so nothing is filled.
  std::vector<double> x(30, 1.0);
  for (int start : {4, 12, 20})
    for (int i = start; i < start + 4; ++i) x[i] = -5;
  std::vector<double> before = x;
  EXPECT_FALSE(filter.FillGap(x.data(), 30, 10));
  EXPECT_EQ(x, before);
  EXPECT_TRUE(filter.FillGap(x.data(), 30, 12));
  for (double v : x) EXPECT_NEAR(v, 1.0, 1e-12);

  // Missing samples before the first and after the last valid one stay missing.
  std::vector<double> y = {-5, -5, 0.5, 1, -5, 2, 2.5, -5, -5};
  EXPECT_TRUE(filter.FillGap(y.data(), 9, 9));
  EXPECT_EQ(y[0], -5);
  EXPECT_EQ(y[1], -5);
  EXPECT_NEAR(y[4], 1.5, 1e-12);
  EXPECT_EQ(y[7], -5);
  EXPECT_EQ(y[8], -5);

  // A fill that comes out exactly 0 stays missing.
  double z[5] = {-2, -1, -5, 1, 2};
  EXPECT_TRUE(filter.FillGap(z, 5, 1));
  EXPECT_EQ(z[2], -5);

  // Nothing to do, too short, every sample missing, too few knots.
  double clean[4] = {1, 2, 3, 4}, shortx[2] = {-5, 1}, all[4] = {-5, -5, -5, -5},
         two[4] = {1, -5, -5, 2};
  EXPECT_TRUE(filter.FillGap(clean, 4, 0));
  EXPECT_TRUE(filter.FillGap(shortx, 2, 5));
  EXPECT_EQ(shortx[0], -5);
  EXPECT_FALSE(filter.FillGap(all, 4, 5));
  EXPECT_EQ(all[1], -5);
  EXPECT_FALSE(filter.FillGap(two, 4, 5));
  EXPECT_EQ(two[1], -5);
}

TEST(SortDoubles, AscendingWithNaNsLast) {
  double v[7] = {3, -1, NAN, 2, -1, 10, 0};
  SortDoubles(v, 7);
  const double expected[6] = {-1, -1, 0, 2, 3, 10};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], expected[i]);
  EXPECT_TRUE(std::isnan(v[6]));
}

}  // namespace
