/*
 * Finds the spline's second derivatives at the knots by eliminating a tridiagonal system forward,
 * then substituting backward, with both end values held at 0.
 */
#include "model/NaturalSpline.h"

bool NaturalSplineMoments(const double* t, const double* y, int count, double* m, double* diag) {
  if (count < 3) return false;
  m[0] = m[count - 1] = 0.0;
  for (int j = 1; j < count - 1; ++j) {
    const double h0 = t[j] - t[j - 1], h1 = t[j + 1] - t[j];
    if (h0 == 0.0 || h1 == 0.0) return false;
    diag[j] = 2.0 * (h0 + h1);
    m[j] = 6.0 * ((y[j + 1] - y[j]) / h1 - (y[j] - y[j - 1]) / h0);
    if (j > 1) {
      if (diag[j - 1] == 0.0) return false;
      const double factor = h0 / diag[j - 1];
      // With unit spacing the first pivot is 4 and the second 4 - 1/4 = 3.75.
      diag[j] -= factor * h0;
      m[j] -= factor * m[j - 1];
    }
  }
  for (int j = count - 2; j >= 1; --j) {
    if (diag[j] == 0.0) return false;
    const double h1 = t[j + 1] - t[j];
    m[j] = (m[j] - (j < count - 2 ? h1 * m[j + 1] : 0.0)) / diag[j];
  }
  return true;
}
