/*
 * Builds, combines, inverts and applies 4x4 transforms. SetEulerRotation turns three angles into a
 * matrix and GetEulerXYZ reads them back from the same elements, so the two must change together.
 * The in-place turns share MixRows and MixColumns, while the two point functions build a temporary
 * matrix and pass it to Transform, the inverse one through RigidInverse.
 */
#include "C3DFile/geometry/Matrix4.h"

#include <cmath>

TMatrix4* TMatrix4::SetIdentity() {
  // The diagonal of the flat array sits at 0, 5, 10 and 15, the multiples of 5.
  for (int n = 0; n < 16; ++n) m[n] = (n % 5 == 0) ? 1.0 : 0.0;
  return this;
}

double* TMatrix4::GetMatrixRow(int row) {
  return m + 4 * ((row >= 0 && row < 4) ? row : 3);
}

const double* TMatrix4::GetMatrixRow(int row) const {
  return m + 4 * ((row >= 0 && row < 4) ? row : 3);
}

TMatrix4* TMatrix4::Multiply(TMatrix4* out, const TMatrix4& right) const {
  double r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      double sum = 0.0;
      for (int n = 0; n < 4; ++n) sum += m[row * 4 + n] * right.m[n * 4 + col];
      r[row * 4 + col] = sum;
    }
  for (int n = 0; n < 16; ++n) out->m[n] = r[n];
  return out;
}

void TMatrix4::Subtract(TMatrix4* out, const TMatrix4& other) const {
  for (int n = 0; n < 16; ++n) out->m[n] = m[n] - other.m[n];
}

TVector3D* TMatrix4::Transform(TVector3D* out, const TVector3D& p) const {
  // The coordinates are read before out is written, so RotatePoint can pass one vector as both.
  // Column 3 of the matrix is ignored: there is no division by a fourth coordinate.
  const double px = p.x, py = p.y, pz = p.z;
  out->Set(px * m[0] + py * m[4] + pz * m[8] + m[12], px * m[1] + py * m[5] + pz * m[9] + m[13],
           px * m[2] + py * m[6] + pz * m[10] + m[14]);
  return out;
}

TMatrix4* TMatrix4::RigidInverse(TMatrix4* out) const {
  double r[16];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r[row * 4 + col] = m[col * 4 + row];
  // Undoing p * R + t gives (p - t) * R^T, so the new translation is -t * R^T. Without rotation, t
  // = (1, 2, 3) becomes (-1, -2, -3). Scale in the block would break this, as a transpose inverts
  // only an orthogonal block.
  for (int j = 0; j < 3; ++j)
    r[12 + j] = -(m[12] * m[j * 4] + m[13] * m[j * 4 + 1] + m[14] * m[j * 4 + 2]);
  r[3] = m[3];
  r[7] = m[7];
  r[11] = m[11];
  r[15] = m[15];
  for (int n = 0; n < 16; ++n) out->m[n] = r[n];
  return out;
}

void TMatrix4::SetEulerRotation(double a, double b, double c) {
  const double sa = std::sin(a), ca = std::cos(a);
  const double sb = std::sin(b), cb = std::cos(b);
  const double sc = std::sin(c), cc = std::cos(c);
  SetIdentity();
  m[0] = cc * cb;
  m[1] = sb * sa * cc + sc * ca;
  m[2] = sc * sa - sb * ca * cc;
  m[4] = -sc * cb;
  m[5] = cc * ca - sb * sa * sc;
  m[6] = sb * ca * sc + cc * sa;
  m[8] = sb;
  m[9] = -cb * sa;
  m[10] = cb * ca;
}

void TMatrix4::GetEulerXYZ(double* a, double* b, double* c) const {
  const double m20 = m[8];
  double angles[3];
  if (m20 >= 1.0)
    angles[1] = 1.5707963267948966;
  else if (m20 <= -1.0)
    angles[1] = -1.5707963267948966;
  else
    angles[1] = std::asin(m20);
  const double cb = std::cos(angles[1]);
  // asin leaves cos(b) at or above 0, so dividing by it keeps the quadrants of a and c. Close to 0
  // the divided elements are mostly rounding noise.
  if (std::fabs(cb) > 0.005) {
    angles[0] = std::atan2(-m[9] / cb, m[10] / cb);
    angles[2] = std::atan2(-m[4] / cb, m[0] / cb);
  } else {
    angles[0] = 0.0;
    // At b = pi/2 these elements are sin(a + c) and cos(a + c), so a = 0.3 and c = 0.4 come back
    // as 0 and 0.7.
    angles[2] = std::atan2(m[1], m[5]);
  }
  for (double& v : angles) {
    if (v < 0.0) v += 2 * M_PI;
    // Adding 2 pi to a tiny negative such as -1e-17 rounds to 2 pi itself, which lies outside the
    // half-open range.
    if (v == 2 * M_PI) v = 0.0;
  }
  *a = angles[0];
  *b = angles[1];
  *c = angles[2];
}

void TMatrix4::GetEulerXYZArray(double out[3]) const {
  GetEulerXYZ(&out[0], &out[1], &out[2]);
}

namespace {

// Replaces rows p and q of the 3x3 block by c*p + s*q and -s*p + c*q.
void MixRows(double* m, int p, int q, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (int col = 0; col < 3; ++col) {
    const double vp = m[p * 4 + col], vq = m[q * 4 + col];
    m[p * 4 + col] = c * vp + s * vq;
    m[q * 4 + col] = -s * vp + c * vq;
  }
}

// Replaces columns p and q of the 3x3 block by c*p - s*q and s*p + c*q.
void MixColumns(double* m, int p, int q, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Row 3 is left out, so the translation does not turn with the block.
  for (int row = 0; row < 3; ++row) {
    const double vp = m[row * 4 + p], vq = m[row * 4 + q];
    m[row * 4 + p] = c * vp - s * vq;
    m[row * 4 + q] = s * vp + c * vq;
  }
}

}  // namespace

void TMatrix4::RotateX(double angle) {
  MixRows(m, 1, 2, angle);
}
void TMatrix4::RotateY(double angle) {
  MixRows(m, 0, 2, angle);
}
void TMatrix4::RotateZ(double angle) {
  MixRows(m, 0, 1, angle);
}

void TMatrix4::RotateAxis(int axis, double angle) {
  switch (axis) {
    case 0:
      RotateX(angle);
      break;
    case 1:
      RotateY(angle);
      break;
    case 2:
      RotateZ(angle);
      break;
    default:
      break;
  }
}

void TMatrix4::PostRotateX(double angle) {
  MixColumns(m, 1, 2, angle);
}
void TMatrix4::PostRotateZ(double angle) {
  MixColumns(m, 0, 1, angle);
}

void RotatePoint(double* x, double* y, double* z, double a, double b, double c) {
  TMatrix4 rotation;
  rotation.SetEulerRotation(a, b, c);
  TVector3D p(*x, *y, *z);
  rotation.Transform(&p, p);
  *x = p.x;
  *y = p.y;
  *z = p.z;
}

void RotatePointInverse(double* x, double* y, double* z, double a, double b, double c) {
  TMatrix4 rotation, inverse;
  rotation.SetEulerRotation(a, b, c);
  rotation.RigidInverse(&inverse);
  TVector3D p(*x, *y, *z);
  inverse.Transform(&p, p);
  *x = p.x;
  *y = p.y;
  *z = p.z;
}
