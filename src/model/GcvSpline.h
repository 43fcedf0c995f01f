// Generalized cross-validatory smoothing spline: a natural spline of order 2m (degree 2m - 1)
// fitted to weighted data, with the smoothing parameter chosen by generalized cross-validation
// or by minimising the estimated true mean squared error, and the evaluation of the fitted
// spline and its derivatives.
//
// The spline is s(t) = sum c[k] B_k(t) over a local basis of natural splines: normalised
// B-splines of order 2m inside, and divided differences of truncated powers over the first and
// last knots at the ends (so the basis spans exactly the natural splines). The fit solves the
// banded system (B + p E) c = y, where B holds the basis values at the knots and E the jumps of
// the (2m-1)-th derivative of each basis function, each row divided by its weight.
//
// Arrays are provided by the caller. Knot indices in the interface (GcvSearch's l) are 1-based
// like the published routines; every array is 0-based.
#pragma once

// Work space that GcvSpl needs in wk: 6 statistics, then the system band, the basis band and
// the regularisation band.
inline long GcvWorkSize(int m, int n) {
  return 6 * (static_cast<long>(m) * n + 1) + n;
}

// Fits the spline. val on input: 0 interpolates, < 0 minimises the generalized cross-validation
// value, > 0 is the known error variance (the estimated true mean squared error is minimised).
// With val < 0 on input, val receives the estimated error variance wk[5]. ier: 0 success,
// 1 when m < 1 or n < 2m, 2 when a weight is not positive or the knots do not increase.
// wk[0..5]: GCV value, mean squared residual, residual degrees of freedom, p / (1 + p),
// estimated true mean squared error, estimated error variance.
void GcvSpl(const double* x, const double* y, const double* wx, int m, int n, double* c,
            double* val, double* wk, int* ier);

// Value at t of the derivative of the given order (0: the spline itself) of the fitted spline;
// 0 when order >= 2m or order < 0. l is the interval hint (updated), q work of 2m doubles.
double GcvSplder(int order, int m, int n, double t, const double* x, const double* c, int* l,
                 double* q);

// Interval search: l = 0 when t < x[0], l = n when t >= x[n-1], otherwise the 1-based l with
// x[l-1] <= t < x[l]. The incoming l is tried first, then its neighbours, then bisection.
void GcvSearch(int n, const double* x, double t, int* l);

// The basis values at the knots as a band of n rows of 2m - 1 values (we), and r = the mean
// over rows of the sum of the absolute band values. q is unused scratch kept for the calling
// convention.
void GcvBasis(int m, int n, const double* x, double* we, double* r, double* q);

// The regularisation band (n rows of 2m + 1 values), each row divided by its weight, and el =
// the mean over rows of the sum of the absolute band values.
void GcvPrep(int m, int n, const double* x, const double* wx, double* el_band, double* el);

// One fit for the smoothing parameter p; fills c and wk[0..5] and returns the criterion.
double GcvSplc(int m, int n, const double* y, const double* wx, double val, double p, double eps,
               double* c, double* wk, const double* we, const double* el_band, double lt,
               double* work_band);

// LU decomposition of a band matrix (n rows of 2m + 1 values) in place, without pivoting.
void GcvBandet(double* band, int m, int n);
// Solves the decomposed band system for c.
void GcvBansol(const double* band, const double* y, double* c, int m, int n);
// Replaces the decomposed band by the elements of the inverse matrix that lie in the band and
// returns trace(el_band * inverse).
double GcvTrinv(const double* el_band, double* band, int m, int n);
