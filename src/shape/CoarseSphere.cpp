/*
 * Builds one sphere mesh on the first call and returns the same object afterwards. Two poles and
 * four rings of ten vertices make 42 normals, joined by 80 triangles.
 */
#include "shape/CoarseSphere.h"

#include <cmath>

namespace {

constexpr int kSlices = 10;
constexpr int kStacks = 5;

}  // namespace

const CoarseSphere& Coarse() {
  static const CoarseSphere sphere = [] {
    CoarseSphere out;
    out.normals.push_back({0, 0, 1});  // the poles first
    out.normals.push_back({0, 0, -1});
    for (int i = 1; i < kStacks; ++i) {
      const double polar = M_PI * i / kStacks;
      for (int j = 0; j < kSlices; ++j) {
        const double around = 2 * M_PI * j / kSlices;
        out.normals.push_back({float(std::sin(polar) * std::sin(around)),
                               float(std::sin(polar) * std::cos(around)),
                               float(std::cos(polar))});
      }
    }
    // Rings follow the two poles, and the modulo closes each one: ring(4, 9) is 41, the last
    // vertex, and ring(1, 10) is 2 again.
    auto ring = [](int i, int j) { return GLuint(2 + (i - 1) * kSlices + j % kSlices); };
    for (int j = 0; j < kSlices; ++j) {
      out.triangles.insert(out.triangles.end(), {0, ring(1, j), ring(1, j + 1)});
      for (int i = 1; i < kStacks - 1; ++i)
        out.triangles.insert(out.triangles.end(), {ring(i, j), ring(i + 1, j), ring(i + 1, j + 1),
                                                   ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)});
      // The pole comes second here, so that these triangles turn the same way as the others.
      out.triangles.insert(out.triangles.end(),
                           {ring(kStacks - 1, j), 1, ring(kStacks - 1, j + 1)});
    }
    return out;
  }();
  return sphere;
}
