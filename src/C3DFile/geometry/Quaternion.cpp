/*
 * Converts rotations between quaternions, axis and angle, Euler angles and matrices, and applies
 * or blends them. Product and RotationOf hold the shared arithmetic, and both take the components
 * as they stand, so unit length has to come from the caller. Most setters end in Normalize, but
 * FromRotation and SetFromMatrix4 do not, and neither GetMatrix nor GetEuler normalises first.
 * Matrices here follow the column-vector convention, so the exchanges with TMatrix4 transpose the
 * 3x3 block.
 */
#include "C3DFile/geometry/Quaternion.h"

#include <cmath>

#include "C3DFile/geometry/Matrix4.h"

namespace {

// Hamilton product p * q.
TQuaternion Product(const TQuaternion& p, const TQuaternion& q) {
  // The constructor takes x, y, z, w, so the scalar part comes last. The result is a separate
  // value, which lets Multiply write over either operand.
  return TQuaternion(
      p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
      p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
}

// The column-vector rotation matrix R(q), compact row-major.
void RotationOf(const TQuaternion& q, double r[9]) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  // The form 1 - 2yy - 2zz holds for unit length only; other lengths give a matrix that is not a
  // rotation.
  r[0] = 1 - 2 * y * y - 2 * z * z;
  r[1] = 2 * x * y - 2 * w * z;
  r[2] = 2 * x * z + 2 * w * y;
  r[3] = 2 * x * y + 2 * w * z;
  r[4] = 1 - 2 * x * x - 2 * z * z;
  r[5] = 2 * y * z - 2 * w * x;
  r[6] = 2 * x * z - 2 * w * y;
  r[7] = 2 * y * z + 2 * w * x;
  r[8] = 1 - 2 * x * x - 2 * y * y;
}

}  // namespace

TQuaternion* TQuaternion::SetIdentity() {
  x = y = z = 0.0;
  w = 1.0;
  return this;
}

TQuaternion* TQuaternion::Set(const double q[4]) {
  w = q[0];
  x = q[1];
  y = q[2];
  z = q[3];
  return Normalize();
}

void TQuaternion::Get(double q[4]) const {
  q[0] = w;
  q[1] = x;
  q[2] = y;
  q[3] = z;
}

TQuaternion* TQuaternion::Normalize() {
  const double length = std::sqrt(x * x + y * y + z * z + w * w);
  // Dividing by a zero length would fill the components with NaN, so the zero quaternion becomes
  // the identity.
  if (length == 0.0) return SetIdentity();
  x /= length;
  y /= length;
  z /= length;
  w /= length;
  return this;
}

TQuaternion* TQuaternion::SetFromAxisAngle(double ax, double ay, double az, double angle) {
  const double length = std::sqrt(ax * ax + ay * ay + az * az);
  if (length > 1e-7) {
    // Dividing by length here scales the axis to unit length in the same step. Axis (0, 0, 2) with
    // angle pi gives s = 0.5, hence z = 1 and w = 0 up to rounding.
    const double s = std::sin(angle / 2) / length;
    x = ax * s;
    y = ay * s;
    z = az * s;
    w = std::cos(angle / 2);
  } else {
    SetIdentity();
  }
  return Normalize();
}

TQuaternion* TQuaternion::SetFromEuler(double a, double b, double c) {
  const double sa = std::sin(a / 2), ca = std::cos(a / 2);
  const double sb = std::sin(b / 2), cb = std::cos(b / 2);
  const double sc = std::sin(c / 2), cc = std::cos(c / 2);
  // These are the components of qz * qy * qx, each factor a half-angle turn about one axis. With
  // only a = pi/2, x and w are both sin(pi/4), about 0.7071.
  x = cc * cb * sa - sc * sb * ca;
  y = cc * sb * ca + sc * cb * sa;
  z = sc * cb * ca - cc * sb * sa;
  w = cc * cb * ca + sc * sb * sa;
  return Normalize();
}

TQuaternion* TQuaternion::Multiply(TQuaternion* out, const TQuaternion& q) const {
  *out = Product(*this, q);
  return out->Normalize();
}

TQuaternion* TQuaternion::FromRotation(const double* m, int stride) {
  // A stride of 3 reads a compact 3x3 matrix, a stride of 4 the upper-left block of a 4x4 one.
  auto M = [m, stride](int r, int c) { return m[r * stride + c]; };
  // Each of 4w^2, 4x^2, 4y^2, 4z^2 is a sum of diagonal elements; the branch of the largest
  // divides by the largest of the four components. Choosing w whenever 1 + trace is above 0
  // divides, at a half turn, by a w that is rounding noise: the result can be any rotation.
  const double traceW = 1.0 + M(0, 0) + M(1, 1) + M(2, 2);
  int branch = 2;  // of two equal largest diagonal elements the later is taken
  if (M(0, 0) > M(1, 1) && M(0, 0) > M(2, 2))
    branch = 0;
  else if (M(1, 1) > M(2, 2))
    branch = 1;
  // For a rotation this is four times the square of the component chosen by branch. A half turn
  // about Z has diagonal (-1, -1, 1): traceW is 0, branch is 2 and traceAxis is 4, so s = 4 and z
  // = 1.
  const double traceAxis = 1.0 + 2.0 * M(branch, branch) - M(0, 0) - M(1, 1) - M(2, 2);
  if (traceW >= traceAxis && traceW > 0.0) {
    // s is four times |w|, and the difference M(2, 1) - M(1, 2) equals 4wx, so the quotient is x.
    // The other branches work alike, with sums of mirrored elements giving products of two vector
    // components.
    const double s = 2.0 * std::sqrt(traceW);
    x = (M(2, 1) - M(1, 2)) / s;
    y = (M(0, 2) - M(2, 0)) / s;
    z = (M(1, 0) - M(0, 1)) / s;
    w = s / 4;
  } else if (branch == 0) {
    const double s = 2.0 * std::sqrt(std::fabs(traceAxis));
    x = s / 4;
    y = (M(0, 1) + M(1, 0)) / s;
    z = (M(0, 2) + M(2, 0)) / s;
    w = (M(2, 1) - M(1, 2)) / s;
  } else if (branch == 1) {
    const double s = 2.0 * std::sqrt(std::fabs(traceAxis));
    x = (M(0, 1) + M(1, 0)) / s;
    y = s / 4;
    z = (M(1, 2) + M(2, 1)) / s;
    w = (M(0, 2) - M(2, 0)) / s;
  } else {
    const double s = 2.0 * std::sqrt(std::fabs(traceAxis));
    x = (M(0, 2) + M(2, 0)) / s;
    y = (M(1, 2) + M(2, 1)) / s;
    z = s / 4;
    w = (M(1, 0) - M(0, 1)) / s;
  }
  // q and -q are one rotation; w >= 0 keeps the form the w branch gives (stored quaternions,
  // axis-angle in [0, pi]) wherever that branch was already exact.
  if (w < 0) {
    x = -x;
    y = -y;
    z = -z;
    w = -w;
  }
  return this;
}

TQuaternion* TQuaternion::SetFromMatrix(const double* m, int stride) {
  FromRotation(m, stride);
  return Normalize();
}

TQuaternion* TQuaternion::SetFromMatrix4(const TMatrix4& m) {
  double r[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r[row * 3 + col] = m.m[col * 4 + row];
  // r already holds the transposed block, the column-vector form FromRotation expects.
  return FromRotation(r, 3);
}

TMatrix4* TQuaternion::GetMatrix(TMatrix4* out) const {
  double r[9];
  RotationOf(*this, r);
  // The identity supplies the zero translation and the last column; the loop then overwrites only
  // the 3x3 block, transposed.
  out->SetIdentity();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out->m[row * 4 + col] = r[col * 3 + row];
  return out;
}

void TQuaternion::GetAxisAngle(double* ax, double* ay, double* az, double* angle) {
  Normalize();
  // After normalising, rounding can leave w a hair beyond 1, where acos has no value.
  const double wc = std::fmax(-1.0, std::fmin(1.0, w));
  *angle = 2.0 * std::acos(wc);
  // For a unit quaternion this is the length of the vector part, so dividing by it gives a unit
  // axis. Below 5e-4 the division is skipped and the axis comes out close to zero length: the
  // identity gives axis (0, 0, 0) and angle 0.
  double s = std::sqrt(std::fabs(1.0 - wc * wc));
  if (std::fabs(s) < 5e-4) s = 1.0;
  *ax = x / s;
  *ay = y / s;
  *az = z / s;
}

void TQuaternion::GetAxisAngleArray(double out[4]) {
  GetAxisAngle(&out[0], &out[1], &out[2], &out[3]);
}

void TQuaternion::GetEuler(TVector3D* angles) const {
  // s is sin(b), the negated element (2, 0) of the rotation. Since cb is never negative, b stays
  // within -pi/2 to pi/2, while a and c come from atan2 and can be negative, unlike the angles of
  // GetEulerXYZ.
  const double s = 2.0 * (w * y - x * z);
  double k = std::fabs(1.0 - s * s);
  // Forcing a tiny cosine to exactly 0 sends near-lock cases to the second branch, where c is
  // fixed at 0 and a is read from elements that do not shrink with cos(b).
  if (k < 1e-7) k = 0.0;
  const double cb = std::sqrt(k);
  const double b = std::atan2(s, cb);
  double a, c;
  if (s != 1.0 && s != -1.0 && cb != 0.0) {
    a = std::atan2(2.0 * (w * x + y * z), 1.0 - 2.0 * x * x - 2.0 * y * y);
    c = std::atan2(2.0 * (w * z + x * y), 1.0 - 2.0 * y * y - 2.0 * z * z);
  } else {
    a = std::atan2(2.0 * (w * x - y * z), 1.0 - 2.0 * x * x - 2.0 * z * z);
    c = 0.0;
  }
  angles->Set(a, b, c);
}

void TQuaternion::GetEulerSnapped(TVector3D* angles) {
  Normalize();
  GetEuler(angles);
  for (int n = 0; n < 3; ++n) {
    // The reference points into angles, so the two tests below change the caller's vector.
    double& v = angles->GetVectorElement(n);
    if (std::fabs(v - 2 * M_PI) < 1e-6) v = 0.0;
    if (std::fabs(v) < 1e-6) v = 0.0;
  }
}

void RotateByQuaternion(TVector3D* v, const TQuaternion& q) {
  const TQuaternion p(v->x, v->y, v->z, 0.0);
  const TQuaternion conjugate(-q.x, -q.y, -q.z, q.w);
  // q is not normalised here; a q of length 2 would also stretch v by 4, the square of that
  // length.
  const TQuaternion r = Product(Product(q, p), conjugate);
  v->Set(r.x, r.y, r.z);
}

namespace {

void RotatePointBy(double* x, double* y, double* z, const double q[4], bool inverse) {
  TQuaternion unit;
  // Set normalises the copy, and an all-zero q becomes the identity, leaving the point where it
  // was.
  unit.Set(q);
  double r[9];
  RotationOf(unit, r);
  // All three inputs are saved first, because *x is overwritten before *y and *z are computed.
  const double px = *x, py = *y, pz = *z;
  // R * p, or R^T * p by reading the matrix by columns.
  const int rs = inverse ? 1 : 3, cs = inverse ? 3 : 1;
  *x = r[0 * rs + 0 * cs] * px + r[0 * rs + 1 * cs] * py + r[0 * rs + 2 * cs] * pz;
  *y = r[1 * rs + 0 * cs] * px + r[1 * rs + 1 * cs] * py + r[1 * rs + 2 * cs] * pz;
  *z = r[2 * rs + 0 * cs] * px + r[2 * rs + 1 * cs] * py + r[2 * rs + 2 * cs] * pz;
}

}  // namespace

void RotatePointByQuaternion(double* x, double* y, double* z, const double q[4]) {
  RotatePointBy(x, y, z, q, false);
}

void RotatePointByQuaternionInverse(double* x, double* y, double* z, const double q[4]) {
  RotatePointBy(x, y, z, q, true);
}

TQuaternion* SlerpQuaternion(TQuaternion* out, const TQuaternion& q1, const TQuaternion& q2,
                             double t) {
  double d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
  // q and -q are the same rotation, so a negative dot product means the shorter arc leads to -q2.
  // The sign is applied to w2 after the weights are found.
  const double sign = d < 0.0 ? -1.0 : 1.0;
  d = std::fabs(d);
  double w1, w2;
  // Close orientations interpolate linearly, where sin(theta) would be too small to divide by.
  if (1.0 - d < static_cast<double>(0.05f)) {
    w1 = 1.0 - t;
    w2 = t;
  } else {
    // Here d is at most about 0.95, so theta is at least about 0.32 and its sine is a usable
    // divisor. A d rounded just above 1 takes the linear branch and never reaches acos.
    const double theta = std::acos(d);
    w1 = std::sin((1.0 - t) * theta) / std::sin(theta);
    w2 = std::sin(t * theta) / std::sin(theta);
  }
  w2 *= sign;
  *out = TQuaternion(w1 * q1.x + w2 * q2.x, w1 * q1.y + w2 * q2.y, w1 * q1.z + w2 * q2.z,
                     w1 * q1.w + w2 * q2.w);
  return out;
}
