// Orthonormal frames built from two directions or three points, as 3x3 matrices, quaternions
// or Euler angles.
#include <cmath>

#include "C3DFile/geometry/Euler.h"
#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"

namespace {

bool ValidAxisPair(int axisA, int axisB) {
  return axisA != axisB && axisA >= 0 && axisA <= 2 && axisB >= 0 && axisB <= 2;
}

// Writes a 3x3 frame (column-vector convention) as a normalised quaternion w, x, y, z.
void FrameToQuaternion(const double* m, double q[4]) {
  TQuaternion quaternion;
  quaternion.FromRotation(m, 3);
  quaternion.Normalize();
  quaternion.Get(q);
}

}  // namespace

int TVector3D::GetFrameFromAxes(const TVector3D& second, int axisA, int axisB, double* m,
                                int stride) const {
  if (!ValidAxisPair(axisA, axisB)) return 0;
  const double tol = GetGeometryTolerance();
  TVector3D u;
  if (!(Normalize(&u) > tol)) return 0;
  // The third axis is the normal of the plane of the two directions, oriented so that the
  // result is right-handed whichever order the two axes come in.
  const bool cyclic =
      (axisA == 0 && axisB == 1) || (axisA == 1 && axisB == 2) || (axisA == 2 && axisB == 0);
  TVector3D n;
  if (cyclic)
    u.Cross(&n, second);
  else
    second.Cross(&n, u);
  const double nLength = n.Length();
  if (!(nLength > tol) || nLength == 0.0) return 0;
  n.Scale(1.0 / nLength);
  TVector3D b;
  if (cyclic)
    n.Cross(&b, u);
  else
    u.Cross(&b, n);
  const int axisC = 3 - axisA - axisB;
  for (int r = 0; r < 3; ++r) {
    m[r * stride + axisA] = u.GetVectorElement(r);
    m[r * stride + axisB] = b.GetVectorElement(r);
    m[r * stride + axisC] = n.GetVectorElement(r);
  }
  return 1;
}

int TVector3D::GetFrameFromPoints(const TVector3D& p2, const TVector3D& p3, int axisA, int axisB,
                                  double* m, int stride) const {
  if (!ValidAxisPair(axisA, axisB)) return 0;
  TVector3D u, v;
  p2.Minus(&u, *this);
  p3.Minus(&v, *this);
  return u.GetFrameFromAxes(v, axisA, axisB, m, stride);
}

int TVector3D::GetFrameQuaternion(const TVector3D& p2, const TVector3D& p3, double q[4], int axisA,
                                  int axisB) const {
  double m[9];
  if (!GetFrameFromPoints(p2, p3, axisA, axisB, m, 3)) return 0;
  FrameToQuaternion(m, q);
  return 1;
}

int TVector3D::GetAxesQuaternion(const TVector3D& second, double q[4]) const {
  double m[9];
  if (!GetFrameFromAxes(second, 0, 1, m, 3)) return 0;
  FrameToQuaternion(m, q);
  return 1;
}

int TVector3D::GetDirectionQuaternion(const TVector3D& target, double q[4], int axisA,
                                      int axisB) const {
  TVector3D d;
  target.Minus(&d, *this);
  const double length = d.Length();
  if (length == 0.0) return 0;
  // Normalised first, so that any two distinct points give a frame, however close.
  d.Scale(1.0 / length);
  TVector3D u, v;
  GetPerpendicularAxes(&u, &v, d);
  double m[9];
  if (!d.GetFrameFromAxes(u, axisA, axisB, m, 3)) return 0;
  FrameToQuaternion(m, q);
  return 1;
}

int TVector3D::GetFrameAngles(const TVector3D& p2, const TVector3D& p3, TVector3D* angles,
                              int axisA, int axisB, bool alternate) const {
  return GetFrameAnglesSequence(p2, p3, angles, axisA, axisB, alternate, 0);
}

int TVector3D::GetFrameAnglesSequence(const TVector3D& p2, const TVector3D& p3, TVector3D* angles,
                                      int axisA, int axisB, bool alternate, int sequence) const {
  double m[9];
  if (!GetFrameFromPoints(p2, p3, axisA, axisB, m, 3)) {
    angles->Clear();
    return 0;
  }
  int i, j, k;
  GetEulerSequenceAxes(sequence, &i, &j, &k);
  TVector3D first, second;
  MatrixToEuler(m, 3, i, j, k, &first, &second);
  *angles = alternate ? second : first;
  return 1;
}
