// The derivatives and cumulative integrals of MyFilter.
#include <cstring>

#include "model/MyFilter.h"
#include "model/MyVector.h"
#include "model/NaturalSpline.h"

bool MyFilter::DiffCubicSpline(double* values, int n, double rate, int order) {
  if (!values || n < 3) return false;
  const double h = 1.0 / rate;
  MyVector t, m, diag;
  if (!t.Alloc(n, true) || !m.Alloc(n, true) || !diag.Alloc(n, true)) return false;
  for (int i = 0; i < n; ++i) t.Values[i] = i * h;
  if (!NaturalSplineMoments(t.Values, values, n, m.Values, diag.Values)) return false;
  const double* M = m.Values;
  // The derivative at sample k is that of the cubic of interval k at its start. Both passes
  // run forward and read only x[k + 1], which is still the input, before writing sample k.
  for (int k = 1; k <= n - 2; ++k) {
    values[k] =
        order == 2 ? M[k] : (values[k + 1] - values[k]) / h - h * (2.0 * M[k] + M[k + 1]) / 6.0;
  }
  values[0] = values[1];
  values[n - 1] = values[n - 2];
  return true;
}

void MyFilter::DiffInterpolate3(double* values, int n, double rate) {
  if (!values || n < 2) return;
  for (int i = 0; i < n - 1; ++i) values[i] = (values[i + 1] - values[i]) * rate;
  values[n - 1] = values[n - 2];
}

void MyFilter::DiffInterpolate5(double* values, int n, double rate) {
  if (!values || n < 7) return;
  // In place, carrying the two previous originals.
  double* x = values;
  double before2 = x[1], before1 = x[2];
  for (int i = 3; i <= n - 4; ++i) {
    const double current = x[i];
    x[i] = (before2 - 8.0 * before1 + 8.0 * x[i + 1] - x[i + 2]) * rate / 12.0;
    before2 = before1;
    before1 = current;
  }
  x[0] = x[1] = x[2] = x[3];
  x[n - 3] = x[n - 2] = x[n - 1] = x[n - 4];
  MovingAverage(values, n, rate / 5.0, rate);
}

void MyFilter::DiffStirling5(double* values, int n, double rate) {
  if (!values || n < 5) return;
  MyVector d;
  if (!d.Alloc(n, false)) return;
  const double* x = values;
  double* y = d.Values;
  for (int i = 2; i <= n - 3; ++i) {
    y[i] = (x[i - 2] - 8.0 * x[i - 1] + 8.0 * x[i + 1] - x[i + 2]) * rate / 12.0;
  }
  y[0] = y[1] = y[2];
  y[n - 2] = y[n - 1] = y[n - 3];
  std::memcpy(values, y, static_cast<size_t>(n) * sizeof(double));
}

void MyFilter::IntegrateEuler(double* values, int n, double rate) {
  if (!values || n < 1) return;
  const double h = 1.0 / rate;
  double sum = 0.0;
  values[0] = 0.0;
  for (int i = 1; i < n; ++i) {
    sum += h * values[i];
    values[i] = sum;
  }
}

void MyFilter::IntegrateTrapeze(double* values, int n, double rate) {
  if (!values || n < 2) return;
  const double h = 1.0 / rate;
  double previous = values[0];
  double sum = 0.0;
  values[0] = 0.0;
  for (int i = 1; i < n; ++i) {
    const double x = values[i];
    sum += h * (previous + x) / 2.0;
    previous = x;
    values[i] = sum;
  }
}

void MyFilter::IntegrateSimpson(double* values, int n, double rate) {
  if (!values || n < 3) return;
  const double h = 1.0 / rate;
  MyVector out;
  if (!out.Alloc(n, true)) return;
  const double* x = values;
  double* y = out.Values;
  // Even samples: composite Simpson from 0. Odd samples from 3 on: the three-eighths rule over
  // the first three intervals, then composite Simpson. Both are exact for cubics. Sample 1
  // integrates the parabola through samples 0, 1 and 2 over the first interval.
  y[0] = 0.0;
  y[1] = h * (5.0 * x[0] + 8.0 * x[1] - x[2]) / 12.0;
  for (int i = 2; i < n; i += 2) y[i] = y[i - 2] + h * (x[i - 2] + 4.0 * x[i - 1] + x[i]) / 3.0;
  if (n > 3) {
    y[3] = 3.0 * h * (x[0] + 3.0 * x[1] + 3.0 * x[2] + x[3]) / 8.0;
    for (int i = 5; i < n; i += 2) y[i] = y[i - 2] + h * (x[i - 2] + 4.0 * x[i - 1] + x[i]) / 3.0;
  }
  std::memcpy(values, y, static_cast<size_t>(n) * sizeof(double));
}
