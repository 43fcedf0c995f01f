#include "shape/SphereBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "shape/CoarseSphere.h"
#include "shape/PixelCentres.h"

namespace {

// Spheres drawn by one call: the arrays stay small enough to be reused from the cache.
constexpr size_t kSpheresPerCall = 2048;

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

bool SphereBatch::CullsFarHalf() {
  GLint faces[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, faces);
  return glIsEnabled(GL_DEPTH_TEST) && !glIsEnabled(GL_CULL_FACE) && faces[0] == GL_FILL &&
         faces[1] == GL_FILL;
}

bool SphereBatch::PlaceOnScreen(const Sphere& sphere, double* margin) {
  // A vertex's clip coordinates are the centre's plus the radius times its normal's
  // (meshOffsets_); the rounding of the vertex to single precision lies within the margin.
  double centre[4], bound[4];
  for (int r = 0; r < 4; ++r) {
    centre[r] = clipOf_[12 + r];
    bound[r] = clipBound_[12 + r];
    for (int c = 0; c < 3; ++c) {
      centre[r] += clipOf_[c * 4 + r] * sphere.centre[c];
      bound[r] += clipBound_[c * 4 + r] * (std::fabs(sphere.centre[c]) + sphere.radius);
    }
  }
  cover_.Begin(meshOffsets_.size() / 3);
  double leastW = HUGE_VAL, farthest = 0;  // the largest |x| or |y| in normalised coordinates
  for (size_t i = 0; 3 * i < meshOffsets_.size(); ++i) {
    const double* offset = &meshOffsets_[3 * i];
    const double w = centre[3] + sphere.radius * offset[2];
    if (!(w > 0)) return false;
    const double x = (centre[0] + sphere.radius * offset[0]) / w;
    const double y = (centre[1] + sphere.radius * offset[1]) / w;
    cover_.Place(i, {viewport_[0] + (x + 1) * viewport_[2] / 2,
                     viewport_[1] + (y + 1) * viewport_[3] / 2});
    leastW = std::min(leastW, w);
    farthest = std::max({farthest, std::fabs(x), std::fabs(y)});
  }
  *margin = pixel_centres::PlacementMargin(snapGrid_, bound, leastW, farthest, viewport_);
  return std::isfinite(*margin);
}

void SphereBatch::AddMesh(const Sphere& sphere, bool trim) {
  const CoarseSphere& mesh = Coarse();
  double margin = 0;
  trim = trim && PlaceOnScreen(sphere, &margin);
  const size_t vertices = mesh.normals.size();
  if (trim && !cover_.Ready(margin)) return;  // covers no centre
  vertexIndex_.assign(vertices, -1);
  auto index = [&](GLuint i) {
    if (vertexIndex_[i] < 0) {
      vertexIndex_[i] = int(positions_.size() / 3);
      const std::array<float, 3>& n = mesh.normals[i];
      for (int k = 0; k < 3; ++k) {
        positions_.push_back(float(sphere.centre[k] + sphere.radius * n[k]));
        normals_.push_back(n[k]);
      }
      colours_.insert(colours_.end(), sphere.colour, sphere.colour + 3);
    }
    return GLuint(vertexIndex_[i]);
  };
  for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
    const GLuint* corner = &mesh.triangles[t];
    if (trim) {
      if (cover_.Apart(corner[0], corner[1], corner[2])) continue;
      // The mesh's faces turn clockwise seen from outside: its far half turns the other way.
      if (cullFarHalf_ && pixel_centres::ClearlyCounterClockwise(cover_.At(corner[0]),
                                                                 cover_.At(corner[1]),
                                                                 cover_.At(corner[2]), margin))
        continue;
      if (!cover_.MayCoverTriangle(corner[0], corner[1], corner[2])) continue;
    }
    for (int k = 0; k < 3; ++k) indices_.push_back(index(corner[k]));
  }
}

void SphereBatch::Draw() {
  if (spheres_.empty()) return;
  FindHiddenCopies(KeptCopy());
  const bool trim = pixel_centres::OnlyCentresMakeFragments();
  cullFarHalf_ = CullsFarHalf();
  if (trim) {
    // The vertices are placed as the renderer places them, under the matrices current now.
    double modelView[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int k = 0; k < 4; ++k) viewport_[k] = viewport[k];
    snapGrid_ = pixel_centres::SubPixelStep();
    pixel_centres::ClipAndBound(projection, modelView, clipOf_, clipBound_);
    meshOffsets_.clear();
    for (const std::array<float, 3>& n : Coarse().normals)
      for (int r : {0, 1, 3})
        meshOffsets_.push_back(clipOf_[r] * n[0] + clipOf_[4 + r] * n[1] + clipOf_[8 + r] * n[2]);
  }
  for (size_t i = 0; i < spheres_.size(); ++i) {
    if (!drawn_[i]) continue;
    AddMesh(spheres_[i], trim);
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
  const bool cull = CullsFarHalf();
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
