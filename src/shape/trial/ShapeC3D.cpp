// The trial object as a scene object: construction and clearing, names, frame range and the
// marker positions at the current frame.
#include "shape/trial/ShapeC3D.h"

#include <algorithm>

#include "OpenGL/BitmapFont.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"

shapeC3D::shapeC3D() {
  kind = kObjectTrial;
  rotationHandles = false;  // markers get move handles only
  modified = false;
  loaded = false;
  const TrialSettings& settings = CurrentTrialSettings();
  for (ForcePlateDisplay& plate : plates) {
    std::copy(settings.plateColour, settings.plateColour + 4, plate.plateColour);
    std::copy(settings.reactionColour, settings.reactionColour + 4, plate.reactionColour);
    plate.reactionScale = settings.reactionScale;
  }
}

shapeC3D::~shapeC3D() {
  shapeC3D::ClearUndo();
  shapeC3D::Clear();
  DeleteBitmapFont(plateFont);
}

void shapeC3D::Clear() {
  DestroyModel();
  object3D::Clear();
  // What the object is does not change with what it holds.
  kind = kObjectTrial;
  rotationHandles = false;
  std::fill(dataBounds, dataBounds + 6, 0.0f);
  delete[] markers;
  markers = nullptr;
  markerRecordCount = 0;
  markerCount = 0;
  frameCount = 0;
  duration = period = 0;
  rate = 0;
  delete data;
  data = nullptr;
  loaded = false;
  unitScale = 1000.0;
  DeleteStructure();
  plateCount = 0;
  ForgetPaths();
  if (plateList != 0) glDeleteLists(plateList, 1);
  plateList = 0;
  displaySettingsPath.clear();
}

void shapeC3D::DeleteStructure() {
  delete structure;
  structure = nullptr;
}

wxString shapeC3D::GetName(int id) {
  if (id >= 1 && id <= std::min(markerCount, markerRecordCount)) return markers[id - 1].name;
  if (id >= 100000) {
    const wxString part = ModelObjectName(id - 100000);
    if (!part.empty()) return part;
  }
  return name;
}

wxString shapeC3D::GetTypeName() {
  return "c3d";
}

const TVector3D& shapeC3D::GetPosition() {
  return centre;
}

int shapeC3D::GetVerticalAxis() {
  return verticalAxis;
}

void shapeC3D::SetFirstFrame(int frame) {
  object3D::SetFirstFrame(frame);
  if (data) data->firstFrame = frame;
}

void shapeC3D::SetLastFrame(int frame) {
  object3D::SetLastFrame(frame);
  if (data) data->lastFrame = frame;
}

void shapeC3D::Draw() {}

void shapeC3D::SetModified(bool on) {
  object3D::SetModified(on);
  if (on) ForgetPaths();
}

void shapeC3D::SetWireframe(bool on) {
  wireframe = on;
  ModelSetWireframe(on);
}

void shapeC3D::UpdatePosition() {
  // The object's translation and offset are not applied to a trial.
  UpdateTransform();
  if (!data || !data->points) return;
  const bool followed = UpdateFollowPoint();
  const int count = std::min(markerCount, markerRecordCount);
  for (int m = 0; m < count; ++m) UpdateMarkerPosition(m, followed);
}

bool shapeC3D::ReadMarker(int m, double out[3]) {
  // A missing sample is passed on as the invalid value itself, unscaled, so that whoever
  // compares a position with the invalid value sees the gap whatever the unit (a trial in
  // millimetres with the invalid value -9999 would otherwise put its gaps at -9.999 m).
  const bool present = MarkerSample(m, currentFrame, out);
  for (int k = 0; k < 3; ++k) out[k] = present ? out[k] / unitScale : invalidValue;
  return present;
}

bool shapeC3D::UpdateFollowPoint() {
  if (followMarker >= 0 && followMarker < markerCount) {
    double p[3];
    if (ReadMarker(followMarker, p)) followPoint.Set(p[0], p[1], p[2]);
    return true;
  }
  if (followMarker >= 100000 && model) {
    ModelObjectPosition(followMarker, followPoint);
    return true;
  }
  followPoint.Clear();
  return false;
}

void shapeC3D::UpdateMarkerPosition(int m, bool followed) {
  double p[3];
  if (ReadMarker(m, p) && followFrozen && followed) {
    p[0] -= followPoint.x;
    p[1] -= followPoint.y;
    p[2] -= followPoint.z;
  }
  std::copy(p, p + 3, markers[m].position);
  if (structure) structure->SetPointPosition(float(p[0]), float(p[1]), float(p[2]), m + 1);
}
