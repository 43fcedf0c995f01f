// Orbit, rotation, zoom, pan, dolly and the placement and axis moves of the camera.
#include <cmath>

#include "canvas/GLCamera.h"

void wxGLCamera::OrbitAround(double dAzimuth, double dElevation, double px, double py, double pz) {
  const TVector3D p(px, py, pz);
  TVector3D r;
  eye_.Minus(&r, p);
  double rho = 0, theta = 0, phi = 0;
  r.GetSpherical(&rho, &theta, &phi);  // theta is kept off the +Z pole (at least 0.017)
  // A polar angle carried below 0 is mirrored at the +Z pole; past pi the sine turns negative,
  // which crosses the -Z pole to the opposite azimuth.
  const double thetaNew = std::fabs(theta + dElevation);
  r.SetSpherical(rho, thetaNew, phi + dAzimuth);
  p.Plus(&eye_, r);
  p.Minus(&view_, eye_);
  SetProjection(true);
}

void wxGLCamera::Orbit(double dAzimuth, double dElevation) {
  OrbitAround(dAzimuth, dElevation, centre_.x, centre_.y, centre_.z);
}

void wxGLCamera::Rotate(double a, double b) {
  if (orbital_) {
    Orbit(-b, -a);
  } else {
    rotation_.PostRotateX(a);
    rotation_.PostRotateZ(b);
  }
  SetProjection(true);
}

void wxGLCamera::RotateAxis(int axis, double angle) {
  if (orbital_) {
    if (axis == 2)
      Orbit(angle, 0);
    else
      Orbit(0, angle);
  } else {
    rotation_.RotateAxis(axis, angle);
  }
  SetProjection(true);
}

// A zoom increment of 0 or below would stop the lens changing (or flip it): it is replaced by
// the starting value, and the setting keeps the replacement.
void wxGLCamera::ApplyZoomIncrement(bool zoomIn) {
  GLCameraSettings& settings = CameraSettings();
  if (settings.zoomIncrement <= 0) settings.zoomIncrement = 0.05;
  const double s = span_ / settings.zoomFactor;
  const double factor = 1 + settings.zoomIncrement;
  if (zoomIn) {
    cmin_ -= s;
    cmax_ += s;
    lens_ = std::fmax(lens_ / factor, 0.01);
  } else {
    cmin_ += s;
    cmax_ -= s;
    lens_ = std::fmin(lens_ * factor, 179.0);
  }
  UpdateView();
}

void wxGLCamera::ZoomIn() {
  ApplyZoomIncrement(true);
}

void wxGLCamera::ZoomOut() {
  ApplyZoomIncrement(false);
}

void wxGLCamera::MoveAxis(int axis, double sign, bool withCentre) {
  const double step = sign * (cmax_ - cmin_) / CameraSettings().moveFactor;
  eye_.GetVectorElement(axis) += step;
  if (withCentre) centre_.GetVectorElement(axis) += step;
  SetProjection(true);
}

void wxGLCamera::MoveMinusX(bool withCentre) {
  MoveAxis(0, -1, withCentre);
}

void wxGLCamera::MovePlusX(bool withCentre) {
  MoveAxis(0, +1, withCentre);
}

void wxGLCamera::MovePlusZ(bool withCentre) {
  MoveAxis(2, +1, withCentre);
}

void wxGLCamera::MoveMinusZ(bool withCentre) {
  MoveAxis(2, -1, withCentre);
}

void wxGLCamera::MovePlusY(bool withCentre) {
  MoveAxis(1, +1, withCentre);
}

void wxGLCamera::MoveMinusY(bool withCentre) {
  MoveAxis(1, -1, withCentre);
}

void wxGLCamera::Dolly(double f) {
  centre_.Minus(&view_, eye_);
  TVector3D step;
  eye_.Plus(&eye_, *view_.Scaled(&step, f));
  SetProjection(true);
}

void wxGLCamera::MoveEye(const TVector3D& d) {
  eye_.Plus(&eye_, d);
  SetProjection(true);
}

void wxGLCamera::MoveEyeBy(double dx, double dy, double dz) {
  MoveEye(TVector3D(dx, dy, dz));
}

void wxGLCamera::PlaceEye(double x, double y, double z, bool keepDirection) {
  eye_.Set(x, y, z);
  if (keepDirection) {
    if (eye_.Differs(previousEye_)) {
      eye_.Minus(&view_, previousEye_);
      view_.Scale(cmax_ - cmin_);
      eye_.Plus(&centre_, view_);
    }
    previousEye_ = eye_;
  } else {
    UpdateView();
  }
  SetProjection(true);
}

void wxGLCamera::ZoomTowards(TVector3D& direction, double step) {
  const double sign = zoomStep_ > 0 ? 1.0 : (zoomStep_ < 0 ? -1.0 : 0.0);
  direction.Normalize(&direction);
  direction.Scale(sign * step);
  previousEye_ = eye_;
  zoomStep_ = step;
  eye_.Plus(&eye_, direction);
  SetProjection(true);
}

void wxGLCamera::PlaceCenter(double x, double y, double z, bool keepEye) {
  centre_.Set(x, y, z);
  if (keepEye)
    eye_.Minus(&eyeOffset_, centre_);
  else
    centre_.Plus(&eye_, eyeOffset_);
  SetProjection(true);
}

void wxGLCamera::Pan(double dx, double dy) {
  const GLCameraSettings& settings = CameraSettings();
  dx /= settings.moveFactor;
  dy /= settings.moveFactor;
  if (perspective_) {
    dx *= lens_ * 0.25 / settings.defaultLens;
    dy *= lens_ * 0.25 / settings.defaultLens;
  }
  // A zero view vector (eye on the centre) gives no directions, and so no move.
  TVector3D v = view_;
  if (v.Length() > 0) v.Normalize(&v);
  TVector3D right;
  v.Cross(&right, up_);
  if (right.Length() > 0) right.Normalize(&right);
  TVector3D trueUp;
  right.Cross(&trueUp, v);
  TVector3D shift;
  if (dx != 0) {
    right.Scaled(&shift, dx * pixelScale_);
    eye_.Minus(&eye_, shift);
    centre_.Minus(&centre_, shift);
  }
  if (dy != 0) {
    trueUp.Scaled(&shift, dy * pixelScale_);
    eye_.Plus(&eye_, shift);
    centre_.Plus(&centre_, shift);
  }
  UpdateView();
}

void wxGLCamera::SetTarget(double x, double y, double z) {
  centre_.Set(x, y, z);
  SetProjection(true);
}

void wxGLCamera::MoveCenter(double dx, double dy, double dz) {
  centre_.Plus(&centre_, TVector3D(dx, dy, dz));
  SetProjection(true);
}
