// The motion view's still part: the objects' parts that stay the same whatever the frame,
// drawn apart after the decorations and kept between frames (my3DCanvas::Render), with what
// the decorations that go with them depend on.
#include <GL/gl.h>

#include <algorithm>
#include <string>

#include "OpenGL/KeptLayer.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

void myGLCanvas::DigestStill(std::string& key) {
  std::string objects;
  if (mainShape) mainShape->DigestStill(objects);
  for (object3D* shape : shapes) shape->DigestStill(objects);
  if (objects.empty()) return;
  key += objects;
  // What DrawDecorations draws: the gizmo, the ground plane where a frozen marker puts it,
  // the origin axes turned with the main shape.
  AppendToKey(key, backgroundColour, 4);
  AppendToKey(key, plane.colour, 4);
  AppendToKey(key, plane.position, 3);
  const float sizes[2] = {plane.size, plane.axisSize};
  AppendToKey(key, sizes, 2);
  const int kinds[2] = {plane.type, plane.divisions};
  AppendToKey(key, kinds, 2);
  const bool shown[3] = {plane.visible, plane.showAxis, showOrientationAxes};
  AppendToKey(key, shown, 3);
  auto* trial = dynamic_cast<shapeC3D*>(mainShape);
  const bool frozen = trial && trial->followFrozen && trial->followMarker >= 0;
  key.push_back(frozen ? 'f' : '-');
  if (frozen) {
    trial->UpdatePosition();
    if (const TVector3D* followed = trial->GetFollowPoint()) {
      const double at[3] = {followed->x, followed->y, followed->z};
      AppendToKey(key, at, 3);
    }
  }
  if (mainShape) AppendToKey(key, mainShape->GetRotationMatrix(), 1);
}

void myGLCanvas::DrawStill() {
  if (mainShape) mainShape->DrawStill();
  for (object3D* shape : shapes) shape->DrawStill();
}

void myGLCanvas::SetStillApart(bool apart) {
  if (mainShape) mainShape->stillApart = apart;
  for (object3D* shape : shapes) shape->stillApart = apart;
}

bool myGLCanvas::StillStateHolds(const std::string& state) {
  if (mainShape && !mainShape->stillState.empty() && mainShape->stillState != state) return false;
  for (object3D* shape : shapes)
    if (!shape->stillState.empty() && shape->stillState != state) return false;
  return true;
}

bool myGLCanvas::StillNormalSeen(float out[3]) {
  object3D* seen = mainShape && !mainShape->stillState.empty() ? mainShape : nullptr;
  for (object3D* shape : shapes)
    if (!seen && !shape->stillState.empty()) seen = shape;
  if (!seen) return false;
  std::copy(seen->stillNormal, seen->stillNormal + 3, out);
  return true;
}
