// State, projection, view loading and the standard views of the camera.
#include "canvas/GLCamera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

GLCameraSettings& CameraSettings() {
  static GLCameraSettings settings;
  return settings;
}

wxGLCamera::wxGLCamera() {
  Reset();
}

void wxGLCamera::Reset() {
  eye_.Set(0, -5, 0);
  centre_.Set(0, 0, 0);
  view_.Set(0, 5, 0);
  up_.Set(0, 0, 1);
  eyeOffset_.Set(0, 0, 0);
  lens_ = CameraSettings().defaultLens;
  orbital_ = true;
  perspective_ = true;
  znear_ = -30;
  zfar_ = 30;
  cmin_ = -10;
  cmax_ = 10;
  span_ = cmax_ - cmin_;
  aspect_ = 1;
  zoomStep_ = 1;
  pixelScale_ = 1;
  rotation_.SetIdentity();
  showCamera_ = false;
  showField_ = false;
  viewMode_ = 0;
}

void wxGLCamera::UpdateView() {
  centre_.Minus(&view_, eye_);
  zoomStep_ = 1;
  previousEye_ = eye_;
  SetProjection(true);
}

void wxGLCamera::SetProjection(bool reset) {
  centre_.Minus(&view_, eye_);
  if (reset) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
  }
  if (perspective_) {
    // The near plane is fixed; znear is a depth range kept for the scene, not a clip plane.
    gluPerspective(lens_, aspect_, 0.1, zfar_);
  } else {
    // The lens also sizes the orthographic box, so zooming works in both projections. The box
    // is in eye coordinates: centred on the line of sight, its depth range about the centre.
    const double d = view_.Length();
    const double b = d * std::sin(lens_ * 0.5 / 180 * M_PI);
    glOrtho(-b * aspect_, b * aspect_, -b, b, d - 20 * b, d + 20 * b);
  }
  glMatrixMode(GL_MODELVIEW);
}

void wxGLCamera::ApplyView() {
  centre_.Minus(&view_, eye_);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye_.x, eye_.y, eye_.z, centre_.x, centre_.y, centre_.z, up_.x, up_.y, up_.z);
  if (!orbital_) glMultMatrixd(rotation_.m);
}

void wxGLCamera::SetViewport(int w, int h) {
  if (h != 0) aspect_ = static_cast<double>(w) / h;
  // A zero width has no scale: keep the last one rather than send the next pan to infinity.
  if (w != 0) pixelScale_ = (cmax_ - cmin_) * 5 / w * aspect_;
  glViewport(0, 0, w, h);
  SetProjection(true);
}

void wxGLCamera::SetCenter(double x, double y, double z) {
  centre_.Set(x, y, z);
  UpdateView();
}

void wxGLCamera::GetCenter(float* x, float* y, float* z) {
  *x = static_cast<float>(centre_.x);
  *y = static_cast<float>(centre_.y);
  *z = static_cast<float>(centre_.z);
}

void wxGLCamera::GetCenterDouble(double* x, double* y, double* z) {
  *x = centre_.x;
  *y = centre_.y;
  *z = centre_.z;
}

void wxGLCamera::SetCenterPoint(const TVector3D& p) {
  centre_ = p;
  centre_.Minus(&view_, eye_);
}

void wxGLCamera::SetEye(double x, double y, double z) {
  eye_.Set(x, y, z);
  UpdateView();
}

void wxGLCamera::GetEye(float* x, float* y, float* z) {
  *x = static_cast<float>(eye_.x);
  *y = static_cast<float>(eye_.y);
  *z = static_cast<float>(eye_.z);
}

void wxGLCamera::GetEyeDouble(double* x, double* y, double* z) {
  *x = eye_.x;
  *y = eye_.y;
  *z = eye_.z;
}

void wxGLCamera::SetEyePoint(const TVector3D& p) {
  eye_ = p;
  UpdateView();
}

void wxGLCamera::SetPerspective(bool perspective) {
  perspective_ = perspective;
  SetProjection(true);
}

bool wxGLCamera::IsPerspective() {
  return perspective_;
}

void wxGLCamera::SetOrbital(bool orbital) {
  orbital_ = orbital;
  SetProjection(true);
}

bool wxGLCamera::IsOrbital() {
  return orbital_;
}

void wxGLCamera::SetExtents(double cmin, double cmax, double znear, double zfar) {
  cmin_ = cmin;
  cmax_ = cmax;
  znear_ = znear;
  zfar_ = zfar;
  span_ = cmax_ - cmin_;
  SetProjection(true);
}

void wxGLCamera::ExtendExtents(double min, double max) {
  if (min < cmin_) cmin_ = min;
  if (max > cmax_) cmax_ = max;
  const double margin = 5 * std::fabs(max - min);
  if (min < znear_) znear_ = min - margin;
  if (max > zfar_) zfar_ = max + margin;
  span_ = cmax_ - cmin_;
  SetProjection(true);
}

void wxGLCamera::ResetLens() {
  lens_ = CameraSettings().defaultLens;
  SetProjection(true);
}

double wxGLCamera::GetLens() {
  return lens_;
}

void wxGLCamera::SetLens(double lens) {
  if (!(lens > 0)) return;
  lens_ = lens;
  SetProjection(true);
}

double wxGLCamera::GetNegZfar() {
  return -zfar_;
}

int wxGLCamera::GetViewMode() {
  return viewMode_;
}

void wxGLCamera::SetViewMode(int mode) {
  viewMode_ = mode;
}

wxString wxGLCamera::GetDescription() {
  return wxString::Format("E : %.3f  %.3f  %.3f - C : %.3f  %.3f  %.3f  L : %.3f", eye_.x, eye_.y,
                          eye_.z, centre_.x, centre_.y, centre_.z, view_.Length());
}

// In orbital mode the eye goes to orbitalEye; in free mode eye and centre stay and the scene
// rotation turns further about one axis, so repeating a view turns the scene again.
void wxGLCamera::StandardView(const TVector3D& orbitalEye, int freeAxis, double freeAngle) {
  if (orbital_)
    eye_ = orbitalEye;
  else
    rotation_.RotateAxis(freeAxis, freeAngle);
  UpdateView();
}

void wxGLCamera::TopView() {
  const double d = view_.Length();
  StandardView(TVector3D(centre_.x, centre_.y + 0.001 * d, centre_.z + d), 0, M_PI / 2);
}

void wxGLCamera::BottomView() {
  const double d = view_.Length();
  StandardView(TVector3D(centre_.x, centre_.y + 0.001 * d, centre_.z - d), 0, M_PI / 2);
}

void wxGLCamera::LeftView() {
  const double d = view_.Length();
  StandardView(TVector3D(centre_.x - d, centre_.y, centre_.z), 2, M_PI);
}

void wxGLCamera::RightView() {
  const double d = view_.Length();
  StandardView(TVector3D(centre_.x + d, centre_.y, centre_.z), 2, M_PI);
}

void wxGLCamera::FrontView() {
  const double d = view_.Length();
  StandardView(TVector3D(centre_.x, centre_.y + d, centre_.z), 2, M_PI / 2);
}

void wxGLCamera::BackView() {
  const double d = view_.Length();
  StandardView(TVector3D(centre_.x, centre_.y - d, centre_.z), 2, M_PI / 2);
}

void wxGLCamera::ResetOrientation() {
  rotation_.SetIdentity();
  if (orbital_) {
    const double d = view_.Length();
    eye_.Set(centre_.x + 0.001 * d, centre_.y - d, centre_.z + 0.001 * d);
  }
  UpdateView();
}

int wxGLCamera::UnProject(int x, int y, double* ox, double* oy, double* oz) {
  GLdouble modelview[16];
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  return gluUnProject(x, viewport[3] - y, 0.001, modelview, projection, viewport, ox, oy, oz);
}

void wxGLCamera::UnProjectNear(double x, double y, double /*ignored*/, int* ox, int* oy) {
  GLdouble modelview[16];
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  double px = 0, py = 0, pz = 0;
  if (!gluUnProject(x, y, 0.01, modelview, projection, viewport, &px, &py, &pz)) return;
  // A point beyond the int range has no truncation; leave the outputs as they were.
  const double limit = 2147483647.0;
  if (!(std::fabs(px) < limit) || !(std::fabs(py) < limit)) return;
  *ox = static_cast<int>(px);
  *oy = static_cast<int>(py);
}
