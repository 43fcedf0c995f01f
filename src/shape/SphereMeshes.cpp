/*
 * Builds two unit-sphere meshes, each on its first call, and returns the same static object from
 * then on. The coarse one is computed from angles, the full one from the vertices
 * GluSphereVertices writes, with equal ones merged. Both hold one normal per vertex and index
 * their triangles into that list.
 */
#include "shape/SphereMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "shape/GluSphereVertices.h"

namespace {

constexpr int kSlices = 10;
// Has to divide kFullStacks: ring i of 5 then lies on ring 3i of 15.
constexpr int kStacks = 5;

}  // namespace

const SphereMesh& Coarse() {
  static const SphereMesh sphere = [] {
    SphereMesh out;
    out.normals.push_back({0, 0, 1});  // the poles first
    out.normals.push_back({0, 0, -1});
    for (int i = 1; i < kStacks; ++i) {
      const double polar = M_PI * i / kStacks;
      for (int j = 0; j < kSlices; ++j) {
        const double around = 2 * M_PI * j / kSlices;
        out.normals.push_back({float(std::sin(polar) * std::sin(around)),
                               float(std::sin(polar) * std::cos(around)), float(std::cos(polar))});
      }
    }
    // Rings start after the two poles, and j wraps at the seam: ring(1, 10) is index 2, as ring(1,
    // 0) is.
    auto ring = [](int i, int j) { return GLuint(2 + (i - 1) * kSlices + j % kSlices); };
    for (int j = 0; j < kSlices; ++j) {
      out.triangles.insert(out.triangles.end(), {0, ring(1, j), ring(1, j + 1)});
      for (int i = 1; i < kStacks - 1; ++i)
        out.triangles.insert(out.triangles.end(), {ring(i, j), ring(i + 1, j), ring(i + 1, j + 1),
                                                   ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)});
      // The pole comes second here because, seen from below, rising j runs anticlockwise.
      out.triangles.insert(out.triangles.end(),
                           {ring(kStacks - 1, j), 1, ring(kStacks - 1, j + 1)});
    }
    return out;
  }();
  return sphere;
}

const SphereMesh& Full() {
  static const SphereMesh sphere = [] {
    std::vector<GLfloat> sent;  // normal, then position, of each vertex GLU sends
    GluSphereVertices{&sent}.Build(1, kFullSlices, kFullStacks);
    SphereMesh out;
    std::map<std::array<GLfloat, 6>, GLuint> distinct;
    std::vector<GLuint> shared;
    for (size_t k = 0; k < sent.size(); k += 6) {
      std::array<GLfloat, 6> vertex;
      std::copy_n(&sent[k], 6, vertex.begin());
      // The size before the push is the new normal's index; a repeated vertex keeps the index it
      // got first.
      const auto [at, added] = distinct.emplace(vertex, GLuint(out.normals.size()));
      if (added) out.normals.push_back({vertex[0], vertex[1], vertex[2]});
      shared.push_back(at->second);
    }
    std::vector<GLuint> triangles;
    AppendGluSphereTriangles(shared.data(), kFullSlices, kFullStacks, &triangles);
    // GLU's faces turn anticlockwise seen from outside.
    for (size_t t = 0; t < triangles.size(); t += 3)
      out.triangles.insert(out.triangles.end(), {triangles[t + 1], triangles[t], triangles[t + 2]});
    return out;
  }();
  return sphere;
}
