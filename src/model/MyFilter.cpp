// The smoothing filters and gap filling of MyFilter.
#include "model/MyFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/ModelConstants.h"
#include "model/MyVector.h"
#include "model/NaturalSpline.h"

bool MyFilter::ValidSpan(const double* values, int n, int& first, int& last) const {
  first = 0;
  while (first < n && values[first] == Invalid) ++first;
  if (first >= n) return false;
  last = n - 1;
  while (last > first && values[last] == Invalid) --last;
  return true;
}

bool ButterworthDesign(double cutoff, double rate, bool damped, double coeff[4]) {
  if (!(cutoff > 0.0) || !(cutoff < 0.5 * rate)) return false;
  const double k = std::tan(model::kPi / (rate / cutoff));
  const double c = damped ? 2.0 : std::sqrt(2.0);
  const double d = 1.0 + c * k + k * k;
  if (std::fabs(k * k) < 1e-9 || std::fabs(d) < 1e-9) return false;
  const double a0 = k * k / d;
  const double a1 = 2.0 * a0;
  double u = a1 / (k * k);
  if (std::fabs(u) < 1e-9) u = 0.0;
  coeff[0] = a0;
  coeff[1] = a1;
  coeff[2] = u - a1;
  coeff[3] = 1.0 - a1 - u;
  return true;
}

void MyFilter::Butterworth(double* values, int n, double cutoff, double rate, bool damped) {
  double coeff[4];
  int first = 0, last = 0;
  if (!values || !ButterworthDesign(cutoff, rate, damped, coeff) ||
      !ValidSpan(values, n, first, last)) {
    return;
  }
  if (last - first < 2) return;  // neither pass has a sample to compute
  const double a0 = coeff[0], a1 = coeff[1], b1 = coeff[2], b2 = coeff[3];
  double* x = values;
  // Both passes run in place, carrying the two previous inputs and outputs. The first two
  // outputs of each pass keep their inputs: the filter starts from the signal itself rather
  // than from rest, which avoids a transient from zero.
  double in1 = x[first + 1], in2 = x[first], out1 = in1, out2 = in2;
  for (int i = first + 2; i <= last; ++i) {
    const double in = x[i];
    const double out = a0 * in + a1 * in1 + a0 * in2 + b1 * out1 + b2 * out2;
    x[i] = out;
    in2 = in1;
    in1 = in;
    out2 = out1;
    out1 = out;
  }
  in1 = x[last - 1];
  in2 = x[last];
  out1 = in1;
  out2 = in2;
  for (int i = last - 2; i >= first; --i) {
    const double in = x[i];
    const double out = a0 * in + a1 * in1 + a0 * in2 + b1 * out1 + b2 * out2;
    x[i] = out;
    in2 = in1;
    in1 = in;
    out2 = out1;
    out1 = out;
  }
}

void MyFilter::MovingAverage(double* values, int n, double cutoff, double rate) {
  if (!values || !(cutoff > 0.0) || !(cutoff < 0.5 * rate)) return;
  // Half window from the rate truncated to whole samples; computed in double so that a tiny
  // cut-off cannot overflow the integer.
  const double samples = std::trunc(std::trunc(rate) / cutoff);
  if (!(samples >= 2.0) || samples > 2.0 * n + 2.0) return;
  const int w = static_cast<int>(samples) / 2;
  int first = 0, last = 0;
  if (!ValidSpan(values, n, first, last) || first + w > last - w) return;
  // The window of original samples around k lives in a ring (on the stack when small), so the
  // series can be overwritten as the window moves. Each window is summed afresh: a running sum
  // would carry the rounding of a large inner sentinel into every later sample.
  const int size = 2 * w + 1;
  double small[65];
  MyVector large;
  double* ring = small;
  if (size > 65) {
    if (!large.Alloc(size, false)) return;
    ring = large.Values;
  }
  for (int j = 0; j < size; ++j) ring[j] = values[first + j];
  int oldest = 0;  // ring position of sample k - w
  for (int k = first + w; k <= last - w; ++k) {
    double sum = 0.0;
    for (int j = oldest; j < size; ++j) sum += ring[j];
    for (int j = 0; j < oldest; ++j) sum += ring[j];
    if (k + w + 1 <= last) {
      ring[oldest] = values[k + w + 1];
      oldest = oldest + 1 == size ? 0 : oldest + 1;
    }
    values[k] = sum / size;
  }
}

bool MyFilter::FillGap(double* values, int n, int maxMissing) {
  if (!values || n < 3) return true;
  int first = 0, last = 0;
  if (!ValidSpan(values, n, first, last)) return false;
  int missing = 0;
  for (int i = first; i <= last; ++i) {
    if (values[i] == Invalid) ++missing;
  }
  if (missing == 0) return true;
  if (missing > maxMissing) return false;

  const int knots = last - first + 1 - missing;
  MyVector t, y, m, diag;
  if (!t.Alloc(knots, true) || !y.Alloc(knots, true) || !m.Alloc(knots, true) ||
      !diag.Alloc(knots, true)) {
    return false;
  }
  for (int i = first, j = 0; i <= last; ++i) {
    if (values[i] == Invalid) continue;
    t.Values[j] = i;
    y.Values[j] = values[i];
    ++j;
  }
  if (!NaturalSplineMoments(t.Values, y.Values, knots, m.Values, diag.Values)) return false;

  const double* M = m.Values;
  int j = 0;  // interval that starts at the last valid sample before i
  for (int i = first; i <= last; ++i) {
    if (values[i] != Invalid) {
      if (i > first) ++j;
      continue;
    }
    const double h = t.Values[j + 1] - t.Values[j];
    const double a = y.Values[j];
    const double b = (y.Values[j + 1] - y.Values[j]) / h - h * (2.0 * M[j] + M[j + 1]) / 6.0;
    const double c = M[j] / 2.0;
    const double d = (M[j + 1] - M[j]) / (6.0 * h);
    const double dx = i - t.Values[j];
    const double v = a + dx * (b + dx * (c + dx * d));
    // An absurd or vanishing value stays missing.
    values[i] = (std::fabs(v) > 1e39 || std::fabs(v) < 1e-37) ? Invalid : v;
  }
  return true;
}

void SortDoubles(double* values, int n) {
  if (!values || n < 2) return;
  // A strict weak order even with NaNs present (they go last), so the sort stays well defined.
  std::stable_sort(values, values + n, [](double a, double b) {
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
  });
}
