// Building and adjusting a model by hand on the trial shown: segments from markers, the joint
// chain, nodes, removal of the joint model, parameters from a segment type, and dragging
// segment objects. A refused step returns false and changes nothing; the caller re-runs the
// model (UpdateModel) after each accepted one.
#include <cmath>
#include <cstdio>
#include <string>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/SegmentParameters.h"
#include "model/gl/C3DModel.h"
#include "platform/Text8.h"

namespace {

constexpr int kLabelSize = 256;

// point is 0-based and not checked here: the callers test the marker first. The empty start keeps
// the result valid text if the trial writes nothing.
std::string Label(TDataFile* trial, int point) {
  char label[kLabelSize] = "";
  trial->GetPointLabel(label, point);
  return label;
}

// A joint record as every chain step starts it: no nodes, no plate or channels, no results.
void ClearJointRecord(TModelJoint& j, int index) {
  // The record owns its four result matrices, so they are freed before the pointers are cleared; a
  // reused record would otherwise still carry an earlier joint's results.
  for (Matrix2D** m : {&j.Force, &j.Moment, &j.Center, &j.Axis}) {
    delete *m;
    *m = nullptr;
  }
  j.Index = index;
  j.Nodes = 0;
  for (int& n : j.Node) n = -1;
  j.Local = 0;
  j.Normal = 1;
  j.ContactRow = -1;
  j.PF = 0;
  j.CoP = true;
  for (int& c : j.Channels) c = -1;
  for (double& d : j.Delta) d = 0;
}

}  // namespace

// Markers are 1-based here, hence the p - 1 in calls to the trial, while the joint steps take
// 0-based ones. SegmentCount rises only at the end, when both the record and its object are in
// place.
bool C3DModel::AddSegment(int p1, int p2, int p3, TDataFile* trial, int frame) {
  if (!trial || SegmentCount < 0 || SegmentCount >= kMaxSegments || !trial->points) return false;
  // Nothing is read outside the trial: markers and frame must be in it.
  const int points = trial->GetPointCount();
  for (int p : {p1, p2, p3})
    if (p < 1 || p > points) return false;
  if (frame < 0 || frame >= trial->points->GetCols()) return false;
  // Earlier records get their objects first, so the one pushed below lands at index n, in step
  // with Bodies.
  FillMissingObjects();

  const int n = SegmentCount;
  if (!Bodies[n]) Bodies[n] = new TModelBody();
  TModelBody& b = *Bodies[n];
  b.P1 = p1, b.P2 = p2, b.P3 = p3;
  const std::string l1 = Label(trial, p1 - 1), l2 = Label(trial, p2 - 1), l3 = Label(trial, p3 - 1);
  b.SetMarkerNames(l1.c_str(), l2.c_str(), l3.c_str());
  b.SetName((l1 + "-" + l2).c_str());

  // Types 1 to 3 estimate from the marker names, and only between two different markers; the rest
  // start from fixed values. A failed estimate leaves the record's numbers and the name made of
  // the two labels.
  const bool tables = Type == 1 || Type == 2 || Type == 3;
  if (!tables || p1 == p2) {
    b.Mass = 0.1;
    b.CG = 0.5;
    b.Ixx = b.Iyy = b.Izz = 0.1;
    b.SetName(("Segment " + std::to_string(n + 1)).c_str());
  } else {
    double mass, cg, ixx, iyy, izz;
    char typeName[kLabelSize] = "";
    int segmentType = -1;
    if (EstimateSegmentParameters(l1.c_str(), l2.c_str(), &mass, &cg, &ixx, &iyy, &izz, typeName,
                                  &segmentType)) {
      b.Ixx = ixx, b.Iyy = iyy, b.Izz = izz;
      b.Mass = mass;
      b.CG = cg;
      b.ModelSegment = segmentType;
      b.SetName(typeName);
    }
  }

  // The object in metres; the record's radii stay fractions of the length (metres for Hanavan).
  double size[3] = {b.ComputedR1, b.ComputedR2, b.ComputedLong};
  if (p1 != p2) {
    const int axes = std::min(trial->dimension, 3);
    double sum = 0;
    for (int k = 0; k < axes; ++k) {
      const double delta =
          trial->Coordinate(p2 - 1, k, frame) - trial->Coordinate(p1 - 1, k, frame);
      sum += delta * delta;
    }
    // Divide turns trial units into metres: markers 400 apart with Divide 1000 give a length of
    // 0.4, so the object measures 0.04, 0.04 and 0.4, and R1 is 0.04 for Type 4 or the fraction
    // 0.1 otherwise. Markers that practically coincide keep the computed sizes.
    const double length = std::sqrt(sum) / Divide;
    if (length > 1e-6) {
      b.Long = length;
      b.R1 = b.R2 = Type == 4 ? length / 10 : 0.1;
      size[0] = size[1] = length / 10;
      size[2] = length;
    }
  }
  auto object = std::make_unique<TModelObject>();
  object->Create(n, platform::ToWx(b.Name), 0, 0, 0.75f, float(size[0]), float(size[1]),
                 float(size[2]), kModelBone);
  object->CGRatio = float(b.CG);
  object->Rebuild();
  SegmentObjects.push_back(std::move(object));
  ++SegmentCount;
  NeedsRun = Modified = true;
  return true;
}

// Shared last part of the first, middle and last joint steps; it checks nothing itself. The record
// at JointCount is filled before AppendJointObject takes its name and raises the count.
void C3DModel::AddChainJoint(int distal, int proximal, int marker, int type, TDataFile* trial,
                             int objectType, float objectSize) {
  if (!Joints[JointCount]) Joints[JointCount] = new TModelJoint();
  TModelJoint& j = *Joints[JointCount];
  ClearJointRecord(j, JointCount);
  j.SetBaseName(Label(trial, marker).c_str());
  j.Distal = distal;
  j.Proximal = proximal;
  j.Position = marker;
  j.Type = type;
  AppendJointObject(objectType, objectSize);
}

bool C3DModel::JointStepAllowed(int segment, int marker, TDataFile* trial) const {
  // A free record must be left, and both indices are 0-based: with 5 segments, 4 is the highest
  // one allowed.
  if (!trial || JointCount < 0 || JointCount >= kMaxJoints) return false;
  return segment >= 0 && segment < SegmentCount && marker >= 0 && marker < trial->GetPointCount();
}

void C3DModel::AppendJointObject(int objectType, float size) {
  // This must run before the count rises: it would otherwise make a default object for the new
  // joint, and the push below would add a second one behind it.
  FillMissingObjects();
  if (!Joints[JointCount]) Joints[JointCount] = new TModelJoint();
  auto object = std::make_unique<TModelObject>();
  object->Create(SegmentCount + JointCount, platform::ToWx(Joints[JointCount]->BaseName), 0.5f,
                 0.2f, 0, size, size, size, objectType);
  JointObjects.push_back(std::move(object));
  ++JointCount;
  NeedsRun = Modified = true;
}

// Opens a chain, which AddJoint carries on and AddLastJoint closes. Distal -1 without nodes is
// also how LoadJointModel recognises a first joint.
bool C3DModel::AddFirstJoint(int segment, int marker, TDataFile* trial) {
  if (ChainStarted || !JointStepAllowed(segment, marker, trial)) return false;
  AddChainJoint(-1, segment, marker, 0, trial, kModelBox, 0.025f);
  ChainStarted = true;
  return true;
}

bool C3DModel::AddLastJoint(int segment, int marker, TDataFile* trial) {
  if (!ChainStarted || !JointStepAllowed(segment, marker, trial)) return false;
  // Distal and proximal are the same segment; by that equality LoadJointModel tells a last joint
  // from a middle one.
  AddChainJoint(segment, segment, marker, 2, trial, kModelSphere, 0.05f);
  ChainStarted = false;
  return true;
}

bool C3DModel::AddJoint(int distal, int proximal, int marker, TDataFile* trial) {
  if (!JointStepAllowed(distal, marker, trial) || proximal < 0 || proximal >= SegmentCount)
    return false;
  AddChainJoint(distal, proximal, marker, 1, trial, kModelSphere, 0.05f);
  // No open chain is asked for, but one is left open, so AddLastJoint is accepted after this step.
  ChainStarted = true;
  return true;
}

bool C3DModel::AddNode(int segment, const int* joints, int count) {
  if (ChainStarted || count < 1 || !joints || !CheckJointIndices(joints, count)) return false;
  if (segment < 0 || segment >= SegmentCount) return false;
  // A segment that already has a node gets the new joints added to that record, with no new joint
  // or object and without opening a chain.
  const int existing = FindNode(segment);
  if (existing >= 0) {
    // A node lists at most 32 joints: a longer list is refused, not cut.
    TModelJoint& node = *Joints[existing];
    // With 30 joints held, 2 more fit and 3 are refused.
    if (node.Nodes + count > TModelJoint::kMaxNodes) return false;
    for (int k = 0; k < count; ++k) node.Node[node.Nodes + k] = joints[k];
    node.Nodes += count;
    NeedsRun = Modified = true;
    return true;
  }
  if (JointCount < 0 || JointCount >= kMaxJoints || count > TModelJoint::kMaxNodes) return false;
  if (!Joints[JointCount]) Joints[JointCount] = new TModelJoint();
  TModelJoint& j = *Joints[JointCount];
  ClearJointRecord(j, JointCount);
  j.SetBaseName(("Joint_Node[" + std::to_string(JointCount + 1) + "]").c_str());
  j.Distal = -1;
  j.Proximal = segment;
  j.Position = -1;
  for (int k = 0; k < count; ++k) j.Node[k] = joints[k];
  j.Nodes = count;
  j.Type = 2;
  // A new node opens a chain just as a first joint does, so AddLastJoint may follow it.
  ChainStarted = true;
  AppendJointObject(kModelSphere, 0.05f);
  return true;
}

void C3DModel::ClearJoints() {
  if (JointCount <= 0) return;
  // With the flag left set, AddFirstJoint and AddNode would go on refusing after the joints are
  // gone.
  ChainStarted = false;
  JointObjects.clear();
  FreeJointResults();
}

void C3DModel::NudgeSegmentObjects(double dx, double dy, int mode) {
  if (SegmentCount == 0) return;
  // Modes 0 to 2 carry distances in trial units, made metres here: 50 with Divide 1000 becomes
  // 0.05. Other modes pass through unscaled.
  if (mode >= 0 && mode <= 2) {
    dx /= Divide;
    dy /= Divide;
  }
  for (auto& object : SegmentObjects) {
    if (!object->Editing) continue;
    object->Nudge(dx, dy, mode);
    object->Rebuild();
  }
}

void C3DModel::SetSegmentParameters(TModelBody* body, int segmentType) {
  if (!body) return;
  // For Type 4 the body mass is the table's 41st value, used only when the table reaches that far;
  // otherwise it is TotalMass.
  const double bodyMass = Type == 4 && Hanavan && HanavanSize > 40 ? Hanavan[40] : TotalMass;
  // Working copies hand the present values to the computation, so a refused one leaves the body as
  // it was.
  double mass = body->Mass, cg = body->CG, ixx = body->Ixx, iyy = body->Iyy, izz = body->Izz;
  double r1 = body->R1, r2 = body->R2, length = body->Long;
  if (!ComputeSegmentParameters(segmentType, Type, bodyMass, &mass, &cg, &ixx, &iyy, &izz, &r1, &r2,
                                &length, Hanavan, HanavanSize, body->Left))
    return;
  body->Mass = mass;
  body->CG = cg;
  body->Ixx = ixx, body->Iyy = iyy, body->Izz = izz;
  // Radii and length are taken over for Type 4 alone; for other types the working copies are
  // dropped.
  if (Type == 4) body->R1 = r1, body->R2 = r2, body->Long = length;
  body->ModelSegment = segmentType;
}

void C3DModel::FillMissingObjects() {
  // Objects exist for the records made before (a model built without a computation has none).
  for (int i = static_cast<int>(SegmentObjects.size()); i < SegmentCount; ++i) {
    const TModelBody& b = *Bodies[i];
    auto object = std::make_unique<TModelObject>();
    object->Create(i, platform::ToWx(b.Name), 0, 0, 0.75f, float(b.ComputedR1), float(b.ComputedR2),
                   float(b.ComputedLong), kModelBone);
    SegmentObjects.push_back(std::move(object));
  }
  for (int j = static_cast<int>(JointObjects.size()); j < JointCount; ++j) {
    auto object = std::make_unique<TModelObject>();
    object->Create(SegmentCount + j, platform::ToWx(Joints[j]->BaseName), 0.5f, 0.2f, 0, 0.05f,
                   0.05f, 0.05f, kModelSphere);
    JointObjects.push_back(std::move(object));
  }
}
