// The 3-vector of the body model's computations (points, forces, moments and lever arms), and
// how it sits in a result matrix: three consecutive rows of one frame's column.
#pragma once

#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a) {
  return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(double k, Vec3 a) {
  return {k * a.x, k * a.y, k * a.z};
}
inline Vec3 operator/(Vec3 a, double k) {
  return {a.x / k, a.y / k, a.z / k};
}
inline double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Length(Vec3 a) {
  return std::sqrt(Dot(a, a));
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rows row .. row + 2 of column `frame`.
inline Vec3 ReadVec3(const Matrix2D& m, int row, int frame) {
  return {m.Get(row, frame), m.Get(row + 1, frame), m.Get(row + 2, frame)};
}
inline void WriteVec3(Matrix2D& m, int row, int frame, Vec3 v) {
  m.Set(row, frame, v.x);
  m.Set(row + 1, frame, v.y);
  m.Set(row + 2, frame, v.z);
}
