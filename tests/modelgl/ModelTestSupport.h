// What the body-model GL tests share: a mesh filled by hand, and the extent of what a drawing
// sends back in feedback.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

#include "GLTestContext.h"
#include "shape/ShapeVP.h"

namespace modelgl_test {

// A mesh filled the way an importer fills it: three floats per vertex, five ints per face.
class TestMesh : public shapeVP {
 public:
  TestMesh(std::initializer_list<float> v, std::initializer_list<int> f,
           std::initializer_list<float> n = {}) {
    vertexCount = static_cast<int>(v.size() / 3);
    vertices = new float[v.size()];
    std::copy(v.begin(), v.end(), vertices);
    faceCount = static_cast<int>(f.size() / 5);
    faces = new int[f.size()];
    std::copy(f.begin(), f.end(), faces);
    if (n.size()) {
      normals = new float[n.size()];
      std::copy(n.begin(), n.end(), normals);
    }
    loaded = true;
  }
};

struct Extent {
  float lo[3], hi[3];
  int count = 0;
};

inline Extent ExtentOf(const std::vector<gltest::FeedbackPrimitive>& primitives) {
  Extent e;
  for (int a = 0; a < 3; ++a) {
    e.lo[a] = std::numeric_limits<float>::infinity();
    e.hi[a] = -std::numeric_limits<float>::infinity();
  }
  for (const auto& p : primitives) {
    for (const auto& v : p.vertices) {
      const float c[3] = {v.x, v.y, v.z};
      for (int a = 0; a < 3; ++a) {
        e.lo[a] = std::min(e.lo[a], c[a]);
        e.hi[a] = std::max(e.hi[a], c[a]);
      }
      ++e.count;
    }
  }
  return e;
}

}  // namespace modelgl_test
