// The fixed chains of kernel calls through which the body model filters and differentiates one
// row of a result at a time, and the unwrapping of angle series across the +/-pi cut.
#pragma once

#include <vector>

class Matrix2D;

// Settings every recipe reads from the model.
struct TRecipeSettings {
  double cutOff;  // Hz; 0 leaves the series unfiltered
  double rate;    // Hz
  bool splineOn;
  bool diff2;
  bool avgOn;
};

using Series = std::vector<double>;

// Row `row` of m (all columns) as a series, and back.
Series ReadRow(const Matrix2D& m, int row);
void WriteRow(Matrix2D& m, int row, const Series& values);

// Low-pass Butterworth (not critically damped) with the given missing value.
void LowPass(Series& v, const TRecipeSettings& s, double invalid = 0.0);
// Gap filling with the given missing value; at most maxMissing samples are filled.
void FillGaps(Series& v, int maxMissing, double invalid = 0.0);

// One derivative of an angle series: low-pass, then spline or five-point difference (with the
// moving average when avgOn).
void AngularStep(Series& v, const TRecipeSettings& s);
// Joint centre to its order-th derivative: low-pass once, then spline of that order, or order
// times (five-point difference, low-pass, moving average when avgOn).
void JointCentreRecipe(Series& v, int order, const TRecipeSettings& s);
// Segment position to its order-th derivative: low-pass once, then order times spline, two-point
// difference (diff2) or five-point difference followed by moving average (avgOn) or low-pass.
void SegmentPositionRecipe(Series& v, int order, const TRecipeSettings& s);
// Relative quantities: low-pass once, then order times spline, or five-point difference and
// low-pass.
void RelativeRecipe(Series& v, int order, const TRecipeSettings& s);

// Removes jumps of more than `threshold` between consecutive samples from..to-1 by whole turns,
// each sample against the already unwrapped one before it. Samples equal to `skip` (when
// skipMissing) and samples that are not finite are left alone and do not serve as reference.
void Unwrap(double* v, int from, int to, double turn, double threshold, bool skipMissing = false,
            double skip = 0.0);
