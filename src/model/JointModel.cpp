// The joint list that the inverse dynamics walks: contact joints (external forces from plates,
// analog channels or a sensor carried by a segment), joints between segments, last joints at
// the free end of a chain, and nodes gathering several joints on one segment.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "C3DFile/C3DData.h"
#include "C3DFile/ForcePlateTypes.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Matrix4.h"
#include "C3DFile/geometry/Vector3D.h"
#include "model/KelvraModel.h"
#include "model/SeriesRecipes.h"
#include "model/Vec3.h"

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

// The matrices a contact joint fills over n frames: its own force, moment and point of
// application, and its three rows (from `row`) of the model's contact positions and forces.
struct ContactTables {
  Matrix2D& force;
  Matrix2D& moment;
  Matrix2D& centre;
  Matrix2D& positions;
  Matrix2D& forces;
  int row;
  int n;
};

// Force, moment and point of pressure of one analog sample, in the axes they were measured in.
// fromMoments: the point was found from the moments, so it is relative to the point they are
// measured about.
struct ContactLoads {
  Vec3 force, moment, pressure;
  bool fromMoments = false;
};

// Makes room for three more contact rows in the model's contact matrices (created on first
// use); row receives the first of them. False when the matrices cannot grow.
bool AddContactRows(Matrix2D*& positions, Matrix2D*& forces, int n, int* row) {
  *row = 0;
  if (positions && forces) {
    *row = positions->rows;
    return forces->rows == *row && positions->AddRows(3) && forces->AddRows(3);
  }
  delete positions;
  delete forces;
  positions = new Matrix2D(3, n);
  forces = new Matrix2D(3, n);
  return true;
}

// The loads of analog sample s: from plate `plate` (0-based; -1 none) or from the channels
// Fx Fy Fz Mx My Mz, the point of pressure then from the moments (copMode) or channels 7 and 8.
ContactLoads SampleLoads(TC3DData* trial, int plate, const int channels[8], bool copMode, int s,
                         double threshold) {
  ContactLoads l;
  const Matrix2D& analog = *trial->analog;
  if (plate >= 0) {
    TPlateForces pf;
    if (trial->GetPlateForces(plate, s, &pf, float(threshold), false)) {
      l.force = {pf.force[0], pf.force[1], pf.force[2]};
      l.moment = {pf.moment[0], pf.moment[1], pf.moment[2]};
      l.pressure = {pf.centreOfPressure[0], pf.centreOfPressure[1], pf.centreOfPressure[2]};
    }
  } else if (s >= 0 && s < analog.cols) {
    auto channel = [&](int k) {
      const int c = channels ? channels[k] : -1;
      return c >= 0 && c < analog.rows ? analog.Get(c, s) : 0.0;
    };
    l.force = {channel(0), channel(1), channel(2)};
    l.moment = {channel(3), channel(4), channel(5)};
    if (copMode) {
      const double fz = l.force.z;
      if (std::fabs(fz) > threshold) {
        l.pressure = {-l.moment.y / fz, l.moment.x / fz, 0.0};
        l.fromMoments = true;
      }
    } else {
      l.pressure = {channel(6), channel(7), 0.0};
    }
  }
  return l;
}

// Every frame's loads from the nearest analog sample. Planar data put the first two force and
// pressure components on x and z, and the moment about y. A point found from the moments is
// placed from the joint's centre, the point the moments are measured about (a plate's centre of
// pressure is already in laboratory coordinates, placed from its sensor's origin).
void ReadContactLoads(TC3DData* trial, int plate, const int channels[8], bool copMode, bool planar,
                      double threshold, const ContactTables& t) {
  const double ratio = trial->GetAnalogRatio();
  for (int i = 0; i < t.n; ++i) {
    const ContactLoads l =
        SampleLoads(trial, plate, channels, copMode, AnalogSample(i, ratio), threshold);
    Vec3 p = l.pressure, f = l.force, m = l.moment;
    if (planar) p = {p.x, 0.0, p.y}, f = {f.x, 0.0, f.y}, m = {0.0, m.y, 0.0};
    if (l.fromMoments) p = p + ReadVec3(t.centre, 0, i);
    WriteVec3(t.positions, t.row, i, p);
    WriteVec3(t.forces, t.row, i, f);
    WriteVec3(t.force, 0, i, f);
    WriteVec3(t.moment, 0, i, m);
  }
}

// A sensor carried by the segment measures in the segment's axes: its force, moment and point
// of pressure (on the sensor surface at height h) are turned into laboratory axes by the
// segment's rotation, and placed from the origin marker's trajectory. The moments are measured
// about the offset point (the joint's centre), so the point of pressure is placed from there.
void TurnSensorLoads(const Matrix2D& origin, const Matrix2D& kinematics, int base, Vec3 offset,
                     double h, int normal, double threshold, const ContactTables& t) {
  for (int i = 0; i < t.n; ++i) {
    const Vec3 o = ReadVec3(origin, 0, i), angles = ReadVec3(kinematics, base + kRowAngles, i);
    Vec3 f = ReadVec3(t.force, 0, i), m = ReadVec3(t.moment, 0, i), p, d = offset;
    if (normal != 0 && std::fabs(f.z) > threshold) {
      p = {(h * f.x - m.y) / f.z, (h * f.y + m.x) / f.z, h};
    } else if (normal == 0 && std::fabs(f.x) > threshold) {
      p = {h, (h * f.y + m.z) / f.x, (h * f.x - m.y) / f.x};
    }
    for (Vec3* v : {&f, &m, &p, &d}) RotatePoint(&v->x, &v->y, &v->z, angles.x, angles.y, angles.z);
    WriteVec3(t.force, 0, i, f);
    WriteVec3(t.moment, 0, i, m);
    WriteVec3(t.forces, t.row, i, f);
    WriteVec3(t.centre, 0, i, o + d);
    WriteVec3(t.positions, t.row, i, o + d + p);
  }
}

// Zero loads in the frames where the marker does not touch plate `plate` (0-based): its height
// more than `distance` from the centre of pressure raised by 5 cm, or no vertical force. Heights
// in metres: the plate gives its centre of pressure in metres from the trial's point unit, so the
// marker (in model units, trial units over Divide) is brought to metres by that same unit
// (toMetres = Divide / trial units per metre), whatever Divide the model holds.
void DropLoadsWithoutContact(TC3DData* trial, int plate, const Matrix2D& marker, double toMetres,
                             double threshold, double distance, const ContactTables& t) {
  const double ratio = trial->GetAnalogRatio();
  for (int i = 0; i < t.n; ++i) {
    TPlateForces pf;
    if (!trial->GetPlateForces(plate, AnalogSample(i, ratio), &pf, float(threshold), false))
      continue;
    const double zm = marker.Get(2, i) * toMetres;
    const bool contact = std::fabs(pf.centreOfPressure[2] + 0.05 - zm) <= distance &&
                         std::fabs(pf.force[2]) > threshold;
    if (contact) continue;
    WriteVec3(t.force, 0, i, {});
    WriteVec3(t.moment, 0, i, {});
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
  const Vec3 d = delta ? Vec3{delta[0], delta[1], delta[2]} / Divide : Vec3{};

  Owned F(new Matrix2D(3, n)), M(new Matrix2D(3, n)), C(new Matrix2D(3, n));
  const Matrix2D* analog = trial->analog;
  const bool hasAnalog = analog && analog->rows > 0 && analog->cols > 0;
  const bool copMode = hasAnalog && ((analog->rows <= 6 && dim > 2) || cop);
  int r = 0;
  if (!AddContactRows(ContactPositions, ContactForces, n, &r)) return false;
  const ContactTables tables{*F, *M, *C, *ContactPositions, *ContactForces, r, n};

  const bool planar = dim == 2;
  for (int i = 0; i < n; ++i) WriteVec3(*C, 0, i, planar ? Vec3{d.x, 0.0, d.y} : d);
  if (hasAnalog && useAnalog) {
    const bool fromPlate = plate > 0 && trial->GetPlateCount() > 0;
    ReadContactLoads(trial, fromPlate ? plate - 1 : -1, channels, copMode, planar, FZseuil, tables);
  }
  if (local != 0) {
    Owned O(MarkerTrajectory(trial, origin));
    if (local > 0) {
      TurnSensorLoads(*O, *Kinematics, segment * kRowsPerSegment, d, h, normal, FZseuil, tables);
    } else {
      for (int i = 0; i < n; ++i) {
        const Vec3 at = ReadVec3(*O, 0, i) + d;
        WriteVec3(*C, 0, i, at);
        WriteVec3(*ContactPositions, r, i, at);
      }
    }
  }

  // Contact test: the force counts only while the labelled marker touches the plate.
  const int marker = FindTrialPoint(trial, label1);
  if (checkcontact && contactdistance > 0 && marker >= 0 && plate > 0 &&
      trial->GetPlate(plate - 1, nullptr, nullptr, nullptr, nullptr)) {
    Owned P(MarkerTrajectory(trial, marker));
    const double toMetres = Divide / trial->GetUnitScale(0);
    DropLoadsWithoutContact(trial, plate - 1, *P, toMetres, FZseuil, contactdistance, tables);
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
                 ? GetJointAxis(trial->points, distal, proximal, trial->GetDimension(), type,
                                trial->residualsMarkGaps)
                 : nullptr);
  char text[TModelJoint::kNameSize];
  if (position == -2 || position == -3) {
    const bool fixed = position == -2;
    ComputeJointKinematics(distal, proximal, trial->points, center.get(), fixed,
                           trial->GetDimension(), trial->residualsMarkGaps);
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
  double corners[12];
  TVector3D origin;
  if (!trial->GetPlate(joint->PF - 1, &type, channels, corners, &origin)) return true;
  const int count = GetPlateChannelCount(type);
  for (int i = 0; i < count && i < 8; ++i) joint->Channels[i] = channels[i] - 1;
  // The offsets are the point the plate's moment refers to, in laboratory coordinates (the
  // origin alone, an offset from the plate centre, is right only for a plate centred on the
  // laboratory origin). Trial units, like offsets typed by the user or read from a model file:
  // the contact construction turns them into metres.
  float plateCorners[12];
  std::copy(corners, corners + 12, plateCorners);
  const float plateOrigin[3] = {float(origin.x), float(origin.y), float(origin.z)};
  GetPlateMomentPoint(type, plateCorners, plateOrigin, joint->Delta);
  joint->Delta[3] = 0.0;
  return true;
}
