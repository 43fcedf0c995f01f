// Inverse dynamics: the resultant force and moment every segment needs for its motion, then the
// Newton-Euler pass along the joint list from the external forces of the contact joints.
#include <algorithm>
#include <memory>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/KelvraModel.h"
#include "model/MyFilter.h"
#include "model/SeriesRecipes.h"
#include "model/Vec3.h"

namespace {

using Owned = std::unique_ptr<Matrix2D>;

// Column f of rows row .. row + 2 of m (zero without a matrix).
Vec3 At(const Matrix2D* m, int row, int f) {
  // Neither row nor f is tested against the matrix size, so callers settle that first, mostly
  // through Fits.
  return m ? ReadVec3(*m, row, f) : Vec3{};
}

// A joint result matrix usable for n frames.
bool Fits(const Matrix2D* m, int n) {
  return m && m->rows >= 3 && m->cols >= n;
}

}  // namespace

bool TKelvraModel::ComputeSegmentModel(TC3DData* trial, int firstFrame, int lastFrame,
                                       TLabelList* warnings) {
  delete Kinematics;
  delete SegmentForces;
  delete SegmentMoments;
  // Cleared before the rebuild, so a ComputeSegments call that returns null leaves no pointer to
  // freed results.
  Kinematics = SegmentForces = SegmentMoments = nullptr;
  double q = 0;
  Kinematics = ComputeSegments(trial, &q, Degre, Invalid, Coupure, Gravity, firstFrame, lastFrame,
                               warnings, 0.00001, true, true, true);
  if (Kinematics) {
    // Built without the contact loads because InverseDynamics subtracts those itself; added here
    // as well, they would cancel out of the joint force.
    SegmentForces = ComputeSegmentForces(false);
    SegmentMoments = ComputeSegmentMoments(false);
  }
  return Kinematics != nullptr;
}

// Mass times acceleration, three rows per segment and a last block for the whole body. The caller
// owns the matrix.
Matrix2D* TKelvraModel::ComputeSegmentForces(bool withContact) const {
  if (!HasKinematics()) return nullptr;
  const int frames = Kinematics->cols;
  Matrix2D* r = new Matrix2D(SegmentCount * 3 + 3, frames);
  MyFilter filter;  // missing value 0
  for (int b = 0; b <= SegmentCount; ++b) {
    double mass;
    if (b < SegmentCount) {
      // Mass is a fraction of TotalMass while AddMass is absolute: a total of 70 with fractions
      // 0.1 and an added 0.5 gives 7.5. InverseDynamics builds the weight from the same sum, so
      // change both together.
      mass = Bodies[b]->Mass * TotalMass;
      if (Bodies[b]->AddMass > 0) mass += Bodies[b]->AddMass;
    } else {
      mass = SegmentMass;
      for (int s = 0; s < SegmentCount; ++s)
        if (Bodies[s]->AddMass > 0) mass += Bodies[s]->AddMass;
    }
    // The whole-body block has no entry in Bodies, so b is tested before the array is indexed.
    const Matrix2D* contact = b < SegmentCount && withContact ? Bodies[b]->ContactForce : nullptr;
    for (int k = 0; k < 3; ++k) {
      Series v = ReadRow(*Kinematics, b * kRowsPerSegment + k);
      const int n = int(v.size());
      // Smoothing comes before the derivatives, which would amplify the noise.
      filter.Butterworth(v.data(), n, Coupure, PointRate, false);
      if (SplineOn) {
        filter.DiffCubicSpline(v.data(), n, PointRate, 2);
      } else {
        // Two first-derivative passes stand in for the spline's single second-order call.
        filter.DiffInterpolate5(v.data(), n, PointRate);
        filter.DiffInterpolate5(v.data(), n, PointRate);
        if (AvgOn) filter.MovingAverage(v.data(), n, Coupure, PointRate);
      }
      for (int f = 0; f < frames; ++f) {
        double value = v[f] * mass;
        if (contact) {
          const double c = contact->Get(k, f);
          if (c != 0) value += c;
        }
        r->Set(3 * b + k, f, value);
      }
    }
  }
  return r;
}

Matrix2D* TKelvraModel::ComputeSegmentMoments(bool withContact) const {
  if (!HasKinematics()) return nullptr;
  const int frames = Kinematics->cols;
  Matrix2D* r = new Matrix2D(SegmentCount * 3 + 3, frames);
  for (int b = 0; b < SegmentCount; ++b) {
    // A null result is read as zero by At, which leaves the segment's moment at its contact part
    // or 0.
    Owned torque(GetSegmentAngularKinematics(b, 2, 1, nullptr, nullptr));
    const Matrix2D* contact = withContact ? Bodies[b]->ContactMoment : nullptr;
    for (int f = 0; f < frames; ++f) {
      Vec3 m = At(torque.get(), 0, f);
      if (contact) m = m + At(contact, 0, f);
      WriteVec3(*r, 3 * b, f, m);
    }
  }
  // The whole-body block has no angular motion of its own: it stays 0.
  return r;
}

// Walks the list once in order, so a joint must come after those that load its distal segment.
// Contact joints are rewritten in place: a second pass with InverseReaction set would turn their
// signs back, so rebuild them first.
bool TKelvraModel::InverseDynamics(TC3DData* trial) {
  if (!trial || JointCount <= 0 || !Kinematics) return false;
  const int n = Kinematics->cols;
  const bool planar = trial->GetDimension() == 2;
  const int count = std::min(JointCount, int(kMaxJoints));
  // Without usable segment results only the contact joints are processed.
  const bool segmentResults = Fits(SegmentForces, n) && Fits(SegmentMoments, n) &&
                              SegmentForces->rows >= 3 * SegmentCount &&
                              SegmentMoments->rows >= 3 * SegmentCount;
  for (int j = 0; j < count; ++j) {
    TModelJoint* joint = Joints[j];
    if (joint->Distal == -1 && joint->Nodes > 0) continue;  // a node only gathers joints

    if (joint->Distal == -1) {
      // Contact joint: its moment moves from the point of application to its marker.
      if (!Fits(joint->Force, n) || !Fits(joint->Moment, n) || !Fits(joint->Center, n)) continue;
      const int points = trial->GetNumPoints();
      const bool hasMarker = joint->Position >= 0 && joint->Position < points;
      // Without a marker the moment stays referred to its point of application.
      Owned P(hasMarker ? MarkerTrajectory(trial, joint->Position) : nullptr);
      const double sign = InverseReaction ? -1.0 : 1.0;
      for (int f = 0; f < n; ++f) {
        const Vec3 F = At(joint->Force, 0, f), C = At(joint->Center, 0, f);
        Vec3 M = At(joint->Moment, 0, f);
        // Moving the moment from C to the marker adds the lever arm crossed with F: an arm of
        // (0.1, 0, 0) and a force of (0, 0, 500) add (0, -50, 0).
        if (P) M = M + Cross(C - At(P.get(), 0, f), F);
        WriteVec3(*joint->Moment, 0, f, sign * M);
        WriteVec3(*joint->Force, 0, f, sign * F);
      }
      // Center must follow the moment to its new reference point, since later joints take their
      // lever arms from it. The loop above still needs the old one.
      if (P && P->cols >= n) {
        delete joint->Center;
        joint->Center = P.release();
      }
      continue;
    }

    // Joint with a distal segment D: between segments, or the last joint of a chain.
    const int D = joint->Distal;
    if (D < 0 || D >= SegmentCount || !segmentResults) continue;
    if (!joint->Center && joint->Position >= 0 && joint->Position < trial->GetNumPoints())
      joint->Center = MarkerTrajectory(trial, joint->Position);
    if (!Fits(joint->Center, n)) continue;  // no point to refer the moment to
    const TModelBody* body = Bodies[D];
    double W = TotalMass * body->Mass * Gravity;
    if (body->AddMass > 0) W += Gravity * body->AddMass;

    // The joints whose forces act on D from its distal side.
    std::vector<const TModelJoint*> loads;
    // With a node on D, the gathered joints replace the previous joint as its loads.
    const int node = FindNode(D);
    if (node >= 0) {
      const TModelJoint* nj = Joints[node];
      for (int i = 0; i < nj->Nodes && i < TModelJoint::kMaxNodes; ++i) {
        const int index = nj->Node[i];
        if (index >= 0 && index < count) loads.push_back(Joints[index]);
      }
    } else {
      // The first joint has no predecessor to take loads from.
      if (j == 0) continue;
      const TModelJoint* previous = Joints[j - 1];
      if (!Fits(previous->Force, n) || !Fits(previous->Moment, n) || !Fits(previous->Center, n))
        continue;
      loads.push_back(previous);
    }
    const Matrix2D* contactForce = Fits(body->ContactForce, n) ? body->ContactForce : nullptr;
    const Matrix2D* contactMoment = Fits(body->ContactMoment, n) ? body->ContactMoment : nullptr;

    Owned force(new Matrix2D(3, n)), moment(new Matrix2D(3, n));
    for (int f = 0; f < n; ++f) {
      Vec3 F = At(SegmentForces, 3 * D, f);
      for (const TModelJoint* l : loads)
        if (Fits(l->Force, n)) F = F - At(l->Force, 0, f);
      // W counts as a signed force along z: 7.5 kg with Gravity at -9.81 gives -73.575, which
      // raises F.z by 73.575.
      F.z -= W;
      F = F - At(contactForce, 0, f);  // F: what the proximal side exerts on D
      // Stored negated, as the load D puts on its proximal neighbour, so the next joint can
      // subtract it like an external force.
      WriteVec3(*force, 0, f, -F);

      // All moments are balanced about c, the position whose acceleration gave SegmentForces.
      const Vec3 c = At(Kinematics, D * kRowsPerSegment, f);
      const Vec3 r = At(joint->Center, 0, f) - c;
      Vec3 A;
      for (const TModelJoint* l : loads) {
        if (!Fits(l->Force, n) || !Fits(l->Moment, n) || !Fits(l->Center, n)) continue;
        A = A + At(l->Moment, 0, f) + Cross(At(l->Center, 0, f) - c, At(l->Force, 0, f));
      }
      A = A + At(contactMoment, 0, f) + Cross(r, F);
      // The balance about c makes the proximal moment on D equal to the segment moment minus A; M
      // is its opposite, matching the sign of the stored force.
      const Vec3 M = A - At(SegmentMoments, 3 * D, f);
      if (planar && node < 0)
        WriteVec3(*moment, 0, f, {0.0, M.y, 0.0});
      else
        WriteVec3(*moment, 0, f, M);
    }
    // The old results go only after the last frame is computed; the joint then owns the new ones,
    // which later joints read as loads.
    delete joint->Force;
    delete joint->Moment;
    joint->Force = force.release();
    joint->Moment = moment.release();
  }
  // Set even when some joints were skipped, so it does not promise a force and moment on each
  // joint.
  JointsComputed = true;
  return true;
}
