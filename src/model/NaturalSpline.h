// Second derivatives of the natural cubic spline through a set of points, shared by the gap
// filling and the spline derivative.
#pragma once

// Solves for the second derivatives m[0 .. count-1] of the natural cubic spline through
// (t[j], y[j]) with t increasing: m[0] = m[count-1] = 0 and, for the inner knots,
// h[j-1] m[j-1] + 2 (h[j-1] + h[j]) m[j] + h[j] m[j+1] = 6 (slope[j] - slope[j-1]), by forward
// elimination and back substitution. diag is scratch of count doubles. False when count < 3 or
// a spacing or a pivot is zero.
bool NaturalSplineMoments(const double* t, const double* y, int count, double* m, double* diag);
