#include "model/GcvSpline.h"

#include <climits>
#include <cmath>
#include <vector>

#include "model/MyFilter.h"
#include "model/MyVector.h"

namespace {

// The knots as given, or mirrored (t -> -t, order reversed). The basis functions of the right
// end are the mirror images of those of the left end, so one evaluator serves both.
struct Knots {
  const double* x;
  int n;
  bool mirrored;
  double operator()(int j) const { return mirrored ? -x[n - 1 - j] : x[j]; }
};

double IntPower(double v, int q) {
  double r = 1.0;
  for (int i = 0; i < q; ++i) r *= v;
  return r;
}

// The divided difference over the knots K(a) .. K(b) of s -> (s - t)_+^q, as the polynomial
// piece that holds on interval `piece` (the knots with index < piece lie at or left of t),
// evaluated at t. Taking the piece rather than the sign of s - t keeps each interval's
// polynomial exact at its end knots, as a derivative of order 2m - 1 needs.
//
// Three recurrences keep the evaluation stable: the B-spline recurrence when the degree is one
// less than the number of intervals (all terms positive inside the support); the Leibniz rule on
// the last knot when the degree is larger (the end functions, again positive terms); and the
// difference of two shorter divided differences when the degree is smaller (derivatives).
double TruncatedPowerDD(const Knots& k, int a, int b, int q, double t, int piece) {
  if (a == b) return a >= piece ? IntPower(k(a) - t, q) : 0.0;
  const int span = b - a;
  if (q == 0 || q < span - 1) {
    return (TruncatedPowerDD(k, a + 1, b, q, t, piece) -
            TruncatedPowerDD(k, a, b - 1, q, t, piece)) /
           (k(b) - k(a));
  }
  if (q == span - 1) {
    if (piece <= a || piece > b) return 0.0;
    return ((t - k(a)) * TruncatedPowerDD(k, a, b - 1, q - 1, t, piece) +
            (k(b) - t) * TruncatedPowerDD(k, a + 1, b, q - 1, t, piece)) /
           (k(b) - k(a));
  }
  if (piece > b) return 0.0;
  return (k(b) - t) * TruncatedPowerDD(k, a, b, q - 1, t, piece) +
         TruncatedPowerDD(k, a, b - 1, q - 1, t, piece);
}

// Basis function k (0-based) of the natural splines of half-order m on n >= 2m knots: the
// divided difference of (s - t)_+^(2m-1) over knots a .. b of `knots`, times scale.
struct BasisFunction {
  Knots knots;
  int a, b;
  double scale;
};

BasisFunction Basis(const double* x, int n, int m, int k) {
  if (k < m) return {{x, n, false}, 0, k + m, 1.0};                 // left end: x[0] .. x[k+m]
  if (k > n - 1 - m) return {{x, n, true}, 0, n - 1 - k + m, 1.0};  // mirror of the left end
  return {{x, n, false}, k - m, k + m, x[k + m] - x[k - m]};        // normalised B-spline
}

// Derivative of order d (0 .. 2m-1) of basis function k at t, on interval `piece` (0 .. n).
double BasisDerivative(const double* x, int n, int m, int k, int d, double t, int piece) {
  const BasisFunction f = Basis(x, n, m, k);
  const int q = 2 * m - 1;
  double factor = f.scale;
  for (int i = 0; i < d; ++i) factor *= q - i;
  if (f.knots.mirrored) return factor * TruncatedPowerDD(f.knots, f.a, f.b, q - d, -t, n - piece);
  if (d % 2) factor = -factor;
  return factor * TruncatedPowerDD(f.knots, f.a, f.b, q - d, t, piece);
}

}  // namespace

void GcvSearch(int n, const double* x, double t, int* l) {
  if (n < 1 || t < x[0]) {
    *l = 0;
    return;
  }
  if (t >= x[n - 1]) {
    *l = n;
    return;
  }
  int guess = *l;
  if (guess < 1) guess = 1;
  if (guess > n - 1) guess = n - 1;
  // x[0] <= t < x[n-1] here, so an interval 1 .. n-1 holds t.
  for (int cand : {guess, guess + 1, guess - 1}) {
    if (cand >= 1 && cand <= n - 1 && x[cand - 1] <= t && t < x[cand]) {
      *l = cand;
      return;
    }
  }
  int lo = 1, hi = n - 1;  // invariant: x[lo-1] <= t < x[hi]
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (t < x[mid])
      hi = mid;
    else
      lo = mid + 1;
  }
  *l = lo;
}

double GcvSplder(int order, int m, int n, double t, const double* x, const double* c, int* l,
                 double* q) {
  if (order < 0 || order >= 2 * m || m < 1 || n < 2 * m) return 0.0;
  GcvSearch(n, x, t, l);
  const int piece = *l;
  // The 2m basis functions that act on this interval, coefficients 0 outside 0 .. n-1.
  const int first = piece - m;
  for (int j = 0; j < 2 * m; ++j) {
    const int k = first + j;
    q[j] = (k >= 0 && k < n) ? c[k] : 0.0;
  }
  double sum = 0.0;
  for (int j = 0; j < 2 * m; ++j) {
    if (q[j] != 0.0) sum += q[j] * BasisDerivative(x, n, m, first + j, order, t, piece);
  }
  return sum;
}

void GcvBasis(int m, int n, const double* x, double* we, double* r, double* q) {
  (void)q;
  const int width = 2 * m - 1;
  double total = 0.0;
  for (int i = 0; i < n; ++i) {
    double* row = we + static_cast<long>(i) * width;
    for (int j = 0; j < width; ++j) {
      const int k = i - (m - 1) + j;
      row[j] = (k >= 0 && k < n) ? BasisDerivative(x, n, m, k, 0, x[i], i + 1) : 0.0;
      total += std::fabs(row[j]);
    }
  }
  *r = total / n;
}

void GcvPrep(int m, int n, const double* x, const double* wx, double* el_band, double* el) {
  const int width = 2 * m + 1;
  const int q = 2 * m - 1;
  for (long i = 0; i < static_cast<long>(n) * width; ++i) el_band[i] = 0.0;
  // (2m-1)! times (-1)^m: the jump of the (2m-1)-th derivative of (s - t)_+^(2m-1) at s is
  // (2m-1)!, and the sign makes p positive in (B + p E) c = y.
  double factor = (m % 2) ? -1.0 : 1.0;
  for (int i = 2; i <= q; ++i) factor *= i;
  for (int k = 0; k < n; ++k) {
    const BasisFunction f = Basis(x, n, m, k);
    for (int j = f.a; j <= f.b; ++j) {
      double weight = 1.0;  // divided-difference weight of knot j
      for (int i = f.a; i <= f.b; ++i) {
        if (i != j) weight *= f.knots(j) - f.knots(i);
      }
      const int row = f.knots.mirrored ? n - 1 - j : j;
      el_band[static_cast<long>(row) * width + (k - row + m)] = factor * f.scale / weight / wx[row];
    }
  }
  double total = 0.0;
  for (long i = 0; i < static_cast<long>(n) * width; ++i) total += std::fabs(el_band[i]);
  *el = total / n;
}

void GcvBandet(double* band, int m, int n) {
  const int width = 2 * m + 1;
  auto at = [&](int i, int k) -> double& { return band[static_cast<long>(i) * width + k - i + m]; };
  for (int i = 0; i < n; ++i) {
    const double pivot = at(i, i);
    const int last = i + m < n - 1 ? i + m : n - 1;
    for (int r = i + 1; r <= last; ++r) {
      const double factor = at(r, i) / pivot;
      at(r, i) = factor;
      for (int k = i + 1; k <= last; ++k) at(r, k) -= factor * at(i, k);
    }
  }
}

void GcvBansol(const double* band, const double* y, double* c, int m, int n) {
  const int width = 2 * m + 1;
  auto at = [&](int i, int k) { return band[static_cast<long>(i) * width + k - i + m]; };
  for (int i = 0; i < n; ++i) {
    double sum = y[i];
    for (int k = (i - m > 0 ? i - m : 0); k < i; ++k) sum -= at(i, k) * c[k];
    c[i] = sum;
  }
  for (int i = n - 1; i >= 0; --i) {
    double sum = c[i];
    const int last = i + m < n - 1 ? i + m : n - 1;
    for (int k = i + 1; k <= last; ++k) sum -= at(i, k) * c[k];
    c[i] = sum / at(i, i);
  }
}

double GcvTrinv(const double* el_band, double* band, int m, int n) {
  // With A = L D U (L, U unit triangular), Z = inverse(A) satisfies
  //   Z = D^-1 L^-1 - (U - I) Z   for the elements on and above the diagonal, and
  //   Z = U^-1 D^-1 - Z (L - I)   for those below it,
  // so the band of Z follows from the band of the factors, from the last index back. At each
  // step s the column s of L and the row s of U are saved before they are overwritten.
  const int width = 2 * m + 1;
  auto at = [&](int i, int k) -> double& { return band[static_cast<long>(i) * width + k - i + m]; };
  double small[16];
  std::vector<double> large;
  double* saved = small;
  if (m > 16) {
    large.resize(m);
    saved = large.data();
  }
  for (int s = n - 1; s >= 0; --s) {
    const int last = s + m < n - 1 ? s + m : n - 1;
    const double diag = at(s, s);
    // Column s below the diagonal: Z(i, s) = - sum over k > s of Z(i, k) L(k, s).
    for (int k = s + 1; k <= last; ++k) saved[k - s - 1] = at(k, s);
    for (int i = s + 1; i <= last; ++i) {
      double sum = 0.0;
      for (int k = s + 1; k <= last; ++k) sum -= at(i, k) * saved[k - s - 1];
      at(i, s) = sum;
    }
    // Row s on and above the diagonal: Z(s, j) = [j == s] / d - sum over k > s of U(s, k) Z(k, j).
    for (int k = s + 1; k <= last; ++k) saved[k - s - 1] = at(s, k) / diag;
    for (int j = s; j <= last; ++j) {
      double sum = j == s ? 1.0 / diag : 0.0;
      for (int k = s + 1; k <= last; ++k) sum -= saved[k - s - 1] * at(k, j);
      at(s, j) = sum;
    }
  }
  // trace(E Z) = sum over i, k of E(i, k) Z(k, i).
  double trace = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int k = (i - m > 0 ? i - m : 0); k <= (i + m < n - 1 ? i + m : n - 1); ++k) {
      trace += el_band[static_cast<long>(i) * width + k - i + m] * at(k, i);
    }
  }
  return trace;
}

double GcvSplc(int m, int n, const double* y, const double* wx, double val, double p, double eps,
               double* c, double* wk, const double* we, const double* el_band, double lt,
               double* work_band) {
  wk[3] = p / (1.0 + p);
  if (p * lt * eps > 1.0) {
    p = 1.0 / (eps * lt);
    wk[3] = 1.0;
  }
  if (eps > p * lt) {
    p = eps / lt;
    wk[3] = 0.0;
  }
  const int width = 2 * m + 1;
  const long size = static_cast<long>(n) * width;
  for (long i = 0; i < size; ++i) work_band[i] = p * el_band[i];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < 2 * m - 1; ++j) {
      work_band[static_cast<long>(i) * width + j + 1] += we[static_cast<long>(i) * (2 * m - 1) + j];
    }
  }
  GcvBandet(work_band, m, n);
  GcvBansol(work_band, y, c, m, n);
  const double trace = p * GcvTrinv(el_band, work_band, m, n);
  wk[2] = trace;
  const double u = trace / n;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    double fit = 0.0;
    for (int j = 0; j < 2 * m - 1; ++j) {
      const int k = i - (m - 1) + j;
      if (k >= 0 && k < n) fit += we[static_cast<long>(i) * (2 * m - 1) + j] * c[k];
    }
    const double r = y[i] - fit;
    sum += wx[i] * r * r;
  }
  wk[1] = sum / n;
  wk[5] = wk[1] / u;
  wk[0] = wk[5] / u;
  if (val < 0) {
    wk[4] = wk[5] - wk[1];
    return wk[0];
  }
  wk[4] = wk[1] - (2.0 * u - 1.0) * val;
  return wk[4];
}

void GcvSpl(const double* x, const double* y, const double* wx, int m, int n, double* c,
            double* val, double* wk, int* ier) {
  *ier = 0;
  if (m < 1 || n < 2 * m) {
    *ier = 1;
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (!(wx[i] > 0.0) || (i > 0 && !(x[i] > x[i - 1]))) {
      *ier = 2;
      return;
    }
  }
  const long n_l = n;
  double* system_band = wk + 6;
  double* basis_band = system_band + n_l * (2 * m + 1);
  double* reg_band = basis_band + n_l * (2 * m - 1);
  double r = 0.0, el = 0.0;
  GcvBasis(m, n, x, basis_band, &r, system_band);
  GcvPrep(m, n, x, wx, reg_band, &el);
  const double lt = el / r;
  const double eps = 1e-15;
  const double v = *val;
  auto fit = [&](double p) {
    return GcvSplc(m, n, y, wx, v, p, eps, c, wk, basis_band, reg_band, lt, system_band);
  };
  if (v == 0.0) {
    fit(0.0);
    return;
  }

  // Bracket the minimum of the criterion by factors of 2, then narrow it by golden sections.
  double p1 = 1.0 / lt;
  double p2 = 2.0 * p1;
  double f2 = fit(p2);
  double f1 = fit(p1);
  bool settled = false;
  if (f2 >= f1) {
    while (f1 <= f2) {
      if (wk[3] <= 0.0) {
        settled = true;  // p reached its lower limit: that fit stands
        break;
      }
      p2 = p1;
      f2 = f1;
      p1 /= 2.0;
      f1 = fit(p1);
    }
  }
  if (!settled) {
    double p3 = 2.0 * p2;
    double f3 = fit(p3);
    while (f3 <= f2) {
      if (wk[3] >= 1.0) {
        settled = true;  // p reached its upper limit: that fit stands
        break;
      }
      f2 = f3;
      p3 *= 2.0;
      f3 = fit(p3);
    }
    if (!settled) {
      const double ratio = 1.618033983;
      double a = p1, b = p3;
      double lo = b - (b - a) / ratio, hi = a + (b - a) / ratio;
      double flo = fit(lo), fhi = fit(hi);
      for (;;) {
        const double width = (b - a) / (b + a);
        if (width <= 0.000001 || 1.0 + width * width == 1.0) break;
        if (flo < fhi) {
          b = hi;
          hi = lo;
          fhi = flo;
          lo = b - (b - a) / ratio;
          flo = fit(lo);
        } else {
          a = lo;
          lo = hi;
          flo = fhi;
          hi = a + (b - a) / ratio;
          fhi = fit(hi);
        }
      }
      fit((a + b) / 2.0);
    }
  }
  if (v < 0.0) *val = wk[5];
}

void MyFilter::GcvSplineDerivative(double* values, int n, double rate, int order) {
  const int m = 3;  // quintic spline
  if (!values || n < 2 * m || order < 0) return;
  const long work = GcvWorkSize(m, n);
  MyVector x, wx, c, wk;
  if (work > INT_MAX || !x.Alloc(n, false) || !wx.Alloc(n, false) || !c.Alloc(n, true) ||
      !wk.Alloc(static_cast<int>(work), true)) {
    return;
  }
  for (int i = 0; i < n; ++i) {
    x.Values[i] = i / rate;
    wx.Values[i] = values[i] == Invalid ? 0.0 : 1.0;
  }
  double val = -1.0;  // choose the smoothing by generalized cross-validation
  int ier = 0;
  GcvSpl(x.Values, values, wx.Values, m, n, c.Values, &val, wk.Values, &ier);
  if (ier != 0) return;
  double q[2 * m];
  for (int i = 0; i < n; ++i) {
    int l = i;
    values[i] = GcvSplder(order, m, n, x.Values[i], x.Values, c.Values, &l, q);
  }
}
