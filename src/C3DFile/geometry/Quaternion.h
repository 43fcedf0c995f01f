// Rotation quaternions. Stored x, y, z, w (vector part first); exchanged as an array of four
// doubles in the order w, x, y, z. A unit quaternion q stands for the rotation R(q) of column
// vectors; products are Hamilton products, R(p * q) = R(p) * R(q).
#pragma once

#include "C3DFile/geometry/Vector3D.h"

class TMatrix4;

class TQuaternion {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;

  TQuaternion() = default;
  TQuaternion(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}

  TQuaternion* SetIdentity();
  // From w, x, y, z, then normalised.
  TQuaternion* Set(const double q[4]);
  // Writes w, x, y, z.
  void Get(double q[4]) const;
  // Unit length; a quaternion of length exactly 0 becomes the identity.
  TQuaternion* Normalize();
  // The turn `angle` about (x, y, z); the identity when the axis is shorter than 1e-7.
  TQuaternion* SetFromAxisAngle(double ax, double ay, double az, double angle);
  // The rotation R_Z(c) * R_Y(b) * R_X(a) (the reverse order of TMatrix4::SetEulerRotation).
  TQuaternion* SetFromEuler(double a, double b, double c);
  // out = this * q, normalised; out may be this or q.
  TQuaternion* Multiply(TQuaternion* out, const TQuaternion& q) const;
  // From a 3x3 rotation (column-vector convention, given row stride); not normalised.
  TQuaternion* FromRotation(const double* m, int stride);
  // FromRotation, then Normalize.
  TQuaternion* SetFromMatrix(const double* m, int stride);
  // From the rotation block of a row-vector transform (R = block transposed); not normalised.
  TQuaternion* SetFromMatrix4(const TMatrix4& m);
  // The row-vector transform of R(q) from the components as they stand (normalise first).
  TMatrix4* GetMatrix(TMatrix4* out) const;
  // Normalises this in place, then gives the rotation axis and angle (angle in [0, 2 pi]).
  void GetAxisAngle(double* ax, double* ay, double* az, double* angle);
  void GetAxisAngleArray(double out[4]);
  // The angles (a, b, c) of SetFromEuler. Near b = +-pi/2 (gimbal lock) c is 0 and a carries the
  // whole remaining turn.
  void GetEuler(TVector3D* angles) const;
  // Normalises this in place, GetEuler, then angles within 1e-6 of 2 pi or of 0 become 0.
  void GetEulerSnapped(TVector3D* angles);
};

// v = R(q) * v through the product q * (v, 0) * conjugate(q).
void RotateByQuaternion(TVector3D* v, const TQuaternion& q);
// (x, y, z) = R(q) * (x, y, z) for q given as w, x, y, z (normalised on a copy).
void RotatePointByQuaternion(double* x, double* y, double* z, const double q[4]);
// (x, y, z) = R(q)^T * (x, y, z).
void RotatePointByQuaternionInverse(double* x, double* y, double* z, const double q[4]);
// Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc; not renormalised.
TQuaternion* SlerpQuaternion(TQuaternion* out, const TQuaternion& q1, const TQuaternion& q2,
                             double t);
