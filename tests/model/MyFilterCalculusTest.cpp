// Derivatives and integrals on polynomials and sines whose exact answer is known, and small
// hand-computed cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SampledSignal.h"
#include "model/MyFilter.h"

namespace {

// One period of a sine has zero curvature at both ends, as the natural spline assumes, so the
// spline derivatives follow the exact ones at every sample. A one-sample lead would be off by
// about 0.4 (first) and 2.5 (second derivative).
TEST(DiffCubicSpline, DerivativeAtTheSameSample) {
  for (int order : {1, 2}) {
    std::vector<double> x = Sampled(101, 100.0, [](double t) { return std::sin(2 * M_PI * t); });
    MyFilter filter;
    ASSERT_TRUE(filter.DiffCubicSpline(x.data(), 101, 100.0, order));
    for (int i = 1; i < 100; ++i) {
      const double w = 2 * M_PI, t = i / 100.0;
      const double exact = order == 1 ? w * std::cos(w * t) : -w * w * std::sin(w * t);
      ASSERT_NEAR(x[i], exact, order == 1 ? 1e-5 : 2e-2) << "order " << order << " sample " << i;
    }
    EXPECT_EQ(x[0], x[1]);
    EXPECT_EQ(x[100], x[99]);
  }

  // t^2 at rate 1: away from the natural ends the slope at sample k is 2k.
  std::vector<double> sq(21);
  for (int i = 0; i < 21; ++i) sq[i] = i * i;
  MyFilter filter;
  ASSERT_TRUE(filter.DiffCubicSpline(sq.data(), 21, 1.0, 1));
  for (int k = 6; k <= 14; ++k) EXPECT_NEAR(sq[k], 2.0 * k, 2e-3) << k;
}

TEST(DiffCubicSpline, HandCaseAndRefusals) {
  // [0, 1, 0] at rate 2 (h = 0.5): 4h M1 = 6 (-2 - 2), so M1 = -12, and the slope at the peak
  // is 0; the end samples repeat sample 1.
  MyFilter filter;
  double first[3] = {0, 1, 0}, second[3] = {0, 1, 0};
  ASSERT_TRUE(filter.DiffCubicSpline(first, 3, 2.0, 1));
  ASSERT_TRUE(filter.DiffCubicSpline(second, 3, 2.0, 2));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(first[i], 0.0, 1e-12);
    EXPECT_NEAR(second[i], -12.0, 1e-12);
  }
  double two[2] = {1, 2};
  EXPECT_FALSE(filter.DiffCubicSpline(two, 2, 1.0, 1));
  EXPECT_EQ(two[0], 1);
  EXPECT_EQ(two[1], 2);
}

TEST(DiffInterpolate3, ForwardDifference) {
  double x[4] = {0, 1, 4, 9};
  MyFilter filter;
  filter.DiffInterpolate3(x, 4, 1.0);
  const double expected[4] = {1, 3, 5, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(x[i], expected[i]);

  double one[1] = {7};
  filter.DiffInterpolate3(one, 1, 1.0);
  EXPECT_EQ(one[0], 7);
}

// The five-point difference is exact for t^2 (slope 2t at samples 3 .. n-4), and the moving
// average of half window 2 keeps a straight line where it only sees computed samples.
TEST(DiffInterpolate5, QuadraticGivesItsSlope) {
  const int n = 30;
  const double rate = 50.0;
  std::vector<double> x = Sampled(n, rate, [](double t) { return t * t + 3; });
  MyFilter filter;
  filter.DiffInterpolate5(x.data(), n, rate);
  auto slope = [&](int i) { return 2.0 * i / rate; };
  for (int i = 5; i <= n - 6; ++i) EXPECT_NEAR(x[i], slope(i), 1e-10) << i;
  // Ends: samples 0 .. 3 hold the slope at 3 before averaging; the average starts at sample 2.
  EXPECT_NEAR(x[0], slope(3), 1e-10);
  EXPECT_NEAR(x[1], slope(3), 1e-10);
  EXPECT_NEAR(x[2], (4 * slope(3) + slope(4)) / 5, 1e-10);
  EXPECT_NEAR(x[n - 1], slope(n - 4), 1e-10);

  std::vector<double> six = {1, 2, 4, 8, 16, 32};
  const std::vector<double> before = six;
  filter.DiffInterpolate5(six.data(), 6, rate);
  EXPECT_EQ(six, before);
}

// Exact for polynomials up to degree 4: x = t^4 - t gives 4t^3 - 1 at samples 2 .. n-3, the two
// end samples repeating their neighbour, and no shift of the whole series.
TEST(DiffStirling5, FivePointDerivative) {
  const int n = 12;
  const double rate = 10.0;
  std::vector<double> x = Sampled(n, rate, [](double t) { return t * t * t * t - t; });
  MyFilter filter;
  filter.DiffStirling5(x.data(), n, rate);
  auto slope = [&](int i) {
    const double t = i / rate;
    return 4 * t * t * t - 1;
  };
  for (int i = 2; i <= n - 3; ++i) EXPECT_NEAR(x[i], slope(i), 1e-12) << i;
  EXPECT_NEAR(x[0], slope(2), 1e-12);
  EXPECT_NEAR(x[1], slope(2), 1e-12);
  EXPECT_NEAR(x[n - 2], slope(n - 3), 1e-12);
  EXPECT_NEAR(x[n - 1], slope(n - 3), 1e-12);

  double four[4] = {1, 2, 3, 4};
  filter.DiffStirling5(four, 4, rate);
  EXPECT_EQ(four[3], 4);
}

TEST(Integrals, EulerOnAConstant) {
  double x[5] = {9, 3, 3, 3, 3};  // sample 0 does not enter
  MyFilter filter;
  filter.IntegrateEuler(x, 5, 4.0);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(x[i], 0.75 * i, 1e-15);
}

// Each integral runs from sample 0 (value 0) to the sample itself.
TEST(Integrals, TrapezeIsExactForALine) {
  const double rate = 8.0;
  std::vector<double> x = Sampled(9, rate, [](double t) { return 3 * t + 1; });
  MyFilter filter;
  filter.IntegrateTrapeze(x.data(), 9, rate);
  for (int i = 0; i < 9; ++i) {
    const double t = i / rate;
    EXPECT_NEAR(x[i], 1.5 * t * t + t, 1e-14) << i;
  }
  double one[1] = {5};
  filter.IntegrateTrapeze(one, 1, rate);
  EXPECT_EQ(one[0], 5);
}

// Composite Simpson (with a three-eighths panel for odd samples) is exact for cubics; sample 1
// integrates a parabola, exact for quadratics. Even and odd lengths both.
TEST(Integrals, SimpsonIsExactForCubics) {
  const double rate = 4.0;
  for (int n : {3, 4, 7, 8}) {
    std::vector<double> cubic = Sampled(n, rate, [](double t) { return t * t * t - 2 * t + 1; });
    std::vector<double> quad = Sampled(n, rate, [](double t) { return 3 * t * t - t; });
    MyFilter filter;
    filter.IntegrateSimpson(cubic.data(), n, rate);
    filter.IntegrateSimpson(quad.data(), n, rate);
    for (int i = 0; i < n; ++i) {
      const double t = i / rate;
      EXPECT_NEAR(quad[i], t * t * t - t * t / 2, 1e-14) << n << " " << i;
      if (i != 1) {
        EXPECT_NEAR(cubic[i], t * t * t * t / 4 - t * t + t, 1e-14) << n << " " << i;
      }
    }
  }
  double two[2] = {1, 1};
  MyFilter filter;
  filter.IntegrateSimpson(two, 2, rate);
  EXPECT_EQ(two[0], 1);
}

}  // namespace
