// Curves of one segment (or of the whole body): forces, moments, linear and
// angular kinematics, momentum, energies and absolute orientation.
#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Matrix4.h"
#include "model/KelvraModel.h"
#include "model/ModelConstants.h"
#include "model/ResultText.h"
#include "model/SeriesRecipes.h"

using namespace result_text;

namespace {

// Angles are compared with exact zero, so a null frame or one that only moves the origin skips the
// rotation, and the values keep their bits.
bool HasRotation(const TReferenceFrame* r) {
  return r && (r->Angles[0] != 0 || r->Angles[1] != 0 || r->Angles[2] != 0);
}

// Turns rows 0 to 2 of each frame in place and leaves row 3 alone. The three components are read
// together before any is written back, because each rotated component can depend on all three.
void RotateColumns(Matrix2D& m, const TReferenceFrame& r) {
  for (int f = 0; f < m.cols; ++f) {
    double x = m.Get(0, f), y = m.Get(1, f), z = m.Get(2, f);
    RotatePoint(&x, &y, &z, r.Angles[0], r.Angles[1], r.Angles[2]);
    m.Set(0, f, x);
    m.Set(1, f, y);
    m.Set(2, f, z);
  }
}

// Needs a matrix of at least four rows whose rows 0 to 2 are already final, since row 3 is
// computed from them.
void SetMagnitudeRow(Matrix2D& m) {
  for (int f = 0; f < m.cols; ++f) m.Set(3, f, Magnitude(m.Get(0, f), m.Get(1, f), m.Get(2, f)));
}

// Angular velocity in the segment's own axes from X-Y-Z angles t and their
// rates d.
void OmegaFromRates(const double t[3], const double d[3], double w[3]) {
  // Angles are in radians. At t = 0 the result is just d; at t[1] = 90 degrees c2 is 0 and s2 is
  // 1, so d[0] and d[2] both act on the third axis and can no longer be told apart in w.
  const double c2 = std::cos(t[1]), s2 = std::sin(t[1]);
  const double c3 = std::cos(t[2]), s3 = std::sin(t[2]);
  w[0] = s3 * d[1] + c3 * c2 * d[0];
  w[1] = c3 * d[1] - s3 * c2 * d[0];
  w[2] = s2 * d[0] + d[2];
}

// Its time derivative, from the second rates dd as well.
void OmegaDotFromRates(const double t[3], const double d[3], const double dd[3], double a[3]) {
  // Product rule applied term by term to OmegaFromRates, so the two must change together. The rate
  // products remain even when dd is zero: t = 0, d = (1, 1, 0), dd = 0 gives a = (0, 0, 1).
  const double c2 = std::cos(t[1]), s2 = std::sin(t[1]);
  const double c3 = std::cos(t[2]), s3 = std::sin(t[2]);
  a[0] = c3 * c2 * dd[0] - c3 * s2 * d[0] * d[1] - s3 * c2 * d[0] * d[2] + s3 * dd[1] +
         c3 * d[1] * d[2];
  a[1] = s3 * s2 * d[0] * d[1] - s3 * c2 * dd[0] - c3 * c2 * d[0] * d[2] + c3 * dd[1] -
         s3 * d[1] * d[2];
  a[2] = s2 * dd[0] + c2 * d[0] * d[1] + dd[2];
}

}  // namespace

// The matrix must hold three rows per segment plus one further block of three; with 14 segments
// that is 45 rows, and block 14 is rows 42 to 44. The row count check refuses forces computed for
// another segment count. The caller owns the returned matrix.
Matrix2D* TKelvraModel::GetSegmentForce(int segment, char* title, char** labels,
                                        const TReferenceFrame* reference) const {
  if (!SegmentForces || !ComApplied || SegmentForces->GetRows() != 3 * SegmentCount + 3 ||
      !ValidSegment(segment, true))
    return nullptr;
  Matrix2D* r = new Matrix2D(4, SegmentForces->cols);
  for (int f = 0; f < r->cols; ++f)
    for (int c = 0; c < 3; ++c) r->Set(c, f, SegmentForces->Get(3 * segment + c, f));
  if (HasRotation(reference)) RotateColumns(*r, *reference);
  SetMagnitudeRow(*r);
  Title(title, "%s - %s", SegmentName(segment), "Force (N)");
  Labels(labels, "Fx", "Fy", "Fz", "| F |");
  return r;
}

// Built like GetSegmentForce, but ValidSegment is asked with false. The reference only turns the
// axes: its Origin is not used, so the moment is not carried over to another point.
Matrix2D* TKelvraModel::GetSegmentMoment(int segment, char* title, char** labels,
                                         const TReferenceFrame* reference) const {
  if (!SegmentMoments || !ComApplied || SegmentMoments->GetRows() != 3 * SegmentCount + 3 ||
      !ValidSegment(segment, false))
    return nullptr;
  Matrix2D* r = new Matrix2D(4, SegmentMoments->cols);
  for (int f = 0; f < r->cols; ++f)
    for (int c = 0; c < 3; ++c) r->Set(c, f, SegmentMoments->Get(3 * segment + c, f));
  if (HasRotation(reference)) RotateColumns(*r, *reference);
  SetMagnitudeRow(*r);
  Title(title, "%s - %s", SegmentName(segment), "Moment (N.m)");
  Labels(labels, "Mx", "My", "Mz", "| M |");
  return r;
}

// order 0, 1 or 2 selects position, velocity or acceleration, and any other order gives null.
// extra acts only in the pairs tested below; in any other pair, such as extra 2 with order 2, it
// is ignored and the plain curve is returned.
Matrix2D* TKelvraModel::GetSegmentLinearKinematics(int segment, int order, int extra, char* title,
                                                   char** labels,
                                                   const TReferenceFrame* reference) const {
  if (!HasKinematics() || !ValidSegment(segment, true) || order < 0 || order > 2) return nullptr;
  const int frames = Kinematics->cols, base = segment * kRowsPerSegment;
  Matrix2D* r = new Matrix2D(4, frames);
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  for (int c = 0; c < 3; ++c) {
    Series v = ReadRow(*Kinematics, base + c);
    const double origin = reference ? reference->Origin[c] : 0.0;
    // The origin is constant in time, so it matters to positions; a velocity or acceleration has
    // no use for it.
    for (double& x : v) x -= origin;
    // Order 0 bypasses the recipe, so positions come out as stored, less the origin.
    if (order > 0) SegmentPositionRecipe(v, order, settings);
    WriteRow(*r, c, v);
  }
  const char* text = "Position (m)";
  Labels(labels, "px", "py", "pz", "");
  if (order > 0) {
    // Positions get no magnitude, which is why their fourth label is blank.
    SetMagnitudeRow(*r);
    if (order == 1) {
      text = "Velocity (m/s)";
      Labels(labels, "vx", "vy", "vz", "| V |");
    } else {
      text = "Acceleration (m/s/s)";
      Labels(labels, "ax", "ay", "az", "| A |");
    }
  }
  // Mass terms only where they mean something: momentum and kinetic energy of a
  // velocity, force of an acceleration.
  const double m = BlockMass(segment);
  // Mass times the acceleration of the block. Row 3 is scaled with the others and so remains the
  // length of the vector.
  if (extra == 1 && order == 2) {
    text = "Force (N)";
    Labels(labels, "Fx", "Fy", "Fz", "| F |");
    for (int f = 0; f < frames; ++f)
      for (int row = 0; row < 4; ++row) r->Set(row, f, r->Get(row, f) * m);
  } else if (extra == 1 && order == 1) {
    text = "Momentum ";
    Labels(labels, "Qx", "Qy", "Qz", "| Q |");
    for (int f = 0; f < frames; ++f)
      for (int row = 0; row < 4; ++row) r->Set(row, f, r->Get(row, f) * m);
  } else if (extra == 2 && order == 1) {
    text = "Kinematic Energy";
    Labels(labels, "Ex", "Ey", "Ez", "Ek");
    // Row 3 changes from the speed to the sum of the axis energies. With m = 2 and v = (3, 4, 0)
    // the rows become 9, 16, 0 and 25, which equals half of m times the squared speed.
    for (int f = 0; f < frames; ++f) {
      double sum = 0;
      for (int c = 0; c < 3; ++c) {
        const double v = r->Get(c, f);
        r->Set(c, f, 0.5 * m * v * v);
        sum += 0.5 * m * v * v;
      }
      r->Set(3, f, sum);
    }
  }
  if (reference) {
    const TReferenceFrame& ref = *reference;
    for (int f = 0; f < frames; ++f) {
      double x = r->Get(0, f), y = r->Get(1, f), z = r->Get(2, f);
      RotatePoint(&x, &y, &z, ref.Angles[0], ref.Angles[1], ref.Angles[2]);
      r->Set(0, f, x);
      r->Set(1, f, y);
      r->Set(2, f, z);
    }
  }
  Title(title, "%s - %s ", SegmentName(segment), text);
  return r;
}

// A negative order asks for the derivatives of the three angles themselves: -1 gives their rates,
// -2 their second derivatives. Orders 1 and 2 give the angular velocity vector and its derivative.
// The caller owns the result.
Matrix2D* TKelvraModel::GetSegmentAngularKinematics(int segment, int order, int extra, char* title,
                                                    char** labels) const {
  if (!HasKinematics() || !ValidSegment(segment, false)) return nullptr;
  const int frames = Kinematics->cols, base = segment * kRowsPerSegment;
  Matrix2D* a = new Matrix2D(4, frames);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < 3; ++c) a->Set(c, f, Kinematics->Get(base + kRowAngles + c, f));
  const bool cardan = order < 0;
  if (cardan) {
    order = -order;
    // Momentum, energy and torque are built on the angular velocity vector, not on angle rates, so
    // extra is dropped here and the later tests on it see 0.
    extra = 0;
  }
  const char* unit = Degre ? "Deg" : "Rad";
  const char* name = SegmentName(segment);
  char text[kTextSize];
  if (order == 0) {
    snprintf(text, sizeof text, "Angular Position (%s)", unit);
    Title(title, "%s - %s", name, text);
    Labels(labels, "Rx", "Ry", "Rz", "");
    if (Degre)
      for (int f = 0; f < frames; ++f)
        for (int c = 0; c < 3; ++c) a->Set(c, f, a->Get(c, f) * model::kRadToDeg);
    return a;
  }
  if (order == 2) {
    snprintf(text, sizeof text,
             cardan ? "[Cardan] Angular Acceleration (%s/s/s)"
                    : "[Omega'] Angular Acceleration (%s/s/s)",
             unit);
    if (cardan)
      Labels(labels, "Rx", "Ry", "Rz", "|R''|");
    else
      Labels(labels, "Omega' x", "Omega' y", "Omega' z", "|Omega'|");
  } else {
    snprintf(text, sizeof text,
             cardan ? "[R'] Angular Velocity (%s/s)" : "[Omega] Angular Velocity (%s/s)", unit);
    if (cardan)
      Labels(labels, "Rx'", "Ry'", "Rz'", "|R'|");
    else
      Labels(labels, "Omega x", "Omega y", "Omega z", "|Omega|");
  }
  Matrix2D* r = new Matrix2D(4, frames);
  if (order > 2) {
    Title(title, "%s - %s", name, text);
    delete a;
    return r;
  }
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  Series d1[3], d2[3];
  for (int c = 0; c < 3; ++c) {
    // The angles in a stay in radians up to the end, because the sines and cosines, the inertia
    // products and the final rotation all need them so.
    d1[c] = ReadRow(*a, c);
    AngularStep(d1[c], settings);
    if (order == 2) {
      // The second derivative is a second AngularStep over the output of the first, so any change
      // to that step acts twice on accelerations.
      d2[c] = d1[c];
      AngularStep(d2[c], settings);
    }
  }
  // Which quantity the rows hold decides how they are expressed: vectors
  // (angular velocity, acceleration, momentum, torque) are turned from the
  // segment's axes into laboratory axes like every other vector of the model;
  // angle rates and per-axis energies are not vectors.
  bool vector = !cardan;
  bool energy = false;
  for (int f = 0; f < frames; ++f) {
    const double t[3] = {a->Get(0, f), a->Get(1, f), a->Get(2, f)};
    const double d[3] = {d1[0][f], d1[1][f], d1[2][f]};
    double out[3];
    double w[3];
    OmegaFromRates(t, d, w);
    double ixx = 0, iyy = 0, izz = 0;
    // Inertia is fetched frame by frame, and only when a mass quantity is wanted.
    if (extra != 0) GetSegmentInertia(segment, nullptr, &ixx, &iyy, &izz, f);
    if (order == 1) {
      for (int c = 0; c < 3; ++c) out[c] = cardan ? d[c] : w[c];
      double last = Magnitude(out[0], out[1], out[2]);
      if (extra == 1) {
        // Each component is multiplied by its own moment of inertia, which holds only while w is
        // still in the segment's axes; the turn to laboratory axes must come after.
        out[0] = ixx * w[0], out[1] = iyy * w[1], out[2] = izz * w[2];
        last = Magnitude(out[0], out[1], out[2]);
      } else if (extra == 2) {
        out[0] = 0.5 * ixx * w[0] * w[0];
        out[1] = 0.5 * iyy * w[1] * w[1];
        out[2] = 0.5 * izz * w[2] * w[2];
        // The total is a sum of energies, not the magnitude of the three rows.
        last = out[0] + out[1] + out[2];
        energy = true;
      }
      for (int c = 0; c < 3; ++c) r->Set(c, f, out[c]);
      r->Set(3, f, last);
    } else {
      const double dd[3] = {d2[0][f], d2[1][f], d2[2][f]};
      double wd[3];
      OmegaDotFromRates(t, d, dd, wd);
      for (int c = 0; c < 3; ++c) out[c] = cardan ? dd[c] : wd[c];
      if (extra != 0) {
        // Euler's equations for a rigid body in its principal axes. With ixx = 2, iyy = 3, izz =
        // 1, w = (0, 2, 1) and wd = 0, the x torque is -(3 - 1) * 2 * 1 = -4. An axis of zero
        // inertia gets 0 instead of the cross term of the other two.
        out[0] = ixx != 0 ? ixx * wd[0] - (iyy - izz) * w[1] * w[2] : 0.0;
        out[1] = iyy != 0 ? iyy * wd[1] - (izz - ixx) * w[2] * w[0] : 0.0;
        out[2] = izz != 0 ? izz * wd[2] - (ixx - iyy) * w[0] * w[1] : 0.0;
      }
      for (int c = 0; c < 3; ++c) r->Set(c, f, out[c]);
      r->Set(3, f, Magnitude(out[0], out[1], out[2]));
    }
  }
  if (order == 1 && extra == 2) {
    snprintf(text, sizeof text, "%s", "Angular Kinematic Energy");
    Labels(labels, "Er x", "Er y", "Er z", "Er");
  } else if (order == 1 && extra == 1) {
    Labels(labels, "Qr x", "Qr y", "Qr z", "|Q|");
  } else if (order == 2 && extra != 0) {
    snprintf(text, sizeof text, "%s", "Torque (N.m)");
    Labels(labels, "Mx", "My", "Mz", "|M|");
  }
  Title(title, "%s - %s", name, text);
  // Only angle-based curves follow the degree setting. Momentum, energy and torque are defined on
  // radians and must not be scaled.
  if (Degre && extra == 0)
    for (int f = 0; f < frames; ++f)
      for (int row = 0; row < 4; ++row) r->Set(row, f, r->Get(row, f) * model::kRadToDeg);
  // Uses the segment's own angles at the same frame, so a must not be freed earlier. Row 3 needs
  // no update because a rotation keeps the length.
  if (vector && !energy) {
    for (int f = 0; f < frames; ++f) {
      double x = r->Get(0, f), y = r->Get(1, f), z = r->Get(2, f);
      RotatePoint(&x, &y, &z, a->Get(0, f), a->Get(1, f), a->Get(2, f));
      r->Set(0, f, x);
      r->Set(1, f, y);
      r->Set(2, f, z);
    }
  }
  delete a;
  return r;
}

// Height is row 2 of the block, measured from the reference origin, and the angles of the
// reference are not used. The absolute value accepts gravity of either sign: mass 10, gravity
// -9.81 and a height of 1.2 over an origin at 0.2 give 98.1. Below the origin the energy is
// negative.
Matrix2D* TKelvraModel::GetSegmentPotentialEnergy(int segment,
                                                  const TReferenceFrame* reference) const {
  if (!HasKinematics() || !ValidSegment(segment, true)) return nullptr;
  const int frames = Kinematics->cols, base = segment * kRowsPerSegment;
  Matrix2D* r = new Matrix2D(1, frames);
  const double m = BlockMass(segment), z0 = reference ? reference->Origin[2] : 0.0;
  for (int f = 0; f < frames; ++f)
    r->Set(0, f, std::fabs(Gravity) * m * (Kinematics->Get(base + 2, f) - z0));
  return r;
}

namespace {

// Does not check the range: the caller must ensure that first + count stays within the rows of k.
// The new matrix belongs to the caller.
Matrix2D* CopyRows(const Matrix2D& k, int first, int count) {
  Matrix2D* r = new Matrix2D(count, k.cols);
  for (int f = 0; f < k.cols; ++f)
    for (int i = 0; i < count; ++i) r->Set(i, f, k.Get(first + i, f));
  return r;
}

}  // namespace

Matrix2D* TKelvraModel::GetSegmentAngleAxis(int segment) const {
  if (!HasKinematics() || !ValidSegment(segment, false)) return nullptr;
  return CopyRows(*Kinematics, segment * kRowsPerSegment + kRowAxisAngle, 4);
}

Matrix2D* TKelvraModel::GetSegmentQuaternion(int segment) const {
  if (!HasKinematics() || !ValidSegment(segment, false)) return nullptr;
  return CopyRows(*Kinematics, segment * kRowsPerSegment + kRowQuaternion, 4);
}

Matrix2D* TKelvraModel::GetSegmentOrientation(TC3DData* trial, int segment) const {
  if (AngleType == kAngleAxisType) return GetSegmentAngleAxis(segment);
  if (AngleType == kQuaternionType) return GetSegmentQuaternion(segment);
  // A type that is neither of the two above and not below kAngleAxisType falls back to angle
  // sequence 0.
  return GetSegmentEulerAngles(trial, segment, AngleType < kAngleAxisType ? AngleType : 0);
}

// Combines three curves computed elsewhere in the class. Ek is translation plus rotation; Ep stays
// in its own row and is not added to it.
Matrix2D* TKelvraModel::GetSegmentEnergies(int segment, char* title, char** labels,
                                           const TReferenceFrame* reference) const {
  if (!HasKinematics() || !ValidSegment(segment, true)) return nullptr;
  Matrix2D* e2 = GetSegmentLinearKinematics(segment, 1, 2, nullptr, nullptr, reference);
  Matrix2D* ep = GetSegmentPotentialEnergy(segment, reference);
  if (!e2 || !ep) {
    // Either pointer may be null here; deleting null does nothing, so the one that was built is
    // freed.
    delete e2;
    delete ep;
    return nullptr;
  }
  // Null for a block that ValidSegment accepts only with true; its rotational energy then counts
  // as 0 and the other curves are still returned.
  Matrix2D* e1 = GetSegmentAngularKinematics(segment, 1, 2, nullptr, nullptr);
  Matrix2D* r = new Matrix2D(4, e2->cols);
  for (int f = 0; f < r->cols; ++f) {
    // Only the totals in row 3 are read, and these do not change when the reference turns rows 0
    // to 2.
    const double translation = e2->Get(3, f), rotation = e1 ? e1->Get(3, f) : 0.0;
    r->Set(0, f, translation);
    r->Set(1, f, rotation);
    r->Set(2, f, translation + rotation);
    r->Set(3, f, ep->Get(0, f));
  }
  delete e1;
  delete e2;
  delete ep;
  Title(title, "%s", "Total Energies");
  Labels(labels, "E trans", "E rot", "Ek", "Ep");
  return r;
}
