// The GCV smoothing spline against an independent run of the published method, polynomials it
// must reproduce exactly, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/GcvSpline.h"
#include "model/MyFilter.h"

namespace {

// Reference problem: n = 101, x_i = i/100, unit weights, y_i = sin(4 pi x_i) + noise, m = 3.
struct Reference {
  static constexpr int n = 101, m = 3;
  std::vector<double> x, y, w, c, wk;
  Reference() : x(n), y(n), w(n, 1.0), c(n), wk(GcvWorkSize(m, n)) {
    for (int i = 0; i < n; ++i) {
      x[i] = i / 100.0;
      y[i] = std::sin(2 * M_PI * 2 * x[i]) + 0.02 * ((37 * i % 11) - 5) / 5.0;
    }
  }
  double Eval(int order, double t, int hint) {
    double q[2 * m];
    return GcvSplder(order, m, n, t, x.data(), c.data(), &hint, q);
  }
};

// wk[0..5] of the reference run and S, S', S'' at some knots.
const double kWk[6] = {0.0002245213951, 0.0001555593048, 84.06989492,
                       1.069073185e-08, 3.132673569e-05, 0.0001868860405};
const struct {
  int i;
  double s, s1, s2;
} kSpline[] = {
    {0, -0.0242500916, 14.6212177501, -88.9658877343},
    {1, 0.1175134602, 13.7313932273, -89.0321459297},
    {10, 0.9482361589, 3.7920081819, -143.8081546754},
    {50, 0.0010070886, 12.5885074943, -3.0942896708},
    {99, -0.1299497317, 12.8512341766, 66.3231847727},
    {100, 0.0018760211, 13.5137789782, 66.2315786175},
};

// The fit for the reference's smoothing parameter reproduces its statistics and its spline.
TEST(GcvSpline, FitAtTheReferenceParameterMatches) {
  Reference r;
  const int n = r.n, m = r.m;
  double* system = r.wk.data() + 6;
  double* basis = system + n * (2 * m + 1);
  double* reg = basis + n * (2 * m - 1);
  double scale = 0, el = 0;
  GcvBasis(m, n, r.x.data(), basis, &scale, system);
  GcvPrep(m, n, r.x.data(), r.w.data(), reg, &el);
  const double p = kWk[3] / (1 - kWk[3]);
  const double gcv = GcvSplc(m, n, r.y.data(), r.w.data(), -1.0, p, 1e-15, r.c.data(), r.wk.data(),
                             basis, reg, el / scale, system);
  EXPECT_EQ(gcv, r.wk[0]);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.wk[k] / kWk[k], 1.0, 1e-8) << "wk[" << k << "]";
  for (const auto& e : kSpline) {
    EXPECT_NEAR(r.Eval(0, r.x[e.i], e.i), e.s, 1e-8) << e.i;
    EXPECT_NEAR(r.Eval(1, r.x[e.i], e.i), e.s1, 1e-8) << e.i;
    EXPECT_NEAR(r.Eval(2, r.x[e.i], e.i), e.s2, 1e-8) << e.i;
  }
}

// The whole search. Near its minimum the criterion changes by only about 2e-12 of itself over
// 1e-5 of p, while rounding moves each evaluation by about 1e-13 of itself, so the last golden
// sections are decided by rounding. Evaluated in quadruple precision the criterion is least
// 2.3e-6 (relative) above the reference's p: the reference run itself took two of its last
// steps against differences of 1e-13. A search in double precision ends within a few 1e-6 of
// the minimum, so the fit is checked to the matching accuracy.
TEST(GcvSpline, CrossValidationSearchFindsTheReferenceMinimum) {
  Reference r;
  double val = -1.0;
  int ier = -1;
  GcvSpl(r.x.data(), r.y.data(), r.w.data(), r.m, r.n, r.c.data(), &val, r.wk.data(), &ier);
  ASSERT_EQ(ier, 0);
  EXPECT_EQ(val, r.wk[5]);
  EXPECT_NEAR(r.wk[0] / kWk[0], 1.0, 1e-8);
  EXPECT_NEAR(r.wk[3] / kWk[3], 1.0, 2e-5);
  for (int k : {1, 2, 4, 5}) EXPECT_NEAR(r.wk[k] / kWk[k], 1.0, 1e-6) << "wk[" << k << "]";
  for (const auto& e : kSpline) {
    EXPECT_NEAR(r.Eval(0, r.x[e.i], 0), e.s, 1e-7) << e.i;
    EXPECT_NEAR(r.Eval(1, r.x[e.i], 0), e.s1, 2e-5) << e.i;
    EXPECT_NEAR(r.Eval(2, r.x[e.i], 0), e.s2, 5e-4) << e.i;
  }
}

TEST(GcvSpline, NoSmoothingInterpolates) {
  Reference r;
  double val = 0.0;
  int ier = -1;
  GcvSpl(r.x.data(), r.y.data(), r.w.data(), r.m, r.n, r.c.data(), &val, r.wk.data(), &ier);
  ASSERT_EQ(ier, 0);
  EXPECT_EQ(r.wk[3], 0.0);
  EXPECT_NEAR(r.Eval(0, r.x[50], 50), -0.012, 1e-12);
  for (int i = 0; i < r.n; ++i) EXPECT_NEAR(r.Eval(0, r.x[i], i), r.y[i], 1e-9) << i;
}

// A quadratic has no third derivative, so the quintic natural spline holds it exactly, on
// uneven knots, between knots and beyond both ends (where the spline is a quadratic).
TEST(GcvSpline, ReproducesAQuadraticEverywhere) {
  const int n = 9, m = 3;
  const double x[n] = {-1.0, -0.7, -0.1, 0.0, 0.4, 0.45, 1.2, 1.5, 2.6};
  std::vector<double> y(n), w(n, 2.0), c(n), wk(GcvWorkSize(m, n));
  auto f = [](double t) { return 2 * t * t - 3 * t + 0.5; };
  for (int i = 0; i < n; ++i) y[i] = f(x[i]);
  for (double val : {0.0, -1.0}) {
    int ier = -1;
    GcvSpl(x, y.data(), w.data(), m, n, c.data(), &val, wk.data(), &ier);
    ASSERT_EQ(ier, 0);
    for (double t : {-2.0, -1.0, -0.85, 0.2, 0.425, 1.3, 2.6, 3.5}) {
      int l = 4;
      double q[2 * m];
      EXPECT_NEAR(GcvSplder(0, m, n, t, x, c.data(), &l, q), f(t), 1e-8) << t;
      EXPECT_NEAR(GcvSplder(1, m, n, t, x, c.data(), &l, q), 4 * t - 3, 1e-6) << t;
      EXPECT_NEAR(GcvSplder(2, m, n, t, x, c.data(), &l, q), 4.0, 1e-4) << t;
      EXPECT_EQ(GcvSplder(6, m, n, t, x, c.data(), &l, q), 0.0);
      EXPECT_EQ(GcvSplder(9, m, n, t, x, c.data(), &l, q), 0.0);
    }
  }
}

// Half-order 1 is the piecewise-linear spline: every basis value at the knots is 1, and without
// smoothing it joins the data by straight lines.
TEST(GcvSpline, LinearSplineJoinsTheData) {
  const int n = 5;
  const double x[n] = {0, 0.5, 2, 2.25, 4}, y[n] = {1, -1, 2, 0, 3}, w[n] = {1, 1, 1, 1, 1};
  double we[n], r = 0, q[2];
  GcvBasis(1, n, x, we, &r, q);
  for (double v : we) EXPECT_EQ(v, 1.0);
  EXPECT_EQ(r, 1.0);

  std::vector<double> c(n), wk(GcvWorkSize(1, n));
  double val = 0.0;
  int ier = -1;
  GcvSpl(x, y, w, 1, n, c.data(), &val, wk.data(), &ier);
  ASSERT_EQ(ier, 0);
  int l = 0;
  EXPECT_NEAR(GcvSplder(0, 1, n, 1.25, x, c.data(), &l, q), 0.5, 1e-9);      // halfway -1 .. 2
  EXPECT_NEAR(GcvSplder(1, 1, n, 3.0, x, c.data(), &l, q), 3 / 1.75, 1e-9);  // slope 3 / 1.75
  EXPECT_NEAR(GcvSplder(0, 1, n, 5.0, x, c.data(), &l, q), 3.0, 1e-9);       // constant beyond
}

TEST(GcvSpline, ErrorCodes) {
  const double x[7] = {0, 1, 2, 3, 4, 5, 6}, ones[7] = {1, 1, 1, 1, 1, 1, 1};
  const double equal[7] = {0, 1, 2, 2, 4, 5, 6}, zero_w[7] = {1, 1, 1, 1, 1, 1, 0};
  const double neg_w[7] = {1, -1, 1, 1, 1, 1, 1}, y[7] = {1, 3, 2, 5, 4, 6, 5};
  const struct {
    const char* what;
    const double *x, *w;
    int m, n, ier;
  } cases[] = {
      {"n = 5 < 2m", x, ones, 3, 5, 1},    {"n = 6 = 2m", x, ones, 3, 6, 0},
      {"m = 0", x, ones, 0, 7, 1},         {"equal knots", equal, ones, 3, 7, 2},
      {"zero weight", x, zero_w, 3, 7, 2}, {"negative weight", x, neg_w, 3, 7, 2},
      {"m = 1", x, ones, 1, 7, 0},
  };
  for (const auto& e : cases) {
    std::vector<double> c(7, -7.0), wk(GcvWorkSize(3, 7), -7.0);
    double val = -1.0;
    int ier = -1;
    GcvSpl(e.x, y, e.w, e.m, e.n, c.data(), &val, wk.data(), &ier);
    EXPECT_EQ(ier, e.ier) << e.what;
    if (e.ier != 0) {
      EXPECT_EQ(c[0], -7.0) << e.what << ": nothing computed";
      EXPECT_EQ(val, -1.0) << e.what;
    }
  }
}

TEST(GcvSpline, IntervalSearch) {
  const double x[6] = {0, 1, 2, 3.5, 4, 7};
  const struct {
    double t;
    int hint, l;
  } cases[] = {{-0.5, 3, 0}, {7.0, 1, 6}, {9.0, 2, 6}, {0.0, 5, 1},  {3.9, 4, 4},
               {3.5, 1, 4},  {6.9, 1, 5}, {1.0, 2, 2}, {2.5, -4, 3}, {0.5, 99, 1}};
  for (const auto& e : cases) {
    int l = e.hint;
    GcvSearch(6, x, e.t, &l);
    EXPECT_EQ(l, e.l) << "t = " << e.t << ", hint " << e.hint;
  }
}

TEST(GcvSplineDerivative, SmoothsTheSeriesOrLeavesIt) {
  Reference r;
  std::vector<double> v = r.y;
  MyFilter filter;
  filter.GcvSplineDerivative(v.data(), r.n, 100.0, 1);
  for (const auto& e : kSpline) EXPECT_NEAR(v[e.i], e.s1, 2e-5) << e.i;

  // One missing sample (weight 0) or too few samples: refused, series unchanged.
  std::vector<double> gap = r.y;
  gap[40] = 0.0;
  filter.GcvSplineDerivative(gap.data(), r.n, 100.0, 0);
  EXPECT_EQ(gap[41], r.y[41]);
  double five[5] = {1, 2, 3, 4, 5};
  filter.GcvSplineDerivative(five, 5, 100.0, 1);
  EXPECT_EQ(five[4], 5);
}

}  // namespace
