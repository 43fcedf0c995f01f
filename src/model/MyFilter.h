// One-dimensional numerical kernels on a series sampled at a constant rate: low-pass filters,
// gap filling, derivatives and cumulative integrals. Every kernel works in place on n doubles;
// the sampling step is h = 1 / rate seconds.
//
// A sample is missing when it compares equal to Invalid. The smoothing filters leave the leading
// and trailing runs of missing samples alone (and filter inner ones as ordinary numbers), FillGap
// replaces the inner ones, and the derivatives and integrals treat the sentinel as a number.
// A series too short for a kernel's stencil, or with no valid sample, is left unchanged.
#pragma once

class MyFilter {
 public:
  double Invalid = 0.0;

  // Second-order low-pass run forward then backward (no phase shift). damped selects the
  // critically damped variant. Unchanged when cutoff is not in (0, rate / 2).
  void Butterworth(double* values, int n, double cutoff, double rate, bool damped);
  // Centred moving average over 2w + 1 samples with w = trunc(trunc(rate) / cutoff) / 2.
  // Unchanged when cutoff is not in (0, rate / 2) or w < 1.
  void MovingAverage(double* values, int n, double cutoff, double rate);
  // Fills the missing samples between the first and the last valid one from a natural cubic
  // spline through the valid samples. False, with the series unchanged, when more than
  // maxMissing samples are missing in that span or the spline cannot be built.
  bool FillGap(double* values, int n, int maxMissing);

  // Derivative of the natural cubic spline through the samples at each sample: order 2 gives the
  // second derivative, any other order the first. The end samples repeat their neighbours.
  // False for n < 3 or a singular system (series unchanged).
  bool DiffCubicSpline(double* values, int n, double rate, int order);
  // Forward difference (x[i+1] - x[i]) * rate; the last sample repeats the one before.
  void DiffInterpolate3(double* values, int n, double rate);
  // Five-point central difference followed by a moving average at rate / 5 (n >= 7).
  void DiffInterpolate5(double* values, int n, double rate);
  // Five-point Stirling central difference; the two samples at each end repeat the nearest
  // computed one (n >= 5).
  void DiffStirling5(double* values, int n, double rate);

  // Cumulative integrals from sample 0 (value 0 there) up to each sample.
  // Rectangle rule y[i] = y[i-1] + h x[i].
  void IntegrateEuler(double* values, int n, double rate);
  // Trapezoid rule (n >= 2).
  void IntegrateTrapeze(double* values, int n, double rate);
  // Composite Simpson rule at even samples; an odd sample adds the one-interval integral of the
  // parabola through its neighbourhood (n >= 3).
  void IntegrateSimpson(double* values, int n, double rate);

  // Replaces the series by the generalized cross-validatory quintic smoothing spline of the
  // samples (knots i / rate) or its derivative of the given order. Unchanged when the spline
  // cannot be fitted: n < 6, or any missing sample (its weight would be 0).
  void GcvSplineDerivative(double* values, int n, double rate, int order);

 private:
  // Index range [first, last] of the valid samples; false when every sample is missing.
  bool ValidSpan(const double* values, int n, int& first, int& last) const;
};

// Coefficients of the second-order low-pass used by MyFilter::Butterworth:
// y[i] = a0 x[i] + a1 x[i-1] + a0 x[i-2] + b1 y[i-1] + b2 y[i-2], in coeff = {a0, a1, b1, b2}.
// False when the cut-off is not in (0, rate / 2) or the design degenerates.
bool ButterworthDesign(double cutoff, double rate, bool damped, double coeff[4]);

// Sorts n doubles ascending in place; equal values keep their order and NaNs go last.
void SortDoubles(double* values, int n);
