/*
 * Provides the vector arithmetic, spherical coordinates and perpendicular axes used with the
 * transforms. One process-wide tolerance decides both when Differs sees two vectors as distinct
 * and when Normalize treats a vector as zero, so changing it affects both. Results go to a
 * caller-supplied vector, which most methods also return for chaining.
 */
#include "C3DFile/geometry/Vector3D.h"

#include <cmath>

namespace {
double geometryTolerance = 1e-8;
}

void SetGeometryTolerance(double tolerance) {
  geometryTolerance = tolerance;
}
double GetGeometryTolerance() {
  return geometryTolerance;
}

TVector3D* TVector3D::Clear() {
  x = y = z = 0.0;
  return this;
}

double& TVector3D::GetVectorElement(int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    // Any index other than 0 or 1 answers z.
    default:
      return z;
  }
}

double TVector3D::GetVectorElement(int index) const {
  return const_cast<TVector3D*>(this)->GetVectorElement(index);
}

bool TVector3D::Differs(const TVector3D& other) const {
  const double tol = geometryTolerance;
  // Each axis is tested on its own, not the distance, and a difference equal to the tolerance does
  // not count. A NaN difference compares false, so it does not count either.
  return std::fabs(x - other.x) > tol || std::fabs(y - other.y) > tol ||
         std::fabs(z - other.z) > tol;
}

TVector3D* TVector3D::Minus(TVector3D* out, const TVector3D& other) const {
  out->Set(x - other.x, y - other.y, z - other.z);
  return out;
}

TVector3D* TVector3D::Plus(TVector3D* out, const TVector3D& other) const {
  out->Set(x + other.x, y + other.y, z + other.z);
  return out;
}

TVector3D* TVector3D::Scaled(TVector3D* out, double f) const {
  out->Set(x * f, y * f, z * f);
  return out;
}

void TVector3D::Scale(double f) {
  x *= f;
  y *= f;
  z *= f;
}

TVector3D* TVector3D::Cross(TVector3D* out, const TVector3D& v) const {
  // Through temporaries: out may be this or v.
  const double cx = y * v.z - z * v.y;
  const double cy = z * v.x - x * v.z;
  const double cz = x * v.y - y * v.x;
  out->Set(cx, cy, cz);
  return out;
}

double TVector3D::Length() const {
  return std::sqrt(x * x + y * y + z * z);
}

double TVector3D::Normalize(TVector3D* out) const {
  const double length = Length();
  if (length > geometryTolerance) {
    out->Set(x / length, y / length, z / length);
    return length;
  }
  // At or below the tolerance out becomes the zero vector and the result is 0, not the small
  // length, so callers can test the return value.
  out->Clear();
  return 0.0;
}

void TVector3D::SetSpherical(double r, double theta, double phi) {
  x = r * std::sin(theta) * std::cos(phi);
  y = r * std::sin(theta) * std::sin(phi);
  z = r * std::cos(theta);
}

void TVector3D::GetSpherical(double* r, double* theta, double* phi) const {
  *r = Length();
  if (*r == 0.0) {
    *theta = *phi = 0.0;
    return;
  }
  // Rounding can put z / r a hair beyond 1, where acos has no value.
  const double cosTheta = std::fmax(-1.0, std::fmin(1.0, z / *r));
  *theta = std::acos(cosTheta);
  // Directions within 0.017 rad of +Z are moved out to that angle, so they do not survive a round
  // trip through SetSpherical: (0, 0, 1) gives theta = 0.017. The -Z end has no such limit.
  if (*theta < 0.017) *theta = 0.017;
  if (x == 0.0)
    *phi = y > 0.0 ? M_PI / 2 : (y < 0.0 ? -M_PI / 2 : 0.0);
  else
    *phi = std::atan2(y, x);
}

void GetPerpendicularAxes(TVector3D* u, TVector3D* v, const TVector3D& n) {
  // Dividing by a length that includes the larger of x and y keeps d above 0 unless n is zero. For
  // n = (0, 0, 1) the second branch gives u = (0, -1, 0) and then v = (1, 0, 0).
  if (std::fabs(n.x) > std::fabs(n.y)) {
    const double d = std::sqrt(n.z * n.z + n.x * n.x);
    u->Set(n.z / d, 0.0, -n.x / d);
  } else {
    const double d = std::sqrt(n.z * n.z + n.y * n.y);
    if (d == 0.0) {  // only the zero vector gets here
      u->Clear();
      v->Clear();
      return;
    }
    u->Set(0.0, -n.z / d, n.y / d);
  }
  // u has unit length, but v takes the length of n. n is read again after u is written, so u must
  // not be the same vector as n.
  n.Cross(v, *u);
}
