/*
 * Reduces a private copy of the matrix, with the right-hand side as an extra column, towards the
 * identity, so the solution is read off without back substitution and the inputs stay unchanged.
 */
#include "C3DFile/geometry/LinearSolver.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

int SolveLinearSystem(const double* a, const double* b, double* x, int n) {
  if (n <= 0) return 0;
  const int width = n + 1;
  std::vector<double> A(static_cast<size_t>(n) * width);
  std::vector<int> permutation(n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) A[r * width + c] = a[r * n + c];
    A[r * width + n] = b[r];
    permutation[r] = r;
  }
  // Pivots smaller than this (relative to the first, largest one) count as zero.
  const double relativeLimit = 5.0 * std::numeric_limits<double>::epsilon() * n;
  double limit = 0.0;
  int pivots = 0;
  for (int i = 0; i < n; ++i) {
    int pr = i, pc = i;
    double best = std::fabs(A[i * width + i]);
    for (int r = i; r < n; ++r)
      for (int c = i; c < n; ++c)
        if (std::fabs(A[r * width + c]) > best) {
          best = std::fabs(A[r * width + c]);
          pr = r;
          pc = c;
        }
    if (i == 0) limit = best * relativeLimit;
    // The zero test is needed besides the limit: an all-zero matrix makes the limit 0 too, and the
    // division by the pivot would follow.
    if (best == 0.0 || limit > best) break;
    pivots = i + 1;
    if (pr != i)
      for (int c = 0; c < width; ++c) std::swap(A[i * width + c], A[pr * width + c]);
    if (pc != i) {
      for (int r = 0; r < n; ++r) std::swap(A[r * width + i], A[r * width + pc]);
      // Swapping columns reorders the unknowns, so permutation records which unknown each column
      // now stands for.
      std::swap(permutation[i], permutation[pc]);
    }
    const double pivot = A[i * width + i];
    for (int r = 0; r < n; ++r) {
      if (r == i) continue;
      const double f = A[r * width + i] / pivot;
      if (f == 0.0) continue;
      for (int c = i; c < width; ++c) A[r * width + c] -= f * A[i * width + c];
    }
    for (int c = 0; c < width; ++c) A[i * width + c] /= pivot;
  }
  // Undoes the column swaps: for rows (1, 4) and (2, 3) the first pivot is 4, so row 0 yields
  // x[1].
  for (int r = 0; r < n; ++r) x[permutation[r]] = A[r * width + n];
  return pivots;
}
