// Vectors of the laboratory and a plate's axes worked out from its corners without the
// library, for the plate tests to build loads and expected values of their own.
#pragma once
#include <cmath>

namespace c3dtest {

struct Vec {
  double x, y, z;
};
inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec Unit(Vec a) {
  return a * (1.0 / std::sqrt(Dot(a, a)));
}
inline double At(const Vec& v, int k) {
  return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

// A plate's axes in the laboratory, worked out from its corners without the library: X along
// corner 1 - corner 2, Y along corner 2 - corner 3 made orthogonal to X, Z = X x Y. A plate
// vector v is x v.x + y v.y + z v.z in the laboratory.
struct PlateAxes {
  Vec x, y, z;
  explicit PlateAxes(const float c[12]) {
    const Vec a{double(c[0]) - c[3], double(c[1]) - c[4], double(c[2]) - c[5]};
    const Vec b{double(c[3]) - c[6], double(c[4]) - c[7], double(c[5]) - c[8]};
    x = Unit(a);
    y = Unit(b - x * Dot(b, x));
    z = Cross(x, y);
  }
  Vec ToLab(Vec v) const { return x * v.x + y * v.y + z * v.z; }
  Vec ToPlate(Vec v) const { return {Dot(x, v), Dot(y, v), Dot(z, v)}; }
};

}  // namespace c3dtest
