/*
 * Manages the lifetime of the model's records and matrices and answers basic questions about
 * segments. The constructor fills both record tables through ResetBodies; afterwards SegmentCount
 * and JointCount tell which slots are in use. Clearing goes by degrees: the contact and joint
 * routines drop matrices but keep the records, while FreeAll deletes the records too. SetModelType
 * can load segment parameters from measurements, and GetSegmentInertia turns the stored parameters
 * into kilograms and moments once a matching Kinematics matrix exists.
 */
#include "model/KelvraModel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "C3DFile/geometry/Matrix2D.h"
#include "model/MeasurementFile.h"
#include "model/SegmentParameters.h"
#include "model/StandardMarkers.h"
#include "platform/TextCase.h"

namespace {

// Takes the pointer by reference and nulls it, so a second release of the same member does
// nothing.
void FreeMatrix(Matrix2D*& m) {
  delete m;
  m = nullptr;
}

// Gravity of the segment-weight regression of the parameter estimate (fixed, not Gravity).
constexpr double kEstimateGravity = 9.805;

// The matrix pointers must be valid or null on entry, since they are deleted here. A new record
// therefore has to be zeroed before this call.
void SetBodyDefaults(TModelBody* b, int index) {
  snprintf(b->Name, sizeof b->Name, "Body #%d", index);
  b->P1 = 1;
  b->P2 = 2;
  // The same number as P1: the third marker adds no point of its own until one is chosen.
  b->P3 = 1;
  b->Mass = 0.1;
  b->CG = 0.5;
  b->Ixx = 0.289;
  b->Iyy = 0.289;
  b->Izz = 0.707;
  b->R1 = b->R2 = 0.1;
  b->Long = 0.1;
  b->ComputedLong = 0.1;
  b->ComputedR1 = b->ComputedR2 = 0.1;
  b->P1P2Axis = 2;
  b->P3Axis = 0;
  FreeMatrix(b->ContactForce);
  FreeMatrix(b->ContactMoment);
  // Channels are 0-based, so 0 would name a real one; -1 marks an unused entry.
  for (int& c : b->CF) c = -1;
  b->ModelSegment = -1;
  b->Left = false;
  b->AddMass = 0.0;
  b->AddOffsetX = b->AddOffsetY = b->AddOffsetZ = 0.0;
  b->AddIxx = b->AddIyy = b->AddIzz = 0.0;
}

void FreeJointMatrices(TModelJoint* j) {
  FreeMatrix(j->Force);
  FreeMatrix(j->Moment);
  FreeMatrix(j->Center);
  FreeMatrix(j->Axis);
}

// Segment and channel indices start at -1 because 0 is valid for them, and Nodes at 0 marks a
// record that gathers no other joints. As with bodies, the matrix pointers must be valid or null
// on entry.
void SetJointDefaults(TModelJoint* j, int index) {
  j->Distal = -1;
  j->Proximal = -1;
  j->Position = -1;
  j->BaseName[0] = 0;
  FreeJointMatrices(j);
  j->Index = index;
  j->Nodes = 0;
  for (int& n : j->Node) n = -1;
  j->PF = -1;
  for (int& c : j->Channels) c = -1;
  for (double& d : j->Delta) d = 0.0;
  j->Local = 0;
  j->ContactRow = -1;
  j->Normal = 1;
  j->Type = 0;
  j->CoP = true;
}

}  // namespace

void TModelBody::SetName(const char* text) {
  // Null clears the name.
  platform::CopyBounded(Name, sizeof Name, text ? text : "");
}

void TModelBody::SetMarkerNames(const char* name1, const char* name2, const char* name3) {
  platform::CopyBounded(Name1, sizeof Name1, name1 ? name1 : "");
  platform::CopyBounded(Name2, sizeof Name2, name2 ? name2 : "");
  platform::CopyBounded(Name3, sizeof Name3, name3 ? name3 : "");
}

void TModelJoint::SetBaseName(const char* text) {
  platform::CopyBounded(BaseName, sizeof BaseName, text ? text : "");
}

TKelvraModel::TKelvraModel()
    : Invalid(0.0),
      IsLabel(true),
      SplineOn(false),
      Diff2(false),
      AvgOn(false),
      InverseReaction(false),
      FZseuil(10.0),
      AngleType(0),
      TotalMass(70.0),
      SegmentMass(70.0),
      IsRadius(false),
      ComApplied(false),
      SegmentCount(0),
      Degre(true),
      Coupure(0.0),
      PointRate(50.0),
      Gravity(-9.805),
      JointCount(0),
      JointsComputed(false),
      Type(0),
      Divide(1000.0),
      FirstFrame(0),
      LastFrame(0),
      Hanavan(nullptr),
      HanavanSize(0),
      checkmarker(true),
      checkcom(true),
      checkcontact(false),
      contactdistance(0.0),
      ContactPositions(nullptr),
      ContactForces(nullptr),
      Kinematics(nullptr),
      SegmentForces(nullptr),
      SegmentMoments(nullptr) {
  // ResetBodies allocates only where it finds null, so the tables, which the initialiser list
  // leaves unset, must be nulled first.
  for (TModelJoint*& j : Joints) j = nullptr;
  for (TModelBody*& b : Bodies) b = nullptr;
  ResetBodies();
}

TKelvraModel::~TKelvraModel() {
  // The qualified name states that an override in a derived class does not run here; such a class
  // has to release its own additions.
  TKelvraModel::FreeAll();
}

// Existing records are reused, so their addresses stay the same across a reset.
void TKelvraModel::ResetBodies() {
  for (int i = 0; i < kMaxSegments; ++i) {
    if (!Bodies[i]) {
      Bodies[i] = new TModelBody();  // value-initialised: empty labels, no matrices
    }
    SetBodyDefaults(Bodies[i], i);
  }
  for (int i = 0; i < kMaxJoints; ++i) {
    if (!Joints[i]) Joints[i] = new TModelJoint();
    SetJointDefaults(Joints[i], i);
  }
  InverseReaction = false;
  AngleType = 0;
  TotalMass = SegmentMass = 70.0;
  Divide = 1000.0;
  // The records stay allocated, but none counts as in use.
  SegmentCount = 0;
  JointCount = 0;
  IsRadius = false;
  // Kinematics is not freed here; clearing this flag is what makes HasKinematics refuse the old
  // matrix.
  ComApplied = false;
  checkmarker = checkcom = true;
  JointsComputed = false;
}

// With resetBodies false the segment definitions and Kinematics survive, so segment curves can
// still be read while joint curves return null until the joints are computed again.
void TKelvraModel::Reset(bool resetBodies) {
  FreeContactForces();
  FreeJointResults();
  if (resetBodies) ResetBodies();
  JointsComputed = false;
}

// The two counts keep their values while the slots become null, which is why lookups such as
// ValidSegment test the pointer as well as the index. ResetBodies can allocate the records anew.
void TKelvraModel::FreeAll() {
  delete[] Hanavan;
  Hanavan = nullptr;
  HanavanSize = 0;
  FreeMatrix(ContactPositions);
  FreeMatrix(ContactForces);
  FreeMatrix(Kinematics);
  FreeMatrix(SegmentForces);
  FreeMatrix(SegmentMoments);
  for (TModelBody*& b : Bodies) {
    if (!b) continue;
    FreeMatrix(b->ContactForce);
    FreeMatrix(b->ContactMoment);
    delete b;
    b = nullptr;
  }
  for (TModelJoint*& j : Joints) {
    if (!j) continue;
    FreeJointMatrices(j);
    delete j;
    j = nullptr;
  }
}

// Fields such as Distal and Channels keep their old values; it is JointCount at 0 that takes the
// records out of use.
void TKelvraModel::FreeJointResults() {
  for (TModelJoint* j : Joints) {
    if (!j) continue;
    FreeJointMatrices(j);
    j->BaseName[0] = 0;
  }
  // The contact rows belong to the contact joints just emptied: a rebuilt joint list starts
  // them again at row 0 instead of growing them by every contact at every re-run.
  FreeMatrix(ContactPositions);
  FreeMatrix(ContactForces);
  JointCount = 0;
  JointsComputed = false;
}

void TKelvraModel::FreeContactForces() {
  for (TModelBody* b : Bodies) {
    if (!b) continue;
    FreeMatrix(b->ContactForce);
    FreeMatrix(b->ContactMoment);
  }
}

// Pass a channel of 0 or more: -1 would match the unused entries and return true.
bool TKelvraModel::UsesAnalogChannel(int channel) const {
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s)
    if (Bodies[s])
      for (int c : Bodies[s]->CF)
        if (c == channel) return true;
  for (int j = 0; j < JointCount && j < kMaxJoints; ++j)
    if (Joints[j])
      for (int c : Joints[j]->Channels)
        if (c == channel) return true;
  return false;
}

bool TKelvraModel::UsesMarker(int marker) const {
  // Marker 0 is compared as 1. A segment with default numbers 1, 2, 1 thus uses markers 0 and 1.
  // Labels are not consulted.
  const int number = marker + 1;
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
    const TModelBody* b = Bodies[s];
    if (b && (b->P1 == number || b->P2 == number || b->P3 == number)) return true;
  }
  return false;
}

void TKelvraModel::SetModelType(int type, const char* path) {
  // With IsRadius off, GetSegmentInertia takes Ixx, Iyy and Izz as moments and no longer scales
  // them by segment size.
  if (type != 1) IsRadius = false;
  if (type == kHanavanModel) {
    if (!path) {
      type = kFreeModel;
    } else {
      // Dropped before the read, so a failed read leaves no measurements. A null path, by
      // contrast, changes only the type and keeps those already loaded.
      delete[] Hanavan;
      Hanavan = nullptr;
      HanavanSize = 0;
      int count = 0;
      double* values = ReadMeasurementFile(path, &count);
      if (!values) {
        type = kFreeModel;
      } else {
        // The model now owns the array and releases it with delete[].
        Hanavan = values;
        HanavanSize = count;
        // Must precede the loop, which passes TotalMass on for every segment.
        TotalMass = Hanavan[40];
        for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
          TModelBody* b = Bodies[s];
          // A negative ModelSegment means no standard segment is assigned, and the parameters stay
          // as they are.
          if (b->ModelSegment < 0) continue;
          ComputeSegmentParameters(b->ModelSegment, kHanavanModel, TotalMass, &b->Mass, &b->CG,
                                   &b->Ixx, &b->Iyy, &b->Izz, &b->R1, &b->R2, &b->Long, Hanavan,
                                   HanavanSize, b->Left);
        }
      }
    }
  }
  // Stored last so that a fallback to kFreeModel is what the model remembers.
  Type = type;
}

bool TKelvraModel::HasKinematics() const {
  // The row count exposes a segment list changed since the computation: 3 segments give 64 rows,
  // and after a fourth is added 80 are expected.
  return Kinematics && ComApplied && Kinematics->GetRows() == (SegmentCount + 1) * kRowsPerSegment;
}

bool TKelvraModel::ValidSegment(int segment, bool wholeBody) const {
  if (segment < 0) return false;
  // The whole body has a block in Kinematics but no record in Bodies, so it is accepted before the
  // record test.
  if (wholeBody && segment == SegmentCount) return true;
  return segment < SegmentCount && segment < kMaxSegments && Bodies[segment];
}

bool TKelvraModel::GetSegmentInertia(int segment, double* mass, double* ixx, double* iyy,
                                     double* izz, int frame) const {
  if (!HasKinematics() || !ValidSegment(segment, false)) return false;
  const TModelBody* b = Bodies[segment];
  // Mass is a fraction of the body: the default 0.1 of 70 kg gives 7 kg.
  double m = b->Mass * TotalMass, ix, iy, iz;
  if (IsRadius) {
    // The frame matters only in this branch, where length and radius are read from Kinematics.
    if (frame < 0) frame = FirstFrame + 1;
    const double L = Kinematics->Get(segment * kRowsPerSegment + kRowLength, frame);
    const double R = Kinematics->Get(segment * kRowsPerSegment + kRowRadius, frame);
    // For 7 kg, a length of 0.4 m and a fraction of 0.289, this gives 0.16 * 7 * 0.0835, about
    // 0.094 kg m^2. The z moment scales with the segment radius instead of its length.
    ix = std::fabs(L * L * m * b->Ixx * b->Ixx);
    iy = std::fabs(L * L * m * b->Iyy * b->Iyy);
    iz = std::fabs(R * R * m * b->Izz * b->Izz);
  } else {
    ix = std::fabs(b->Ixx);
    iy = std::fabs(b->Iyy);
    iz = std::fabs(b->Izz);
  }
  // AddMass is in kilograms, not a fraction. At zero or below, the other Add fields are ignored
  // too.
  if (b->AddMass > 0) {
    m += b->AddMass;
    ix += std::fabs(b->AddIxx) + b->AddOffsetX * b->AddOffsetX * b->AddMass;
    iy += std::fabs(b->AddIyy) + b->AddOffsetY * b->AddOffsetY * b->AddMass;
    iz += std::fabs(b->AddIzz) + b->AddOffsetZ * b->AddOffsetZ * b->AddMass;
  }
  // Outputs are written only once everything has succeeded, so a false return leaves them
  // untouched; null ones are skipped.
  if (mass) *mass = m;
  if (ixx) *ixx = ix;
  if (iyy) *iyy = iy;
  if (izz) *izz = iz;
  return true;
}

bool TKelvraModel::EstimateSegmentParameters(const char* label1, const char* label2, double* mass,
                                             double* cg, double* inertiaX, double* inertiaY,
                                             double* inertiaZ, char* typeName,
                                             int* segmentType) const {
  // The lookup upper-cases its labels in place: work on copies.
  char first[TModelBody::kNameSize], second[TModelBody::kNameSize];
  platform::CopyBounded(first, sizeof first, label1 ? label1 : "");
  platform::CopyBounded(second, sizeof second, label2 ? label2 : "");
  int id = 0;
  if (!GetSegmentIdFromMarkers(first, second, &id)) return false;
  // The sign of the id carries the marker order and an offset of 10 is folded away: -13 becomes
  // type 3, reversed.
  int d = id < 0 ? -id : id;
  if (d >= 10) d -= 10;
  const bool reversed = id < 0;
  const TSegmentTableRow* row = GetSegmentTableRow(d);
  if (!row) return false;
  if (typeName) strcpy(typeName, GetSegmentTypeName(d));
  // The type name is already filled in at this point, so under another model the caller gets the
  // name, -1 and false. The real type is written only on success.
  if (segmentType) *segmentType = -1;
  double m, c, ix, iy, iz;
  if (Type == kWinterModel) {
    m = row->winterMass;
    c = row->winterCG;
    ix = iy = row->winterRadius;
    iz = 0.0;
  } else if (Type == kChandlerModel) {
    // The regression yields a segment weight in newtons. Dividing by gravity gives kilograms, and
    // by TotalMass the fraction that Mass expects, so TotalMass must not be zero. For 70 kg, a
    // constant term of 9.805 N adds 1/70, about 0.014.
    m = (TotalMass * kEstimateGravity * row->chandlerA + row->chandlerB) / kEstimateGravity /
        TotalMass;
    c = row->chandlerCG;
    ix = row->chandlerIxx;
    iy = row->chandlerIyy;
    iz = row->chandlerIzz;
  } else {
    return false;
  }
  // The fraction is counted from the other end when the markers come in reverse order: 0.4 becomes
  // 0.6.
  if (reversed) c = 1.0 - c;
  if (mass) *mass = m;
  if (cg) *cg = c;
  if (inertiaX) *inertiaX = ix;
  if (inertiaY) *inertiaY = iy;
  if (inertiaZ) *inertiaZ = iz;
  if (segmentType) *segmentType = d;
  return true;
}

// Makes no index check: segment must be SegmentCount or a segment in use. AddMass is not included.
double TKelvraModel::BlockMass(int segment) const {
  return segment == SegmentCount ? SegmentMass : Bodies[segment]->Mass * TotalMass;
}

// With 3 segments, index 3 gives "CoM" and -1 gives "Reference". The text belongs to the record or
// the program, so callers must not free it.
const char* TKelvraModel::SegmentName(int segment) const {
  if (segment >= 0 && segment < SegmentCount && segment < kMaxSegments && Bodies[segment])
    return Bodies[segment]->Name;
  return segment == SegmentCount ? "CoM" : "Reference";
}
