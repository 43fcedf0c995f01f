// Curves of one joint: force, moment, centre kinematics, angles and powers,
// read from what the inverse dynamics left in the joint record.
#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"
#include "model/KelvraModel.h"
#include "model/ModelConstants.h"
#include "model/ResultText.h"
#include "model/SeriesRecipes.h"

using namespace result_text;

namespace {

// The copy leaves the joint record in possession of its own matrix, so the caller may delete or
// alter the result freely. Row 3 is worked out per frame from the three rows just copied.
Matrix2D* VectorWithMagnitude(const Matrix2D& source) {
  Matrix2D* r = new Matrix2D(4, source.cols);
  for (int f = 0; f < source.cols; ++f) {
    double v[3];
    for (int c = 0; c < 3; ++c) r->Set(c, f, v[c] = source.Get(c, f));
    r->Set(3, f, Magnitude(v[0], v[1], v[2]));
  }
  return r;
}

// Gate shared by the getters below. The index is held against both JointCount and the fixed table
// size before the slot is read, and the slot itself may be null, so callers still test the
// returned pointer.
const TModelJoint* ComputedJoint(const TKelvraModel& m, int joint) {
  if (!m.JointsComputed || joint < 0 || joint >= m.JointCount || joint >= TKelvraModel::kMaxJoints)
    return nullptr;
  return m.Joints[joint];
}

}  // namespace

Matrix2D* TKelvraModel::GetJointForce(int joint) const {
  const TModelJoint* j = ComputedJoint(*this, joint);
  return j && j->Force ? VectorWithMagnitude(*j->Force) : nullptr;
}

Matrix2D* TKelvraModel::GetJointMoment(int joint) const {
  const TModelJoint* j = ComputedJoint(*this, joint);
  return j && j->Moment ? VectorWithMagnitude(*j->Moment) : nullptr;
}

// The centre rows are smoothed or differentiated one at a time by JointCentreRecipe. The order is
// checked before the allocation, so a refusal leaves nothing to delete.
Matrix2D* TKelvraModel::GetJointLinearKinematics(int joint, int order) const {
  const TModelJoint* j = ComputedJoint(*this, joint);
  if (!j || !j->Center || order < 0 || order > 2) return nullptr;
  // The initialiser is positional: its order has to follow the declaration of TRecipeSettings.
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  Matrix2D* r = new Matrix2D(4, j->Center->cols);
  for (int c = 0; c < 3; ++c) {
    Series v = ReadRow(*j->Center, c);
    JointCentreRecipe(v, order, settings);
    WriteRow(*r, c, v);
  }
  // Taken after the recipe has run, so for order 1 this row is the magnitude of the velocity and
  // not the derivative of a distance.
  for (int f = 0; f < r->cols; ++f)
    r->Set(3, f, Magnitude(r->Get(0, f), r->Get(1, f), r->Get(2, f)));
  return r;
}

// Center serves only as a presence test and frame count here; the angles come from rows 8 to 10 of
// Axis, or stay zero without it. For orders 1 and 2 the angle rates are combined into angular
// velocity or acceleration components.
Matrix2D* TKelvraModel::GetJointAngularKinematics(int joint, int order) const {
  const TModelJoint* j = ComputedJoint(*this, joint);
  if (!j || !j->Center) return nullptr;
  const int frames = j->Center->cols;
  Matrix2D* r = new Matrix2D(4, frames);
  // Unlike the linear getter, an unknown order returns an allocated matrix that nothing has been
  // written to.
  if (order < 0 || order > 2) return r;
  Series angles[3];
  for (int c = 0; c < 3; ++c) {
    angles[c].assign(frames, 0.0);
    if (j->Axis)
      for (int f = 0; f < frames; ++f) angles[c][f] = j->Axis->Get(8 + c, f);
  }
  // Applied to finished values only, because the sines, cosines and products of rates below need
  // radians.
  const double scale = Degre ? model::kRadToDeg : 1.0;
  if (order == 0) {
    for (int c = 0; c < 3; ++c)
      for (int f = 0; f < frames; ++f) r->Set(c, f, angles[c][f] * scale);
    return r;
  }
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  Series d1[3], d2[3];
  for (int c = 0; c < 3; ++c) {
    d1[c] = angles[c];
    AngularStep(d1[c], settings);
    if (order == 2) {
      // The second derivative starts from the first, and both are kept because the acceleration
      // formula uses them together.
      d2[c] = d1[c];
      AngularStep(d2[c], settings);
    }
  }
  for (int f = 0; f < frames; ++f) {
    const double c2 = std::cos(angles[1][f]), s2 = std::sin(angles[1][f]);
    const double c3 = std::cos(angles[2][f]), s3 = std::sin(angles[2][f]);
    const double d[3] = {d1[0][f], d1[1][f], d1[2][f]};
    double out[3];
    if (order == 1) {
      // Angular velocity in the axes of the moving frame for successive x, y, z rotations, which
      // is why the first angle does not appear. With the second angle 0 and the third 90 degrees,
      // rates (a, b, c) give (b, -a, c).
      out[0] = s3 * d[1] + c3 * c2 * d[0];
      out[1] = c3 * d[1] - s3 * c2 * d[0];
      out[2] = s2 * d[0] + d[2];
    } else {
      const double dd[3] = {d2[0][f], d2[1][f], d2[2][f]};
      // Time derivative of the three order 1 expressions by the product rule; a change to one set
      // of formulas must be carried into the other.
      out[0] = c3 * c2 * dd[0] - c3 * s2 * d[0] * d[1] - s3 * c2 * d[0] * d[2] + s3 * dd[1] +
               c3 * d[1] * d[2];
      out[1] = s3 * s2 * d[0] * d[1] - s3 * c2 * dd[0] - c3 * c2 * d[0] * d[2] + c3 * dd[1] -
               s3 * d[1] * d[2];
      out[2] = s2 * dd[0] + c2 * d[0] * d[1] + dd[2];
    }
    for (int c = 0; c < 3; ++c) r->Set(c, f, out[c] * scale);
    r->Set(3, f, Magnitude(out[0], out[1], out[2]) * scale);
  }
  return r;
}

// Multiplies each force component by the centre velocity on the same axis. Records without a
// distal segment and node records are refused.
Matrix2D* TKelvraModel::GetJointPower(int joint) const {
  const TModelJoint* j = ComputedJoint(*this, joint);
  if (!j || j->Distal == -1 || j->Nodes != 0 || !j->Center || !j->Force) return nullptr;
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  Matrix2D* r = new Matrix2D(4, j->Center->cols);
  for (int c = 0; c < 3; ++c) {
    Series v = ReadRow(*j->Center, c);
    JointCentreRecipe(v, 1, settings);
    for (int f = 0; f < r->cols; ++f) r->Set(c, f, j->Force->Get(c, f) * v[f]);
  }
  // Power is signed, so row 3 is a sum: 200, -50 and 0 W give 150 W.
  for (int f = 0; f < r->cols; ++f) r->Set(3, f, r->Get(0, f) + r->Get(1, f) + r->Get(2, f));
  return r;
}

// Uses the angular velocity of the distal segment relative to the proximal one. One absent side
// counts as not turning; only when both are absent is the joint refused.
Matrix2D* TKelvraModel::GetMuscularPower(int joint) const {
  const TModelJoint* j = ComputedJoint(*this, joint);
  if (!j || (j->Distal == -1 && j->Proximal == -1) || j->Nodes != 0 || !j->Moment || !j->Center)
    return nullptr;
  Matrix2D* distal = GetSegmentAngularKinematics(j->Distal, 1, 0, nullptr, nullptr);
  // When both ends name the same segment nothing is subtracted, and the distal velocity enters the
  // power in full.
  Matrix2D* proximal = (j->Proximal != -1 && j->Proximal != j->Distal)
                           ? GetSegmentAngularKinematics(j->Proximal, 1, 0, nullptr, nullptr)
                           : nullptr;
  // Power is moment times angular velocity in radians per second (watts),
  // whatever unit the angular-velocity curves are shown in.
  const double toRadians = Degre ? 1.0 / model::kRadToDeg : 1.0;
  Matrix2D* r = new Matrix2D(4, j->Center->cols);
  for (int f = 0; f < r->cols; ++f) {
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
      const double wd = distal ? distal->Get(c, f) : 0.0;
      const double wp = proximal ? proximal->Get(c, f) : 0.0;
      // With degrees on, 10 N m at a relative 180 degrees per second gives 1800 / 57.3, about 31.4
      // W.
      const double p = j->Moment->Get(c, f) * (wd - wp) * toRadians;
      r->Set(c, f, p);
      sum += p;
    }
    r->Set(3, f, sum);
  }
  delete distal;
  delete proximal;
  return r;
}
