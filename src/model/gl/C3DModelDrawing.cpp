// Placing the model objects at a frame from the results, and drawing them and their
// trajectories.
#include <GL/gl.h>

#include "C3DFile/geometry/Matrix2D.h"
#include "model/gl/C3DModel.h"

namespace {

// Results hold angles in radians while an object's Angle is in degrees: 1.5708 becomes about 90.
constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

// Rows first .. first + 2 of a frame, when the matrix exists and holds them.
bool ReadVector(Matrix2D* m, int first, int frame, double out[3]) {
  // On refusal out is left untouched, so an object keeps its last values and DrawTrajectory keeps
  // its Invalid marks. With first = 6 the matrix needs at least 9 rows.
  if (!m || first + 2 >= m->GetRows() || frame < 0 || frame >= m->GetCols()) return false;
  for (int k = 0; k < 3; ++k) out[k] = m->Get(first + k, frame);
  return true;
}

}  // namespace

// The index SegmentCount stands for the whole body: its block of rows follows the last segment's
// and goes to ComObject. A frame or block that is not there leaves the object as it was.
void C3DModel::UpdateSegmentObject(int index, int frame) {
  if (!Kinematics || SegmentObjects.empty()) return;
  if (index < 0 || index > SegmentCount || frame < 0 || frame >= Kinematics->GetCols()) return;
  TModelObject* o = index == SegmentCount ? &ComObject : GetSegmentObject(index);
  if (!o) return;
  const int k = kRowsPerSegment * index;
  // The angle sits three rows after the start of the axis and is read by a plain Get, so its row
  // is tested before anything is read.
  if (k + kRowAxisAngle + 3 >= Kinematics->GetRows()) return;
  ReadVector(Kinematics, k + kRowCoM, frame, o->Position);
  ReadVector(Kinematics, k + kRowAxisAngle, frame, o->RotationAxis);
  o->Angle = Kinematics->Get(k + kRowAxisAngle + 3, frame) * kDegreesPerRadian;
  ReadVector(SegmentForces, 3 * index, frame, o->Force);
  ReadVector(SegmentMoments, 3 * index, frame, o->Moment);
}

void C3DModel::UpdateJointObject(int index, int frame) {
  TModelObject* o = GetJointObject(index);
  if (!o) return;
  const TModelJoint* j = Joints[index];
  ReadVector(j->Center, 0, frame, o->Position);
  // A matrix with just the three axis rows leaves Angle unchanged, and a failed read keeps an
  // outside frame from reaching Get.
  if (ReadVector(j->Axis, 0, frame, o->RotationAxis) && j->Axis->GetRows() > 3)
    o->Angle = j->Axis->Get(3, frame) * kDegreesPerRadian;
  ReadVector(j->Force, 0, frame, o->Force);
  ReadVector(j->Moment, 0, frame, o->Moment);
}

void C3DModel::DrawObjects(int frame, GLenum mode, int activeHandle, const double* origin,
                           bool useOrigin) {
  if (!Kinematics) return;
  if (ShowSeg) {
    // The object list and SegmentCount can differ, so both bound the loop; each object is moved to
    // the frame before it is drawn.
    for (int i = 0; i < static_cast<int>(SegmentObjects.size()) && i < SegmentCount; ++i) {
      UpdateSegmentObject(i, frame);
      SegmentObjects[i]->Draw(mode, activeHandle, origin, useOrigin);
    }
  }
  if (ComApplied) {
    UpdateSegmentObject(SegmentCount, frame);
    ComObject.Link = SegmentCount;
    ComObject.Wireframe = false;
    ComObject.Draw(mode, activeHandle, origin, useOrigin);
  }
  if (ShowJoint) {
    for (int j = 0; j < static_cast<int>(JointObjects.size()) && j < JointCount; ++j) {
      UpdateJointObject(j, frame);
      JointObjects[j]->Draw(mode, activeHandle, origin, useOrigin);
    }
  }
}

void C3DModel::DrawTrajectories(int first, int last, const double* origin, bool useOrigin) {
  if (SegmentCount <= 0 || SegmentObjects.empty() || !Kinematics) return;
  for (int i = 0; i < SegmentCount; ++i)
    if (IsSegmentSelected(i)) DrawTrajectory(i, first, last, origin, useOrigin);
  if (ComApplied && ComObject.Selection != 0)
    DrawTrajectory(SegmentCount, first, last, origin, useOrigin);
}

void C3DModel::DrawTrajectory(int index, int first, int last, const double* origin,
                              bool useOrigin) {
  if (!Kinematics) return;
  const TModelObject* o = index >= 0 && index < SegmentCount ? GetSegmentObject(index) : nullptr;
  if (!o) o = &ComObject;
  glColor3fv(o->Colour);
  // Without its full block of rows the index has no point to show: p stays Invalid at each frame
  // and nothing is drawn.
  const bool hasRows = Kinematics->GetRows() >= kRowsPerSegment * (index + 1) && index >= 0;
  const double shift[3] = {useOrigin && origin ? origin[0] : 0, useOrigin && origin ? origin[1] : 0,
                           useOrigin && origin ? origin[2] : 0};
  // A strip opens at a present frame and closes at a gap, so no line crosses missing data: frames
  // 10 to 12 present, 13 missing and 14 to 15 present give two strips. The frame last itself is
  // not drawn.
  bool inStrip = false;
  for (int f = first; f < last; ++f) {
    double p[3] = {Invalid, Invalid, Invalid};
    if (hasRows) ReadVector(Kinematics, kRowsPerSegment * index, f, p);
    const bool missing = p[0] == Invalid && p[1] == Invalid && p[2] == Invalid;
    if (missing) {
      if (inStrip) glEnd();
      inStrip = false;
      continue;
    }
    if (!inStrip) glBegin(GL_LINE_STRIP);
    inStrip = true;
    glVertex3d(p[0] - shift[0], p[1] - shift[1], p[2] - shift[2]);
  }
  // A strip still open after the last frame needs its glEnd, or the GL calls that follow would
  // fall inside it.
  if (inStrip) glEnd();
}
