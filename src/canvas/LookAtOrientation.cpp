/*
 * Turns an eye, a centre and an up vector into one axis and angle. LookAtOrientation takes the
 * turn of the direction from RotationBetweenViews, then adds a second turn that brings the turned
 * +Y onto the part of up square to the view. The product of the two goes through
 * QuaternionToAxisAngle, as do the early exits.
 */
#include "canvas/LookAtOrientation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kParallel = 1e-8;

double Dot(const TVector3D& a, const TVector3D& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

TQuaternion RotationBetweenViews(const TVector3D& d) {
  // (-Z) x d
  const TVector3D a(d.y, -d.x, 0);
  const double a2 = Dot(a, a);
  // Here d lies along Z and the cross product gives no usable axis, so the sign of d.z picks the
  // answer.
  if (a2 < kParallel) return d.z > 0 ? TQuaternion(0, 1, 0, 0) : TQuaternion();
  // For d = (1, 0, 0) the axis is (0, -1, 0) and theta is acos(0), a quarter turn.
  const double theta = std::acos(std::clamp(-d.z, -1.0, 1.0));
  TQuaternion q;
  q.SetFromAxisAngle(a.x, a.y, a.z, theta);
  return q;
}

double QuaternionToAxisAngle(const TQuaternion& q, TVector3D* axis) {
  // Rounding can push w just past 1, where acos would return NaN.
  const double w = std::clamp(q.w, -1.0, 1.0);
  const double h = std::acos(w);
  const double s = std::sin(h);
  if (std::fabs(s) < 1e-8)
    axis->Set(1, 0, 0);
  else
    axis->Set(q.x / s, q.y / s, q.z / s);
  return 2 * h;
}

double LookAtOrientation(TVector3D eye, TVector3D centre, TVector3D up, TVector3D* axis) {
  TVector3D d;
  centre.Minus(&d, eye);
  if (d.Normalize(&d) == 0) return QuaternionToAxisAngle(TQuaternion(), axis);
  TVector3D u;
  up.Normalize(&u);
  TVector3D along;
  d.Scaled(&along, Dot(u, d));
  TVector3D uPerp;
  u.Minus(&uPerp, along);
  const TQuaternion q1 = RotationBetweenViews(d);
  if (uPerp.Normalize(&uPerp) == 0) return QuaternionToAxisAngle(q1, axis);

  TVector3D r(0, 1, 0);
  RotateByQuaternion(&r, q1);
  TVector3D b;
  r.Cross(&b, uPerp);
  if (Dot(b, b) < kParallel) {
    if (uPerp.y * uPerp.y + uPerp.z * uPerp.z < kParallel)
      b.Set(uPerp.z, 0, -uPerp.x);
    else
      b.Set(0, -uPerp.z, uPerp.y);
  }
  const double phi = std::acos(std::clamp(Dot(r, uPerp), -1.0, 1.0));
  TQuaternion q2;
  q2.SetFromAxisAngle(b.x, b.y, b.z, phi);
  TQuaternion q;
  q2.Multiply(&q, q1);  // q1 first, then q2
  return QuaternionToAxisAngle(q, axis);
}
