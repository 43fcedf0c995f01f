// 4x4 homogeneous transforms for points written as row vectors: p' = p * M. Sixteen doubles,
// row-major (element (r, c) at 4r + c), so the translation is row 3 (indices 12, 13, 14) and a
// pure rotation's 3x3 block is the transpose of its column-vector matrix. This memory order is
// also the order an OpenGL column-major matrix expects.
#pragma once

#include "C3DFile/geometry/Vector3D.h"

class TMatrix4 {
 public:
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  TMatrix4* SetIdentity();

  // The four doubles of row 0..3. Other rows are a caller error; they answer row 3.
  double* GetMatrixRow(int row);
  const double* GetMatrixRow(int row) const;

  // out = this * right: applied to row vectors, this acts first. out may be this or right.
  TMatrix4* Multiply(TMatrix4* out, const TMatrix4& right) const;
  // out = this - other, element by element.
  void Subtract(TMatrix4* out, const TMatrix4& other) const;
  // out = p * M, translation included.
  TVector3D* Transform(TVector3D* out, const TVector3D& p) const;
  // The inverse of a rigid transform (rotation block transposed, translation carried back).
  TMatrix4* RigidInverse(TMatrix4* out) const;

  // Identity, then the block of R_X(a) * R_Y(b) * R_Z(c) (transposed for row vectors).
  void SetEulerRotation(double a, double b, double c);
  // The angles of SetEulerRotation, each in [0, 2 pi). Near b = +-pi/2, a is 0 and c carries the
  // whole turn.
  void GetEulerXYZ(double* a, double* b, double* c) const;
  void GetEulerXYZArray(double out[3]) const;

  // Pre-multiply the 3x3 block: the new rotation acts in the transform's local axes before the
  // existing one, as glRotate does. RotateX and RotateZ turn by the right-hand rule; RotateY
  // turns the other way (RotateY(pi/2) carries X onto +Z), which drawing code relies on.
  void RotateX(double angle);
  void RotateY(double angle);
  void RotateZ(double angle);
  // RotateX, RotateY or RotateZ for axis 0, 1, 2; other axes do nothing.
  void RotateAxis(int axis, double angle);
  // Post-multiply the 3x3 block by a right-handed turn about the reference X or Z axis.
  void PostRotateX(double angle);
  void PostRotateZ(double angle);
};

// (x, y, z) = R_X(a) * R_Y(b) * R_Z(c) * (x, y, z).
void RotatePoint(double* x, double* y, double* z, double a, double b, double c);
// (x, y, z) = (R_X(a) * R_Y(b) * R_Z(c))^T * (x, y, z).
void RotatePointInverse(double* x, double* y, double* z, double a, double b, double c);
