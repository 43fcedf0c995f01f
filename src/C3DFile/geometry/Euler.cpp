/*
 * Composes a 3x3 rotation matrix from three angles and recovers the angles from such a matrix.
 * MatrixToEuler inverts the element formulas that GetEulerMatrix writes, so a changed sign or
 * index in one needs the same change in the other. Both refuse a bad axis triple before writing
 * anything, and both take the handedness of the first two axes from PairSign. A third axis equal
 * to the first selects the separate proper Euler formulas.
 */
#include "C3DFile/geometry/Euler.h"

#include <cmath>

namespace {

bool ValidSequence(int i, int j, int k) {
  return i >= 0 && i <= 2 && j >= 0 && j <= 2 && k >= 0 && k <= 2 && i != j && j != k;
}

// +1 for the cyclic pairs XY, YZ, ZX, -1 for the others.
int PairSign(int i, int j) {
  // Adding 3 keeps the remainder non-negative: Z to X gives (0 - 2 + 3) % 3 = 1, hence +1; X to Z
  // gives 5 % 3 = 2, hence -1.
  return (j - i + 3) % 3 == 1 ? 1 : -1;
}

double Clamp1(double v) {
  return std::fmax(-1.0, std::fmin(1.0, v));
}

}  // namespace

void GetEulerSequenceAxes(int sequence, int* i, int* j, int* k) {
  static const int axes[12][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1},
                                  {0, 1, 0}, {0, 2, 0}, {1, 0, 1}, {1, 2, 1}, {2, 0, 2}, {2, 1, 2}};
  const int* a = axes[(sequence >= 0 && sequence < 12) ? sequence : 0];
  *i = a[0];
  *j = a[1];
  *k = a[2];
}

void MultiplyMatrix3(const double a[9], const double b[9], double out[9]) {
  // The product is collected here because writing straight to out would overwrite elements still
  // to be read when out is a or b.
  double r[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r[row * 3 + col] =
          a[row * 3] * b[col] + a[row * 3 + 1] * b[3 + col] + a[row * 3 + 2] * b[6 + col];
  for (int n = 0; n < 9; ++n) out[n] = r[n];
}

int TVector3D::GetEulerMatrix(int i, int j, int k, double* m, int stride) const {
  if (!ValidSequence(i, j, k)) return 0;
  const double sp = PairSign(i, j);
  const double s1 = std::sin(x), s2 = std::sin(y), s3 = std::sin(z);
  const double c1 = std::cos(x), c2 = std::cos(y), c3 = std::cos(z);
  auto at = [m, stride](int r, int c) -> double& { return m[r * stride + c]; };
  if (k != i) {
    at(i, i) = c3 * c2;
    at(i, j) = -sp * c2 * s3;
    at(i, k) = sp * s2;
    at(j, i) = s2 * s1 * c3 + sp * c1 * s3;
    at(j, j) = c3 * c1 - sp * s1 * s2 * s3;
    at(j, k) = -sp * s1 * c2;
    at(k, i) = s3 * s1 - sp * c1 * s2 * c3;
    at(k, j) = c1 * s2 * s3 + sp * s1 * c3;
    at(k, k) = c2 * c1;
  } else {
    const int t = 3 - i - j;
    at(i, i) = c2;
    at(i, j) = s3 * s2;
    at(i, t) = sp * s2 * c3;
    at(j, i) = s2 * s1;
    at(j, j) = c3 * c1 - c2 * s1 * s3;
    at(j, t) = -sp * (c2 * s1 * c3 + c1 * s3);
    at(t, i) = -sp * c1 * s2;
    at(t, j) = sp * (c2 * c1 * s3 + c3 * s1);
    at(t, t) = c2 * c1 * c3 - s3 * s1;
  }
  return 1;
}

int MatrixToEuler(const double* m, int stride, int i, int j, int k, TVector3D* first,
                  TVector3D* second) {
  if (!ValidSequence(i, j, k)) return 0;
  const double eps = GetGeometryTolerance();
  const double sp = PairSign(i, j);
  auto R = [m, stride](int r, int c) { return m[r * stride + c]; };
  TVector3D a, b;  // first and second solutions
  if (k != i) {
    const double g = Clamp1(sp * R(i, k));
    const double asinG = std::asin(g);
    a.y = std::fabs(g) <= eps ? 0.0 : asinG;
    // This is pi - a2 wrapped into [-pi, pi): pi/6 gives 11pi/6 - pi = 5pi/6, and -pi/6 gives pi/6
    // - pi = -5pi/6.
    b.y = std::fmod(2 * M_PI - asinG, 2 * M_PI) - M_PI;
    // Up to sign these elements are sin a1 and cos a1, each times cos a2, so both vanish together
    // only when cos a2 does.
    const bool gimbalLock = std::fabs(R(j, k)) <= eps && std::fabs(R(k, k)) <= eps;
    if (gimbalLock) {
      // cos a2 = 0: R = R_j(+-pi/2) * R_k(a3) once a1 is taken as 0.
      a.x = b.x = 0.0;
      a.z = b.z = std::atan2(sp * R(j, i), R(j, j));
    } else {
      a.x = std::atan2(-sp * R(j, k), R(k, k));
      a.z = std::atan2(-sp * R(i, j), R(i, i));
      // The alternate turns a1 and a3 by pi; an angle whose sine term is exactly 0 stays 0.
      b.x = sp * R(j, k) == 0.0 ? 0.0 : std::atan2(sp * R(j, k), -R(k, k));
      b.z = sp * R(i, j) == 0.0 ? 0.0 : std::atan2(sp * R(i, j), -R(i, i));
    }
  } else {
    const int t = 3 - i - j;
    // Rounding can push the diagonal element a hair past +-1.
    const double c2 = Clamp1(R(i, i));
    a.y = std::acos(c2);
    b.y = -a.y;
    const bool gimbalLock = std::fabs(R(j, i)) <= eps && std::fabs(R(t, i)) <= eps;
    if (gimbalLock) {
      // sin a2 = 0: R = R_j(0 or pi) * R_i(a3) once a1 is taken as 0.
      a.x = b.x = 0.0;
      a.z = b.z = std::atan2(sp * (c2 < 0.0 ? -1.0 : 1.0) * R(t, j), R(j, j));
    } else {
      // The arguments are sin a1 and cos a1, both times sin a2, which acos keeps non-negative
      // here. The second solution has a negative sin a2, so both arguments change sign.
      a.x = std::atan2(R(j, i), -sp * R(t, i));
      a.z = std::atan2(R(i, j), sp * R(i, t));
      b.x = std::atan2(-R(j, i), sp * R(t, i));
      b.z = std::atan2(-R(i, j), -sp * R(i, t));
    }
  }
  if (first) *first = a;
  if (second) *second = b;
  return 1;
}
