/*
 * Checks that SolveLinearSystem solves row-major n x n systems and returns the rank it found. A
 * return value equal to n means that x holds the unique solution. The right-hand side is built
 * from a known solution, so the solver's answer is compared with exact inputs.
 */
#include "C3DFile/geometry/LinearSolver.h"

#include <gtest/gtest.h>

TEST(LinearSolver, SolvesARegularSystemThatNeedsPivoting) {
  // A zero first pivot: elimination without pivoting would divide by 0.
  const double a[9] = {0, 2, 1, 1, 1, 1, 2, 1, 3};
  const double expected[3] = {1, -2, 3};
  double b[3];
  for (int r = 0; r < 3; ++r)
    b[r] = a[r * 3] * expected[0] + a[r * 3 + 1] * expected[1] + a[r * 3 + 2] * expected[2];
  double x[3];
  EXPECT_EQ(SolveLinearSystem(a, b, x, 3), 3);
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(x[r], expected[r], 1e-12);

  const double one = 4, rhs = 2;
  double x1;
  EXPECT_EQ(SolveLinearSystem(&one, &rhs, &x1, 1), 1);
  EXPECT_DOUBLE_EQ(x1, 0.5);
}

TEST(LinearSolver, RankBelowNIsReported) {
  struct Case {
    double a[9];
    int rank;
  } cases[] = {
      {{1, 2, 3, 1, 2, 3, 0, 1, 5}, 2},  // two equal rows
      {{1, 2, 3, 2, 4, 6, 3, 6, 9}, 1},  // all rows proportional
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{1, 0, 0, 0, 1e-20, 0, 0, 0, 1}, 2},  // negligible against the largest pivot
  };
  for (const Case& c : cases) {
    const double b[3] = {1, 2, 3};
    double x[3];
    // Only the rank is compared: a singular system has no unique solution, so x is left unchecked.
    EXPECT_EQ(SolveLinearSystem(c.a, b, x, 3), c.rank);
  }
  double x;
  // Size 0 must return before reading either input, as both are null.
  EXPECT_EQ(SolveLinearSystem(nullptr, nullptr, &x, 0), 0);
}
