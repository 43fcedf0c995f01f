// Orientation of one segment relative to another: joint angles, the relative
// rotation in any Euler sequence, as angle-axis or quaternion, the relative
// position of two centres of mass, and the orientation table of a joint.
#include <algorithm>
#include <cmath>

#include "C3DFile/geometry/Euler.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"
#include "model/KelvraModel.h"
#include "model/MarkerPoints.h"
#include "model/ModelConstants.h"
#include "model/QuaternionMatrix.h"
#include "model/ResultText.h"
#include "model/SeriesRecipes.h"

using namespace result_text;

namespace {

// The unwrapping threshold of curves handed out in degrees.
constexpr double kThresholdDeg = model::kUnwrapThreshold * model::kRadToDeg;

// Row order is the derivative order, 0 to 2. The index comes from QuantityIndex, so an unexpected
// order cannot read past the three entries.
const char* const kQuantity[3] = {"Position", "Velocity", "Acceleration"};
const char* const kSuffix[3] = {"", "/s", "/s/s"};

// The row is the sequence number that also goes to GetEulerSequenceAxes, so both must number the
// sequences alike. Primes mark axes already turned by the earlier rotations. The first six rows
// use three different axes, the last six come back to the first one.
const char* const kSequenceLabels[12][3] = {
    {"Rx", "Ry'", "Rz''"}, {"Ry", "Rz'", "Rx''"}, {"Rz", "Rx'", "Ry''"}, {"Rz", "Ry'", "Rx''"},
    {"Ry", "Rx'", "Rz''"}, {"Rx", "Rz'", "Ry''"}, {"Rx", "Ry'", "Rx''"}, {"Rx", "Rz'", "Rx''"},
    {"Ry", "Rx'", "Ry''"}, {"Ry", "Rz'", "Ry''"}, {"Rz", "Rx'", "Rz''"}, {"Rz", "Ry'", "Rz''"},
};

// Bounds the order for the title tables: -1 becomes 0, matching the std::max(order, 0) given to
// the recipes.
int QuantityIndex(int order) {
  return order >= 0 && order <= 2 ? order : 0;
}

// Rounding can push a matrix element to something like 1.0000000002, for which asin returns NaN.
// Clamping first turns that into a plain 90 degrees.
double Clamp1(double v) {
  return std::max(-1.0, std::min(1.0, v));
}

}  // namespace

// A negative segment stands for the reference frame, or for the laboratory axes (all angles 0)
// when no reference is given. The values are handed on in radians as the kinematics rows hold
// them, so the reference angles must be in radians too. There is no upper bound check here:
// callers test the segment against SegmentCount first.
void TKelvraModel::SegmentAngles(int segment, int frame, const TReferenceFrame* reference,
                                 double angles[3]) const {
  for (int c = 0; c < 3; ++c) {
    if (segment < 0)
      angles[c] = reference ? reference->Angles[c] : 0.0;
    else
      angles[c] = Kinematics->Get(segment * kRowsPerSegment + kRowAngles + c, frame);
  }
}

namespace {

// The rotation of a segment (column-vector convention, compact): its
// orientation angles are X-Y-Z angles, R = Rx(t1) Ry(t2) Rz(t3).
void SegmentRotation(const double t[3], double m[9]) {
  // The last argument is the row stride; 3 packs the matrix into nine doubles, the layout the
  // index arithmetic below relies on.
  TVector3D(t[0], t[1], t[2]).GetEulerMatrix(0, 1, 2, m, 3);
}

// R_A^T R_B: the orientation of B in the axes of A.
void RelativeRotation(const double a[3], const double b[3], double m[9]) {
  double ra[9], rb[9];
  // Transposing Rx(a0) Ry(a1) Rz(a2) reverses the factors and negates the angles, giving Rz(-a2)
  // Ry(-a1) Rx(-a0). That is why both the angles and the axis numbers are passed back to front.
  TVector3D(-a[2], -a[1], -a[0]).GetEulerMatrix(2, 1, 0, ra, 3);
  SegmentRotation(b, rb);
  MultiplyMatrix3(ra, rb, m);
}

}  // namespace

// Joint angles by closed formulas on the relative rotation, then unwrapping, then the recipe for
// the requested derivative. Rows 0 to 2 are filled; row 3 stays 0 and gets an empty label. The
// caller owns the returned matrix, and null means no kinematics or a segment number too high.
// Either segment may be negative to measure against the reference.
Matrix2D* TKelvraModel::GetJointAngles(int segmentA, int segmentB, char* title, char** labels,
                                       int order, bool cardan,
                                       const TReferenceFrame* reference) const {
  if (!HasKinematics() || segmentA >= SegmentCount || segmentB >= SegmentCount) return nullptr;
  const int frames = Kinematics->cols;
  Matrix2D* r = new Matrix2D(4, frames);
  const double scale = Degre ? model::kRadToDeg : 1.0;
  for (int f = 0; f < frames; ++f) {
    double a[3], b[3], ra[9], rb[9], m[9];
    SegmentAngles(segmentA, f, reference, a);
    SegmentAngles(segmentB, f, reference, b);
    SegmentRotation(a, ra);
    SegmentRotation(b, rb);
    // R = R_A^T R_B, element [r][c] = sum_k R_A[k][r] R_B[k][c].
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        double sum = 0;
        // Walking ra down its columns is what transposes it, so no separate transposed copy is
        // needed.
        for (int k = 0; k < 3; ++k) sum += ra[k * 3 + row] * rb[k * 3 + col];
        m[row * 3 + col] = sum;
      }
    double angle[3];
    if (!cardan) {
      // With the relative rotation written as Rx(t1) Ry(t2) Rz(t3), m[2] = sin t2, m[5] = -sin t1
      // cos t2 and m[1] = -cos t2 sin t3. The three results are therefore -t2, -t1 and -t3, in
      // that order. For example, B turned 30 degrees about y relative to A has m[2] = 0.5 and
      // gives -30, 0, 0.
      angle[0] = std::asin(Clamp1(-m[2]));
      // Dividing by this cosine strips the factor the other two elements share. It is never
      // negative, because asin stays within 90 degrees either way. Near 90 degrees it approaches 0
      // and the quotients grow without limit, which the clamps then hold to 1 or -1.
      const double c0 = std::cos(angle[0]);
      angle[1] = std::asin(Clamp1(m[5] / c0));
      angle[2] = std::asin(Clamp1(m[1] / c0));
    } else {
      // This branch reads the rotation as Rz(c) Rx(a) Ry(b), where m[7] = sin a, m[6] = -cos a sin
      // b and m[1] = -sin c cos a. The results are -a, -b and -c, so the rows follow the x, y, z
      // labels and not the order of rotation.
      angle[0] = -std::asin(Clamp1(m[7]));
      const double c0 = std::cos(angle[0]);
      angle[1] = std::asin(Clamp1(m[6] / c0));
      angle[2] = std::asin(Clamp1(m[1] / c0));
    }
    for (int c = 0; c < 3; ++c) r->Set(c, f, angle[c] * scale);
  }
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  for (int c = 0; c < 3; ++c) {
    Series v = ReadRow(*r, c);
    // Unwrapping has to come before the recipe: a step from 179 to -179 degrees is a movement of 2
    // degrees, but a derivative would see 358. The values were scaled above, so period and
    // threshold must be in the same unit as scale produced.
    Unwrap(v.data(), 1, frames, Degre ? 360.0 : model::kTwoPi,
           Degre ? kThresholdDeg : model::kUnwrapThreshold);
    RelativeRecipe(v, std::max(order, 0), settings);
    WriteRow(*r, c, v);
  }
  const int q = QuantityIndex(order);
  Title(title, "%s [%s - %s] (%s%s)", kQuantity[q], SegmentName(segmentA), SegmentName(segmentB),
        Degre ? "Deg" : "Rad", kSuffix[q]);
  if (cardan)
    Labels(labels, "Rx", "Ry'", "Rz''", "");
  else
    Labels(labels, "Flex/Ext", "Ab/Add", "Int/Ext", "");
  return r;
}

// Same path as GetJointAngles, but the decomposition goes through MatrixToEuler for the axes of
// the chosen sequence, and the table has three rows. The caller owns the result.
Matrix2D* TKelvraModel::GetRelativeEulerAngles(int segmentA, int segmentB, char* title,
                                               char** labels, int sequence, int order,
                                               const TReferenceFrame* reference) const {
  if (!HasKinematics() || segmentA >= SegmentCount || segmentB >= SegmentCount) return nullptr;
  const int frames = Kinematics->cols;
  int i, j, k;
  GetEulerSequenceAxes(sequence, &i, &j, &k);
  Matrix2D* r = new Matrix2D(3, frames);
  const double scale = Degre ? model::kRadToDeg : 1.0;
  for (int f = 0; f < frames; ++f) {
    double a[3], b[3], m[9];
    SegmentAngles(segmentA, f, reference, a);
    SegmentAngles(segmentB, f, reference, b);
    RelativeRotation(a, b, m);
    TVector3D first, second;
    // The decomposition yields two equivalent angle sets and the first one is used. A frame that
    // cannot be decomposed keeps its zeros.
    if (!MatrixToEuler(m, 3, i, j, k, &first, &second)) continue;
    r->Set(0, f, first.x * scale);
    r->Set(1, f, first.y * scale);
    r->Set(2, f, first.z * scale);
  }
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  for (int c = 0; c < 3; ++c) {
    Series v = ReadRow(*r, c);
    Unwrap(v.data(), 1, frames, Degre ? 360.0 : model::kTwoPi,
           Degre ? kThresholdDeg : model::kUnwrapThreshold);
    RelativeRecipe(v, std::max(order, 0), settings);
    WriteRow(*r, c, v);
  }
  const int q = QuantityIndex(order);
  const char* unit = Degre ? "Deg" : "Rad";
  // The title names both segments, or the one real segment when the other is the reference. With
  // two negative numbers there is nothing to name and the caller's buffer is left as it was.
  if (segmentA >= 0 && segmentB >= 0)
    Title(title, "%s %s-%s %s %s", kQuantity[q], SegmentName(segmentA), SegmentName(segmentB), unit,
          kSuffix[q]);
  else if (segmentA >= 0 || segmentB >= 0)
    Title(title, "%s %s %s %s", kQuantity[q], SegmentName(segmentA >= 0 ? segmentA : segmentB),
          unit, kSuffix[q]);
  const int s = sequence >= 0 && sequence < 12 ? sequence : 0;
  Labels(labels, kSequenceLabels[s][0], kSequenceLabels[s][1], kSequenceLabels[s][2], "");
  return r;
}

// Rows 0 to 2 are the rotation axis, row 3 the angle. Values are stored as the quaternion class
// returns them, without unwrapping, smoothing or the Degre conversion that the Euler tables apply.
Matrix2D* TKelvraModel::GetRelativeAngleAxis(int segmentA, int segmentB, char* title, char** labels,
                                             const TReferenceFrame* reference) const {
  if (!HasKinematics() || segmentA >= SegmentCount || segmentB >= SegmentCount) return nullptr;
  Matrix2D* r = new Matrix2D(4, Kinematics->cols);
  for (int f = 0; f < r->cols; ++f) {
    double a[3], b[3], m[9], out[4];
    SegmentAngles(segmentA, f, reference, a);
    SegmentAngles(segmentB, f, reference, b);
    RelativeRotation(a, b, m);
    TQuaternion q;
    q.SetFromMatrix(m, 3);
    q.GetAxisAngleArray(out);
    for (int i = 0; i < 4; ++i) r->Set(i, f, out[i]);
  }
  Title(title, "%s - %s : Angle axis", SegmentName(segmentA), SegmentName(segmentB));
  Labels(labels, "x", "y", "z", "a");
  return r;
}

// Goes through the same relative matrix as GetRelativeAngleAxis, but stores the quaternion with w
// first. A quaternion and its negative are the same rotation, so a change of sign between frames
// is not a movement.
Matrix2D* TKelvraModel::GetRelativeQuaternion(int segmentA, int segmentB, char* title,
                                              char** labels,
                                              const TReferenceFrame* reference) const {
  if (!HasKinematics() || segmentA >= SegmentCount || segmentB >= SegmentCount) return nullptr;
  Matrix2D* r = new Matrix2D(4, Kinematics->cols);
  for (int f = 0; f < r->cols; ++f) {
    double a[3], b[3], m[9], out[4];
    SegmentAngles(segmentA, f, reference, a);
    SegmentAngles(segmentB, f, reference, b);
    RelativeRotation(a, b, m);
    TQuaternion q;
    q.SetFromMatrix(m, 3);
    q.Get(out);
    for (int i = 0; i < 4; ++i) r->Set(i, f, out[i]);
  }
  Title(title, "%s - %s : Quaternion", SegmentName(segmentA), SegmentName(segmentB));
  Labels(labels, "w", "x", "y", "z");
  return r;
}

Matrix2D* TKelvraModel::GetRelativeOrientation(int segmentA, int segmentB, char* title,
                                               char** labels,
                                               const TReferenceFrame* reference) const {
  // AngleType does double duty: values below kAngleAxisType are Euler sequence numbers, while the
  // two named values select the other forms. Other values fall back to sequence 0. The order
  // passed on is 0, so this returns orientations and no derivatives.
  if (AngleType == kAngleAxisType)
    return GetRelativeAngleAxis(segmentA, segmentB, title, labels, reference);
  if (AngleType == kQuaternionType)
    return GetRelativeQuaternion(segmentA, segmentB, title, labels, reference);
  return GetRelativeEulerAngles(segmentA, segmentB, title, labels,
                                AngleType < kAngleAxisType ? AngleType : 0, 0, reference);
}

Matrix2D* TKelvraModel::GetRelativeLinearKinematics(int segmentA, int segmentB, char* title,
                                                    char** labels, int order) const {
  if (!HasKinematics() || !ValidSegment(segmentA, false) || !ValidSegment(segmentB, false))
    return nullptr;
  const int frames = Kinematics->cols;
  Matrix2D* r = new Matrix2D(4, frames);
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  for (int c = 0; c < 3; ++c) {
    Series v(frames);
    // Position of B's centre of mass minus that of A, in laboratory axes. Differencing before the
    // recipe means one smoothing and differentiation per axis instead of two.
    for (int f = 0; f < frames; ++f)
      v[f] = Kinematics->Get(segmentB * kRowsPerSegment + c, f) -
             Kinematics->Get(segmentA * kRowsPerSegment + c, f);
    RelativeRecipe(v, std::max(order, 0), settings);
    WriteRow(*r, c, v);
  }
  // The norm is taken after differentiation, so for order 1 it is the size of the relative
  // velocity and not the rate of change of the distance. With B circling A at 0.5 m and 2 rad/s
  // the distance is constant, yet this row holds 1 m/s.
  for (int f = 0; f < frames; ++f)
    r->Set(3, f, Magnitude(r->Get(0, f), r->Get(1, f), r->Get(2, f)));
  static const char* const kUnits[3] = {"m", "m/s", "m/s/s"};
  const int q = QuantityIndex(order);
  Title(title, "%s  [%s vs %s] (%s)", kQuantity[q], SegmentName(segmentA), SegmentName(segmentB),
        kUnits[q]);
  if (order == 1)
    Labels(labels, "vx", "vy", "vz", "| V |");
  else if (order == 2)
    Labels(labels, "ax", "ay", "az", "| A |");
  else
    Labels(labels, "px", "py", "pz", "|P|");
  return r;
}

// Builds an 11-row table: 0 to 3 angle-axis, 4 to 7 quaternion, 8 to 10 X-Y-Z angles in radians.
// Type 1 constructs the frame from markers of both segments, type 2 copies segment A's orientation
// and type 3 segment B's. The points matrix is required for all three types, although the copies
// do not read it.
Matrix2D* TKelvraModel::GetJointAxis(Matrix2D* points, int segmentA, int segmentB, int dimension,
                                     int type, bool residualGaps) const {
  if (!Kinematics || !points || type < 1 || type > 3) return nullptr;
  // The matrix must hold one block per segment plus the whole-body block. A mismatch means it was
  // computed for another number of segments, and the row offsets below would be wrong.
  if (Kinematics->GetRows() != (SegmentCount + 1) * kRowsPerSegment ||
      !ValidSegment(segmentA, false) || !ValidSegment(segmentB, false))
    return nullptr;
  const int frames = Kinematics->cols;
  Matrix2D* r = new Matrix2D(11, frames);
  if (type == 2 || type == 3) {
    const int base = (type == 2 ? segmentA : segmentB) * kRowsPerSegment;
    for (int f = 0; f < frames; ++f) {
      for (int i = 0; i < 4; ++i) r->Set(i, f, Kinematics->Get(base + kRowAxisAngle + i, f));
      for (int i = 0; i < 4; ++i) r->Set(4 + i, f, Kinematics->Get(base + kRowQuaternion + i, f));
      for (int i = 0; i < 3; ++i) r->Set(8 + i, f, Kinematics->Get(base + kRowAngles + i, f));
    }
    return r;
  }
  const TModelBody* a = Bodies[segmentA];
  const TModelBody* b = Bodies[segmentB];
  const int count = dimension > 0 ? points->rows / dimension : 0;
  // Origin and second point come from A, the third from B. Marker numbers count from 1, so number
  // 5 is index 4 and number 0 becomes -1, which fails the range test and leaves the computed rows
  // at 0.
  const int marker[3] = {a->P1 - 1, a->P2 - 1, b->P3 - 1};
  const MarkerPoints markers(points, dimension, count, residualGaps, Invalid);
  bool inRange = dimension >= 2;
  for (int p : marker) inRange = inRange && p >= 0 && p < count;
  if (inRange) {
    for (int f = 0; f < frames && f < points->cols; ++f) {
      TVector3D v[3];
      bool present = true;
      for (int i = 0; i < 3 && present; ++i) {
        present = !markers.Missing(marker[i], f, Invalid);
        const Vec3 p = markers.Get(marker[i], f) / Divide;
        v[i].Set(p.x, p.y, p.z);
      }
      if (!present) continue;
      double qa[4];
      // When B's third marker is A's first, only two distinct points remain and they define a
      // direction but no plane, so the direction form is used. The long axis is fixed to 2 here,
      // where the segment frames take it from P1P2Axis.
      const int ok = b->P3 == a->P1 ? v[0].GetDirectionQuaternion(v[1], qa, 2, b->P3Axis)
                                    : v[0].GetFrameQuaternion(v[1], v[2], qa, 2, b->P3Axis);
      if (!ok) continue;
      TQuaternion q;
      q.Set(qa);
      double out[4];
      q.Get(out);
      for (int i = 0; i < 4; ++i) r->Set(4 + i, f, out[i]);
      q.GetAxisAngleArray(out);
      for (int i = 0; i < 4; ++i) r->Set(i, f, out[i]);
      // The same X-Y-Z angles as the segment frames hold (and as the tables of types 2 and 3
      // copy), so that every table's angles mean the same rotation to the joint rates.
      double m[9];
      q.Get(out);
      QuaternionMatrix(out, m);
      TVector3D angles, second;
      if (!MatrixToEuler(m, 3, 0, 1, 2, &angles, &second)) q.GetEulerSnapped(&angles);
      r->Set(8, f, angles.x);
      r->Set(9, f, angles.y);
      r->Set(10, f, angles.z);
    }
  }
  // Frames skipped above still hold 0, which is why 0 and not Invalid is passed as the gap value.
  // The tables of types 2 and 3 have returned before this step.
  for (int row = 0; row < 11; ++row) {
    Series v = ReadRow(*r, row);
    FillGaps(v, frames / 10, 0.0);
    WriteRow(*r, row, v);
  }
  return r;
}
