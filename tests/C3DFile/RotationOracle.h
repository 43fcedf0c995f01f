// Independent reference rotations for the geometry tests: elementary rotations of column vectors
// written out by hand and multiplied here, never through the library.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace oracle {

using Mat3 = std::array<double, 9>;  // row-major, column-vector convention
using Vec3 = std::array<double, 3>;

inline Mat3 Rot(int axis, double a) {
  const double c = std::cos(a), s = std::sin(a);
  switch (axis) {
    case 0:
      return {1, 0, 0, 0, c, -s, 0, s, c};
    case 1:
      return {c, 0, s, 0, 1, 0, -s, 0, c};
    default:
      return {c, -s, 0, s, c, 0, 0, 0, 1};
  }
}

inline Mat3 Mul(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
  return r;
}

inline Mat3 Transpose(const Mat3& a) {
  return {a[0], a[3], a[6], a[1], a[4], a[7], a[2], a[5], a[8]};
}

inline Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
          m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// R_i(a1) * R_j(a2) * R_k(a3).
inline Mat3 Compose(int i, int j, int k, double a1, double a2, double a3) {
  return Mul(Mul(Rot(i, a1), Rot(j, a2)), Rot(k, a3));
}

// Reads a 3x3 block of a strided array.
inline Mat3 Block(const double* m, int stride) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i * 3 + j] = m[i * stride + j];
  return r;
}

inline void ExpectNear(const Mat3& expected, const Mat3& actual, double tol = 1e-12) {
  for (int n = 0; n < 9; ++n)
    EXPECT_NEAR(expected[n], actual[n], tol) << "element (" << n / 3 << ", " << n % 3 << ")";
}

}  // namespace oracle
