// The joint list that the inverse dynamics walks: contact joints (external forces from plates,
// analog channels or a sensor carried by a segment), joints between segments, last joints at
// the free end of a chain, and nodes gathering several joints on one segment.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "C3DFile/C3DData.h"
#include "C3DFile/ForcePlateTypes.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Matrix4.h"
#include "C3DFile/geometry/Vector3D.h"
#include "model/KelvraModel.h"
#include "model/SeriesRecipes.h"

namespace {

using Owned = std::unique_ptr<Matrix2D>;

// Nearest analog sample of a frame (halves away from zero).
int AnalogSample(int frame, double ratio) {
  return int(std::round(frame * ratio));
}

// Low-pass filter of every row of m with the model's cut-off (missing value 0).
void FilterRows(Matrix2D& m, const TRecipeSettings& settings) {
  for (int row = 0; row < m.rows; ++row) {
    Series v = ReadRow(m, row);
    LowPass(v, settings, 0.0);
    WriteRow(m, row, v);
  }
}

}  // namespace

bool TKelvraModel::AddJointRecord(int distal, int proximal, int position, const char* name,
                                  Matrix2D* center, Matrix2D* axis, int type, Matrix2D* force,
                                  Matrix2D* moment, int plate, const int channels[8],
                                  const double delta[4], int local, int contactRow, int normal,
                                  bool cop) {
  Owned c(center), a(axis), f(force), m(moment);
  if (JointCount < 0 || JointCount >= kMaxJoints) return false;
  // Segment indices come from model files and the editor: they must name a segment in use
  // before anything indexes a table with them.
  if (!JointSegment(distal) || !JointSegment(proximal)) return false;
  if (distal != -1 && !TestJoint(distal, proximal)) return false;
  TModelJoint* j = Joints[JointCount];
  delete j->Force;
  delete j->Moment;
  delete j->Center;
  delete j->Axis;
  j->Distal = distal;
  j->Proximal = proximal;
  j->Position = position;
  j->SetBaseName(name);
  j->Center = c.release();
  j->Axis = a.release();
  j->Type = j->Axis ? type : 0;
  j->Force = f.release();
  j->Moment = m.release();
  j->PF = plate;
  if (channels) std::copy(channels, channels + 8, j->Channels);
  if (delta) std::copy(delta, delta + 4, j->Delta);
  j->Local = local;
  j->ContactRow = contactRow;
  j->Normal = normal;
  j->CoP = cop;
  j->Nodes = 0;
  j->Index = JointCount;
  ++JointCount;
  return true;
}

bool TKelvraModel::TestJoint(int distal, int proximal) const {
  const int count = std::min(JointCount, int(kMaxJoints));
  for (int i = 0; i < count; ++i)
    if (Joints[i]->Distal == distal && Joints[i]->Proximal == proximal) return false;
  if (count <= 0) return true;
  if (distal != -1 && FindNode(distal) >= 0) return true;
  return distal == Joints[count - 1]->Proximal;
}

int TKelvraModel::FindNode(int segment) const {
  if (segment == -1) return -1;
  const int count = std::min(JointCount, int(kMaxJoints));
  for (int i = 0; i < count; ++i) {
    const TModelJoint* j = Joints[i];
    if (j->Distal == -1 && j->Nodes > 0 && j->Proximal == segment) return i;
  }
  return -1;
}

bool TKelvraModel::CheckJointIndices(const int* joints, int count) const {
  if (count <= 0) return true;
  if (!joints) return false;
  for (int i = 0; i < count; ++i)
    if (joints[i] < 0 || joints[i] >= JointCount) return false;
  return true;
}

bool TKelvraModel::AddNode(int segment, const int* joints, int count) {
  if (JointCount < 0 || JointCount >= kMaxJoints) return false;
  if (!JointSegment(segment) || !CheckJointIndices(joints, count)) return false;
  if (count < 0) count = 0;
  const int existing = FindNode(segment);
  TModelJoint* node = existing >= 0 ? Joints[existing] : Joints[JointCount];
  const int already = existing >= 0 ? node->Nodes : 0;
  // A node has room for 32 joints; a longer list is refused rather than cut.
  if (already + count > TModelJoint::kMaxNodes) return false;
  if (existing < 0) {
    delete node->Force;
    delete node->Moment;
    delete node->Center;
    delete node->Axis;
    node->Force = node->Moment = node->Center = node->Axis = nullptr;
    node->Distal = -1;
    node->Proximal = segment;
    node->Position = -1;
    node->Type = 0;
    node->Index = JointCount;
    ++JointCount;
  }
  for (int i = 0; i < count; ++i) node->Node[already + i] = joints[i];
  node->Nodes = already + count;
  return true;
}

bool TKelvraModel::MakeFirstJoint(int plate, const double delta[4], const int channels[8],
                                  int normal, bool useAnalog, bool cop, TC3DData* trial,
                                  int position1, int position2, bool positionFromSegment, int local,
                                  int segment, const char* label1, const char* label2) {
  if (!Kinematics || !trial || segment < 0 || segment >= SegmentCount) return false;
  if (JointCount < 0 || JointCount >= kMaxJoints) return false;
  const int n = trial->GetFrameCount();
  const int dim = trial->GetDimension();
  const int pointCount = trial->GetNumPoints();
  if (n <= 0) return false;
  const int origin = local > 0 ? local - 1 : -local - 1;
  if (local != 0 && (origin < 0 || origin >= pointCount)) return false;

  // The record keeps the offsets in trial units; the computation uses metres. Dividing the
  // stored values would shrink them again at every rebuild of the model.
  const double h = delta ? delta[3] : 0.0;
  const double d[3] = {delta ? delta[0] / Divide : 0.0, delta ? delta[1] / Divide : 0.0,
                       delta ? delta[2] / Divide : 0.0};

  Owned F(new Matrix2D(3, n)), M(new Matrix2D(3, n)), C(new Matrix2D(3, n));
  Matrix2D* analog = trial->analog;
  const bool hasAnalog = analog && analog->rows > 0 && analog->cols > 0;
  const bool copMode = hasAnalog && ((analog->rows <= 6 && dim > 2) || cop);

  // Three more rows for this contact in the model's contact matrices.
  int r = 0;
  if (ContactPositions && ContactForces) {
    r = ContactPositions->rows;
    if (ContactForces->rows != r || !ContactPositions->AddRows(3) || !ContactForces->AddRows(3))
      return false;
  } else {
    delete ContactPositions;
    delete ContactForces;
    ContactPositions = new Matrix2D(3, n);
    ContactForces = new Matrix2D(3, n);
  }
  Matrix2D& positions = *ContactPositions;
  Matrix2D& forces = *ContactForces;

  const bool planar = dim == 2;
  for (int i = 0; i < n; ++i) {
    C->Set(0, i, d[0]);
    C->Set(1, i, planar ? 0.0 : d[1]);
    C->Set(2, i, planar ? d[1] : d[2]);
  }

  if (hasAnalog && useAnalog) {
    const double ratio = trial->GetAnalogRatio();
    const bool fromPlate = plate > 0 && trial->GetPlateCount() > 0;
    for (int i = 0; i < n; ++i) {
      const int s = AnalogSample(i, ratio);
      double v[6] = {0, 0, 0, 0, 0, 0}, x = 0, y = 0, z = 0;
      if (fromPlate) {
        TPlateForces pf;
        if (trial->GetPlateForces(plate - 1, s, &pf, float(FZseuil), false)) {
          for (int k = 0; k < 3; ++k) {
            v[k] = pf.force[k];
            v[3 + k] = pf.moment[k];
          }
          x = pf.centreOfPressure[0], y = pf.centreOfPressure[1], z = pf.centreOfPressure[2];
        }
      } else if (s >= 0 && s < analog->cols) {
        auto channel = [&](int k) {
          const int c = channels ? channels[k] : -1;
          return c >= 0 && c < analog->rows ? analog->Get(c, s) : 0.0;
        };
        for (int k = 0; k < 6; ++k) v[k] = channel(k);
        if (copMode) {
          if (std::fabs(v[2]) > FZseuil) x = -v[4] / v[2], y = v[3] / v[2];
        } else {
          x = channel(6), y = channel(7);
        }
      }
      if (!planar) {
        const double p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) {
          positions.Set(r + k, i, p[k]);
          forces.Set(r + k, i, v[k]);
          F->Set(k, i, v[k]);
          M->Set(k, i, v[3 + k]);
        }
      } else {
        positions.Set(r, i, x), positions.Set(r + 1, i, 0.0), positions.Set(r + 2, i, y);
        forces.Set(r, i, v[0]), forces.Set(r + 1, i, 0.0), forces.Set(r + 2, i, v[1]);
        F->Set(0, i, v[0]), F->Set(1, i, 0.0), F->Set(2, i, v[1]);
        M->Set(0, i, 0.0), M->Set(1, i, v[4]), M->Set(2, i, 0.0);
      }
    }
  }

  if (local != 0) {
    Owned O(MarkerTrajectory(trial, origin));
    const int base = segment * kRowsPerSegment;
    for (int i = 0; i < n; ++i) {
      const double o[3] = {O->Get(0, i), O->Get(1, i), O->Get(2, i)};
      if (local < 0) {
        for (int k = 0; k < 3; ++k) {
          C->Set(k, i, o[k] + d[k]);
          positions.Set(r + k, i, o[k] + d[k]);
        }
        continue;
      }
      // A sensor carried by the segment measures in the segment's axes: its force, moment and
      // point of pressure are turned into laboratory axes by the segment's rotation.
      const double a = Kinematics->Get(base + kRowAngles, i);
      const double b = Kinematics->Get(base + kRowAngles + 1, i);
      const double c = Kinematics->Get(base + kRowAngles + 2, i);
      const double fx = F->Get(0, i), fy = F->Get(1, i), fz = F->Get(2, i);
      const double mx = M->Get(0, i), my = M->Get(1, i), mz = M->Get(2, i);
      double px = 0, py = 0, pz = 0;
      if (normal != 0 && std::fabs(fz) > FZseuil) {
        px = (h * fx - my) / fz, py = (h * fy + mx) / fz, pz = h;
      } else if (normal == 0 && std::fabs(fx) > FZseuil) {
        px = h, py = (h * fy + mz) / fx, pz = (h * fx - my) / fx;
      }
      double f3[3] = {fx, fy, fz}, m3[3] = {mx, my, mz}, p3[3] = {px, py, pz},
             d3[3] = {d[0], d[1], d[2]};
      RotatePoint(&f3[0], &f3[1], &f3[2], a, b, c);
      RotatePoint(&m3[0], &m3[1], &m3[2], a, b, c);
      RotatePoint(&p3[0], &p3[1], &p3[2], a, b, c);
      RotatePoint(&d3[0], &d3[1], &d3[2], a, b, c);
      for (int k = 0; k < 3; ++k) {
        F->Set(k, i, f3[k]);
        M->Set(k, i, m3[k]);
        forces.Set(r + k, i, f3[k]);
        C->Set(k, i, o[k] + d3[k]);
        positions.Set(r + k, i, o[k] + p3[k]);
      }
    }
  }

  // Contact test: the force counts only while the labelled marker touches the plate.
  const int marker = FindTrialPoint(trial, label1);
  if (checkcontact && contactdistance > 0 && marker >= 0 && plate > 0 &&
      trial->GetPlate(plate - 1, nullptr, nullptr, nullptr, nullptr)) {
    Owned P(MarkerTrajectory(trial, marker));
    const double ratio = trial->GetAnalogRatio();
    for (int i = 0; i < n; ++i) {
      TPlateForces pf;
      if (!trial->GetPlateForces(plate - 1, AnalogSample(i, ratio), &pf, float(FZseuil), false))
        continue;
      const double zm = P->Get(2, i);
      const bool contact = std::fabs(pf.centreOfPressure[2] + 0.05 - zm) <= contactdistance &&
                           std::fabs(pf.force[2]) > FZseuil;
      if (contact) continue;
      for (int k = 0; k < 3; ++k) {
        F->Set(k, i, 0.0);
        M->Set(k, i, 0.0);
      }
    }
  }

  const int position = positionFromSegment ? position1 - 1 : position2 - 1;
  const char* name = positionFromSegment ? label1 : label2;
  return AddJointRecord(-1, segment, position, name, C.release(), nullptr, 0, F.release(),
                        M.release(), plate, channels, delta, local, r, normal, copMode);
}

bool TKelvraModel::MakeJoint(int distal, int proximal, int position, const char* name, int type,
                             TC3DData* trial) {
  if (!trial || JointCount < 0 || JointCount >= kMaxJoints) return false;
  if (distal < 0 || distal >= SegmentCount || !JointSegment(proximal)) return false;
  if (!TestJoint(distal, proximal)) return false;
  const int n = trial->GetFrameCount();
  if (n <= 0) return false;
  Owned center(new Matrix2D(3, n));
  Owned axis(type >= 1 && type <= 3 && proximal >= 0
                 ? GetJointAxis(trial->points, distal, proximal, trial->GetDimension(), type)
                 : nullptr);
  char text[TModelJoint::kNameSize];
  if (position == -2 || position == -3) {
    const bool fixed = position == -2;
    ComputeJointKinematics(distal, proximal, trial->points, center.get(), fixed,
                           trial->GetDimension());
    snprintf(text, sizeof text, fixed ? "CIRf %d-%d" : "CIRm %d-%d", distal + 1, proximal + 1);
    name = text;
  } else {
    const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
    center.reset(MarkerTrajectory(trial, position - 1));
    FilterRows(*center, settings);
    if (axis) FilterRows(*axis, settings);
  }
  return AddJointRecord(distal, proximal, position - 1, name, center.release(), axis.release(),
                        type, nullptr, nullptr, 0, nullptr, nullptr, 0, -1, 1, true);
}

bool TKelvraModel::MakeLastJoint(int segment, int position, int type, const char* name,
                                 TC3DData* trial) {
  if (!trial || segment < 0 || segment >= SegmentCount) return false;
  if (trial->GetFrameCount() <= 0) return false;
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  Owned center(MarkerTrajectory(trial, position - 1));
  FilterRows(*center, settings);
  return AddJointRecord(segment, segment, position - 1, name, center.release(), nullptr, type,
                        nullptr, nullptr, 0, nullptr, nullptr, 0, -1, 1, true);
}

bool TKelvraModel::AssignForcePlate(TModelJoint* joint, TC3DData* trial) const {
  if (!joint || !trial) return false;
  if (joint->Distal != -1 || joint->Nodes > 0 || joint->PF <= 0) return true;
  int type = 0, channels[kMaxPlateChannels] = {};
  TVector3D origin;
  if (!trial->GetPlate(joint->PF - 1, &type, channels, nullptr, &origin)) return true;
  const int count = GetPlateChannelCount(type);
  for (int i = 0; i < count && i < 8; ++i) joint->Channels[i] = channels[i] - 1;
  // The record keeps trial units, like offsets typed by the user; the contact construction
  // turns them into metres.
  joint->Delta[0] = origin.x;
  joint->Delta[1] = origin.y;
  joint->Delta[2] = origin.z;
  joint->Delta[3] = 0.0;
  return true;
}
