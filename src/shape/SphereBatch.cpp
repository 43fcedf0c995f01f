#include "shape/SphereBatch.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

// Every vertex of the coarse sphere is a vertex of the full one (10 slices, 15 stacks), so
// the colours lit at its vertices are the full sphere's.
constexpr int kSlices = 10;
constexpr int kStacks = 5;
// Spheres drawn by one call: the arrays stay small enough to be reused from the cache.
constexpr size_t kSpheresPerCall = 2048;

// The coarse sphere: unit normals of its vertices (a vertex of a sphere of radius r is r
// times its normal) and its triangles as indices into them.
struct CoarseSphere {
  std::vector<std::array<float, 3>> normals;
  std::vector<GLuint> triangles;
};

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
    auto ring = [](int i, int j) { return GLuint(2 + (i - 1) * kSlices + j % kSlices); };
    for (int j = 0; j < kSlices; ++j) {
      out.triangles.insert(out.triangles.end(), {0, ring(1, j), ring(1, j + 1)});
      for (int i = 1; i < kStacks - 1; ++i)
        out.triangles.insert(out.triangles.end(), {ring(i, j), ring(i + 1, j), ring(i + 1, j + 1),
                                                   ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)});
      out.triangles.insert(out.triangles.end(),
                           {ring(kStacks - 1, j), 1, ring(kStacks - 1, j + 1)});
    }
    return out;
  }();
  return sphere;
}

}  // namespace

void SphereBatch::Begin() {
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
  glGetDoublev(GL_PROJECTION_MATRIX, projection_);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  halfHeight_ = viewport[3] / 2.0;
  spheres_.clear();
}

bool SphereBatch::IsSmall(const double centre[3], float radius) const {
  // Matrices are column-major: element (row r, column c) is at [c * 4 + r].
  double eye[4];
  for (int r = 0; r < 4; ++r)
    eye[r] = modelView_[r] * centre[0] + modelView_[4 + r] * centre[1] +
             modelView_[8 + r] * centre[2] + modelView_[12 + r];
  double w = 0;
  for (int c = 0; c < 4; ++c) w += projection_[c * 4 + 3] * eye[c];
  // The model-view may scale: the radius in eye space is radius times the largest column.
  double scale = 0;
  for (int c = 0; c < 3; ++c)
    scale = std::fmax(scale, std::hypot(modelView_[c * 4], modelView_[c * 4 + 1],
                                        modelView_[c * 4 + 2]));
  const double eyeRadius = radius * scale;
  double depth = 1;  // an orthographic projection keeps w at 1
  if (projection_[11] != 0) {
    // Perspective: the sphere must lie wholly in front of the eye; its nearest point is taken,
    // which overstates the size a little.
    if (!(w > eyeRadius)) return false;
    depth = w - eyeRadius;
  }
  if (halfHeight_ <= 0) return false;
  // The vertical scale of the projection gives pixels per eye unit at that depth.
  const double pixels = std::fabs(projection_[5]) * eyeRadius / depth * halfHeight_;
  return pixels < kSmallRadiusPixels;
}

void SphereBatch::Add(const double centre[3], float radius, float red, float green,
                      float blue) {
  spheres_.push_back({{centre[0], centre[1], centre[2]}, radius, {red, green, blue}});
}

SphereBatch::Kept SphereBatch::KeptCopy() {
  // Blending would show every copy; copies differ in colour only.
  if (glIsEnabled(GL_BLEND)) return Kept::kEvery;
  if (!glIsEnabled(GL_DEPTH_TEST)) return Kept::kLast;
  GLint depthFunc = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  if (depthFunc == GL_LEQUAL || depthFunc == GL_ALWAYS) return Kept::kLast;
  if (depthFunc == GL_LESS) return Kept::kFirst;
  return Kept::kEvery;
}

void SphereBatch::FindHiddenCopies(Kept kept) {
  drawn_.assign(spheres_.size(), true);
  if (kept == Kept::kEvery) return;
  // Copies are found by the bits of centre and radius: the same bits give the same vertices.
  struct Hash {
    size_t operator()(const Sphere* s) const {
      size_t h = std::hash<float>()(s->radius);
      for (double c : s->centre) h = h * 1000003u ^ std::hash<double>()(c);
      return h;
    }
  };
  struct Same {
    bool operator()(const Sphere* a, const Sphere* b) const {
      return std::memcmp(a->centre, b->centre, sizeof a->centre) == 0 &&
             std::memcmp(&a->radius, &b->radius, sizeof a->radius) == 0;
    }
  };
  std::unordered_map<const Sphere*, size_t, Hash, Same> seen;
  seen.reserve(spheres_.size());
  for (size_t i = 0; i < spheres_.size(); ++i) {
    const auto [at, inserted] = seen.emplace(&spheres_[i], i);
    if (inserted) continue;
    if (kept == Kept::kFirst) {
      drawn_[i] = false;
    } else {
      drawn_[at->second] = false;
      at->second = i;
    }
  }
}

void SphereBatch::AddMesh(const Sphere& sphere) {
  const CoarseSphere& mesh = Coarse();
  const GLuint first = GLuint(positions_.size() / 3);
  for (const std::array<float, 3>& n : mesh.normals) {
    for (int k = 0; k < 3; ++k) {
      positions_.push_back(float(sphere.centre[k] + sphere.radius * n[k]));
      normals_.push_back(n[k]);
    }
    colours_.insert(colours_.end(), sphere.colour, sphere.colour + 3);
  }
  for (GLuint index : mesh.triangles) indices_.push_back(first + index);
}

void SphereBatch::Draw() {
  if (spheres_.empty()) return;
  FindHiddenCopies(KeptCopy());
  for (size_t i = 0; i < spheres_.size(); ++i) {
    if (!drawn_[i]) continue;
    AddMesh(spheres_[i]);
    if (positions_.size() >= kSpheresPerCall * 3 * Coarse().normals.size()) DrawMeshes();
  }
  DrawMeshes();
  spheres_.clear();
}

void SphereBatch::DrawMeshes() {
  if (positions_.empty()) return;
  // A sphere's far half lies behind its near half: with the depth test on and faces filled,
  // the renderer may drop the far half's triangles before setting them up (a closed sphere's
  // outline is the same from either half).
  GLint faces[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, faces);
  const bool cull = glIsEnabled(GL_DEPTH_TEST) && !glIsEnabled(GL_CULL_FACE) &&
                    faces[0] == GL_FILL && faces[1] == GL_FILL;
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
  if (cull) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the mesh's triangles turn clockwise seen from outside
  }
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions_.data());
  glNormalPointer(GL_FLOAT, 0, normals_.data());
  glColorPointer(3, GL_FLOAT, 0, colours_.data());
  glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, indices_.data());
  glPopClientAttrib();
  glPopAttrib();
  positions_.clear();
  normals_.clear();
  colours_.clear();
  indices_.clear();
}
