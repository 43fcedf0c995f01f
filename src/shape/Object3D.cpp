/*
 * Holds the state of one scene object and derives from its placement parts the position and
 * orientation that drawing uses. Moves and turns go into translation, offset, rotation and
 * setRotation; UpdatePosition combines them, and the getters of the results run it again before
 * answering. Playback rests on rate, period and the range stored by SetFirstFrame and
 * SetLastFrame, from which SetTime picks the current frame.
 */
#include "shape/Object3D.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
const float kDefaultColour[4] = {0.7f, 0.7f, 0.7f, 1.0f};
}

// Clear leaves wireframe, useColour and modified alone, so they get their first values here. No
// subclass override can run during base construction, so a subclass sets up its own fields itself.
object3D::object3D() : wireframe(false), useColour(true), modified(false) {
  object3D::Clear();
}

object3D::~object3D() = default;

void object3D::Clear() {
  editable = false;
  rotationHandles = true;
  rotation.SetIdentity();
  setRotation.SetIdentity();
  translation.Clear();
  offset.Clear();
  std::copy(kDefaultColour, kDefaultColour + 4, colour);
  id = 0;
  size[0] = size[1] = size[2] = 1;
  showLabel = false;
  texture = 0;
  kind = kObjectNothing;
  name.clear();
  selected = 0;
  highlighted = false;
  currentTime = 0;
  currentFrame = firstFrame = lastFrame = 0;
  duration = lastTime = firstTime = period = 0;
  frameCount = 0;
  rate = 1.0;
  visible = true;
}

// As offset and setRotation survive, the object ends at offset, turned by setRotation alone.
void object3D::Reset() {
  translation.Clear();
  rotation.SetIdentity();
  std::copy(kDefaultColour, kDefaultColour + 4, colour);
  size[0] = size[1] = size[2] = 1;
  showLabel = false;
  UpdatePosition();
}

wxString object3D::GetName(int) {
  return name;
}
void object3D::SetName(const wxString& text) {
  name = text;
}
int object3D::GetId() {
  return id;
}
void object3D::SetId(int value) {
  id = value;
}
wxString object3D::GetTypeName() {
  return "3DObject";
}

const TQuaternion& object3D::GetOrientation() {
  UpdatePosition();
  return orientation;
}

const TVector3D& object3D::GetPosition() {
  UpdatePosition();
  return position;
}

void object3D::Rotate(int axis, double angle) {
  rotation.RotateAxis(axis, angle);
  UpdatePosition();
}

void object3D::Translate(double dx, double dy, double dz) {
  translation.x += dx;
  translation.y += dy;
  translation.z += dz;
  UpdatePosition();
}

void object3D::SetOffset(double x, double y, double z) {
  offset.Set(x, y, z);
  UpdatePosition();
}

void object3D::SetRotation(double a, double b, double c) {
  setRotation.SetEulerRotation(a, b, c);
  UpdatePosition();
}

// Hands out the member itself, without rotation multiplied in; a write through the pointer reaches
// orientation at the next UpdatePosition.
TMatrix4* object3D::GetRotationMatrix() {
  return &setRotation;
}

void object3D::UpdatePosition() {
  translation.Plus(&position, offset);
  UpdateTransform();
}

void object3D::UpdateTransform() {
  TMatrix4 product;
  setRotation.Multiply(&product, rotation);
  orientation.SetFromMatrix4(product);
}

int object3D::GetFrameCount() {
  return frameCount;
}
double object3D::GetDuration() {
  return duration;
}
double object3D::GetFramePeriod() {
  return period;
}
bool object3D::IsReserved() {
  return false;
}
double object3D::GetRate() {
  return rate;
}

// Wrapping drops the excess. With rate 50, period 0.02 and a range of 0 to 2 s, 0.513 gives
// floor(25.65 + 0.5) = 26 and time becomes 0.52, while 2.1 becomes 0, not 0.1.
bool object3D::SetTime(double& time) {
  if (time > lastTime) time = firstTime;
  if (firstTime > time) time = lastTime;
  // A rate that is no number (a damaged header) gives no frame: the first one stands.
  const double frame = std::floor(rate * time + 0.5);
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined.
  currentFrame = frame >= INT_MIN && frame <= INT_MAX ? static_cast<int>(frame) : firstFrame;
  time = currentFrame * period;
  currentTime = time;
  return true;
}

// Needs period set beforehand: firstTime does not follow a later change of it, nor does lastTime
// in SetLastFrame.
void object3D::SetFirstFrame(int frame) {
  firstFrame = frame;
  firstTime = frame * period;
}

void object3D::SetLastFrame(int frame) {
  lastFrame = frame;
  lastTime = frame * period;
}

int object3D::GetFirstFrame() {
  return firstFrame;
}
int object3D::GetLastFrame() {
  return lastFrame;
}
int object3D::GetCurrentFrame() {
  return currentFrame;
}
int object3D::IsSelected(int) {
  return selected;
}
bool object3D::IsHighlighted(int) {
  return highlighted;
}

// The order is kept in one byte, so 0 to 255 come back unchanged; at 0 Render draws no handles.
void object3D::Select(int order, int, bool edit) {
  selected = static_cast<unsigned char>(order);
  editable = edit;
}

void object3D::Highlight(bool on, int) {
  highlighted = on;
}
int object3D::GetSelectionCount() {
  return IsSelected(0);
}
void object3D::GetSelection(wxArrayInt& selection) {
  selection.Empty();
}
int object3D::GetMaxSelectionOrder() {
  return 0;
}
bool object3D::IsVisible() {
  return visible;
}
void object3D::SetVisible(bool on) {
  visible = on;
}
bool object3D::IsModified() {
  return modified;
}
void object3D::SetModified(bool on) {
  modified = on;
}
int object3D::MapPickId(int value) {
  return value;
}
void object3D::Normalize() {}
// Reads four floats; an alpha below 1 makes Draw blend unless wireframe is on.
void object3D::SetColour(const float rgba[4]) {
  std::copy(rgba, rgba + 4, colour);
}
const float* object3D::GetColour() {
  return colour;
}
bool object3D::GetUseColour() {
  return useColour;
}
void object3D::SetUseColour(bool use) {
  useColour = use;
}
bool object3D::GetWireframe() {
  return wireframe;
}
void object3D::SetWireframe(bool on) {
  wireframe = on;
}
bool object3D::IsEditable() {
  return editable;
}
void object3D::SetEditable(bool on) {
  editable = on;
}
void object3D::DragSelection(double, double, int) {}
void object3D::ReservedHook() {}

// These switches belong to the current GL context, not to this object, and stay in force for
// whatever is drawn next.
void object3D::SetLighting(bool on) {
  if (on) {
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
  }
}
