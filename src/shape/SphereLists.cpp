#define GL_GLEXT_PROTOTYPES
#include "shape/SphereLists.h"

#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>

#include "shape/Determinant3.h"
#include "shape/GluSphereVertices.h"
#include "shape/PixelCentres.h"

namespace {

// A sphere whose vertices span more pixels than this on the screen has most of its triangles
// over a pixel centre: all are sent.
constexpr double kTrimmedSpan = 24;
// Sizes beyond this many are drawn directly: a trial whose markers all differ in size gains
// nothing from buffers and should not fill the context with them.
constexpr std::size_t kMaxLists = 32;

SphereLists* inUse = nullptr;

// Culling of filled faces leaves the same pixels while the depth test is on, culling is off and
// set to drop back faces turning clockwise, and the model-view does not mirror (which would
// turn the near half's faces round; the projection is the caller's to check).
bool MayCullFarHalf() {
  if (!glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_CULL_FACE)) return false;
  GLint cull = GL_FRONT, front = GL_CW;
  glGetIntegerv(GL_CULL_FACE_MODE, &cull);
  glGetIntegerv(GL_FRONT_FACE, &front);
  GLdouble modelView[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  return cull == GL_BACK && front == GL_CCW && Determinant3(modelView) > 0;
}

}  // namespace

void SphereLists::Draw(float radius, int slices, int stacks) {
  // A list being recorded would keep the culling switched on and off around the drawing, and
  // the arrays' contents as they are now: it gets GLU's sphere.
  GLint recording = 0;
  glGetIntegerv(GL_LIST_INDEX, &recording);
  if (recording != 0) {
    SendGluSphere(radius, slices, stacks);
    return;
  }
  for (const Entry& entry : entries_) {
    if (entry.radius == radius && entry.slices == slices && entry.stacks == stacks) {
      DrawEntry(entry);
      return;
    }
  }
  const bool buildable = entries_.size() < kMaxLists && radius >= 0 && slices >= 3 &&
                         slices < kGluCacheSize && stacks >= 2 && stacks < kGluCacheSize;
  if (!buildable || !Build(radius, slices, stacks)) {
    SendGluSphere(radius, slices, stacks);
    return;
  }
  DrawEntry(entries_.back());
}

bool SphereLists::MakeArrays() {
  if (arrays_ != 0) return true;
  glGenVertexArrays(1, &arrays_);
  glGenBuffers(1, &buffer_);
  if (arrays_ == 0 || buffer_ == 0) {
    Free();
    return false;
  }
  GLint bound = 0, buffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glBindVertexArray(arrays_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);  // the triangles chosen for each drawing
  const GLsizei stride = 6 * sizeof(GLfloat);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glNormalPointer(GL_FLOAT, stride, nullptr);
  glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(3 * sizeof(GLfloat)));
  glBindVertexArray(GLuint(bound));
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
  return true;
}

void SphereLists::AddTriangles(Entry* entry) {
  // Each distinct vertex once, so that the renderer lights it once however many of GLU's
  // primitives share it.
  const GLint count = GLint(vertices_.size() / 6) - entry->first;
  std::map<std::array<GLfloat, 6>, GLuint> distinct;
  std::vector<GLuint> shared(static_cast<std::size_t>(count));
  std::vector<GLfloat> unique;
  const GLuint base = GLuint(vertices_.size() / 6);
  for (GLint k = 0; k < count; ++k) {
    std::array<GLfloat, 6> vertex;
    std::copy_n(&vertices_[std::size_t(entry->first + k) * 6], 6, vertex.begin());
    const auto [at, added] = distinct.emplace(vertex, base + GLuint(unique.size() / 6));
    if (added) unique.insert(unique.end(), vertex.begin(), vertex.end());
    shared[std::size_t(k)] = at->second;
  }
  vertices_.insert(vertices_.end(), unique.begin(), unique.end());
  entry->firstDistinct = base;
  entry->distinctCount = GLsizei(unique.size() / 6);
  entry->firstIndex = GLint(indices_.size());
  AppendGluSphereTriangles(shared.data(), entry->slices, entry->stacks, &indices_);
  entry->indexCount = GLsizei(indices_.size()) - entry->firstIndex;
  // Each triangle's plane, its normal pointing out of the sphere (GLU's faces turn
  // anticlockwise seen from outside).
  for (GLsizei t = 0; t < entry->indexCount; t += 3) {
    double p[3][3];
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c)
        p[k][c] =
            vertices_[std::size_t(indices_[std::size_t(entry->firstIndex + t + k)]) * 6 + 3 + c];
    const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c = length > 0 ? c / length : 0;
    planes_.push_back({n[0], n[1], n[2], n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2]});
  }
}

bool SphereLists::Build(float radius, int slices, int stacks) {
  if (!MakeArrays()) return false;
  Entry entry{radius, slices, stacks, GLint(vertices_.size() / 6), {0, 0, 0}, 0, 0, 0, 0};
  GluSphereVertices sphere{&vertices_};
  sphere.Build(radius, slices, stacks);
  std::copy(sphere.normal, sphere.normal + 3, entry.lastNormal);
  AddTriangles(&entry);
  // The buffer takes every size made so far: sizes are few and made once.
  GLint buffer = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(GLfloat)), vertices_.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
  entries_.push_back(entry);
  return true;
}

void SphereLists::DrawEntry(const Entry& entry) {
  if (!inRun_) BeginDrawing();
  if (filled_) {
    const GLuint* triangles = &indices_[std::size_t(entry.firstIndex)];
    GLsizei count = entry.indexCount;
    GLdouble m[16];
    if (culling_ || trim_) glGetDoublev(GL_MODELVIEW_MATRIX, m);
    if (culling_ && FacingEye(entry, m)) {
      triangles = facing_.data();
      count = GLsizei(facing_.size());
    }
    if (trim_ && CoveringCentres(entry, m, triangles, count)) {
      triangles = covering_.data();
      count = GLsizei(covering_.size());
    }
    if (count > 0) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, triangles);
  } else {
    // Outlines show GLU's quads as quads.
    const int slices = entry.slices, stacks = entry.stacks;
    stripFirsts_.clear();
    stripCounts_.clear();
    GLint first = entry.first + 2 * (slices + 2);
    for (int j = 1; j < stacks - 1; ++j, first += 2 * (slices + 1)) {
      stripFirsts_.push_back(first);
      stripCounts_.push_back(2 * (slices + 1));
    }
    glDrawArrays(GL_TRIANGLE_FAN, entry.first, slices + 2);
    glDrawArrays(GL_TRIANGLE_FAN, entry.first + slices + 2, slices + 2);
    if (!stripFirsts_.empty())
      glMultiDrawArrays(GL_QUAD_STRIP, stripFirsts_.data(), stripCounts_.data(),
                        GLsizei(stripFirsts_.size()));
  }
  if (!inRun_) EndDrawing();
  glNormal3fv(entry.lastNormal);
}

bool SphereLists::FacingEye(const Entry& entry, const GLdouble m[16]) {
  if (eyeKind_ == Eye::kUnknown) return false;
  if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return false;
  // The eye (or, seen without perspective, the direction towards it) in the sphere's own
  // space: the model-view's 3 x 3 part inverted by its adjugate.
  const double det = Determinant3(m);
  // A mirroring model-view turns faces round: culling is left to the renderer alone.
  if (!(det > 0)) return false;
  const double w = eyeKind_ == Eye::kPoint ? 1 : 0;
  const double target[3] = {-m[12] * w, -m[13] * w, (eyeKind_ == Eye::kPoint ? 0 : 1) - m[14] * w};
  // Cramer's rule: column r of the matrix replaced by the target.
  double eye[3];
  for (int r = 0; r < 3; ++r) {
    GLdouble replaced[16];
    std::copy(m, m + 16, replaced);
    for (int i = 0; i < 3; ++i) replaced[4 * r + i] = target[i];
    eye[r] = Determinant3(replaced) / det;
  }
  // A triangle the eye sees from behind by a clear margin would be culled anyway; those near
  // the outline are left for the renderer to decide.
  const double reach =
      std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]) + entry.radius;
  const double margin = 1e-4 * reach;
  facing_.resize(std::size_t(entry.indexCount));
  std::size_t kept = 0;
  const GLuint* triangles = &indices_[std::size_t(entry.firstIndex)];
  const Plane* plane = &planes_[std::size_t(entry.firstIndex / 3)];
  for (GLsizei t = 0; t < entry.indexCount; t += 3, ++plane) {
    const double side =
        plane->n[0] * eye[0] + plane->n[1] * eye[1] + plane->n[2] * eye[2] - plane->d * w;
    if (!(side > -margin)) continue;
    std::copy_n(triangles + t, 3, &facing_[kept]);
    kept += 3;
  }
  facing_.resize(kept);
  return true;
}

bool SphereLists::CoveringCentres(const Entry& entry, const GLdouble m[16], const GLuint* triangles,
                                  GLsizei count) {
  double clip[16], bound[16];
  pixel_centres::ClipAndBound(projection_, m, clip, bound);
  // The vertices' clip coordinates as the renderer computes them (in single precision, the
  // terms bounded by rounding), and their window points.
  double rounding[4];
  for (int r = 0; r < 4; ++r)
    rounding[r] = bound[12 + r] + entry.radius * (bound[r] + bound[4 + r] + bound[8 + r]);
  // Only the vertices of the triangles asked about are placed (the far half's are not).
  cover_.Begin(std::size_t(entry.distinctCount));
  double leastW = HUGE_VAL, farthest = 0;
  for (GLsizei t = 0; t < count; ++t) {
    const std::size_t i = std::size_t(triangles[t] - entry.firstDistinct);
    if (cover_.Placed(i)) continue;
    const GLfloat* vertex = &vertices_[(entry.firstDistinct + i) * 6 + 3];
    double p[4];
    for (int r = 0; r < 4; ++r)
      p[r] = clip[r] * vertex[0] + clip[4 + r] * vertex[1] + clip[8 + r] * vertex[2] + clip[12 + r];
    if (!(p[3] > 0)) return false;
    const double x = p[0] / p[3], y = p[1] / p[3];
    cover_.Place(
        i, {viewport_[0] + (x + 1) * viewport_[2] / 2, viewport_[1] + (y + 1) * viewport_[3] / 2});
    leastW = std::min(leastW, p[3]);
    farthest = std::max({farthest, std::fabs(x), std::fabs(y)});
  }
  if (!(cover_.Width() <= kTrimmedSpan && cover_.Height() <= kTrimmedSpan)) return false;
  const double margin =
      pixel_centres::PlacementMargin(subPixelStep_, rounding, leastW, farthest, viewport_);
  if (!std::isfinite(margin)) return false;
  covering_.clear();
  if (!cover_.Ready(margin)) return true;  // over no centre at all
  covering_.resize(std::size_t(count));
  std::size_t kept = 0;
  for (GLsizei t = 0; t < count; t += 3) {
    const GLuint* corner = triangles + t;
    if (!cover_.MayCoverTriangle(corner[0] - entry.firstDistinct, corner[1] - entry.firstDistinct,
                                 corner[2] - entry.firstDistinct))
      continue;
    std::copy_n(corner, 3, &covering_[kept]);
    kept += 3;
  }
  covering_.resize(kept);
  return true;
}

void SphereLists::BeginDrawing() {
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundBefore_);
  glBindVertexArray(arrays_);
  GLint faces[2] = {GL_LINE, GL_LINE};
  glGetIntegerv(GL_POLYGON_MODE, faces);
  filled_ = faces[0] == GL_FILL && faces[1] == GL_FILL;
  // Where the eye is in eye space: at the origin under a frustum, far along +z under an
  // orthographic projection; other projections are left to the renderer.
  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  const bool upright = p[0] > 0 && p[5] > 0 && p[1] == 0 && p[4] == 0;
  if (upright && p[3] == 0 && p[7] == 0 && p[11] < 0 && p[12] == 0 && p[13] == 0 && p[15] == 0)
    eyeKind_ = Eye::kPoint;
  else if (upright && p[3] == 0 && p[7] == 0 && p[11] == 0 && p[8] == 0 && p[9] == 0 && p[10] < 0 &&
           p[15] > 0)
    eyeKind_ = Eye::kDirection;
  else
    eyeKind_ = Eye::kUnknown;
  // A projection that mirrors the picture turns the faces round on the screen as a mirroring
  // model-view does: culling would then take the near halves. Only under the projections whose
  // eye is known (upright, so not mirroring) are the far halves culled.
  culling_ = filled_ && eyeKind_ != Eye::kUnknown && MayCullFarHalf();
  if (culling_) glEnable(GL_CULL_FACE);
  trim_ = filled_ && pixel_centres::OnlyCentresMakeFragments();
  if (trim_) {
    std::copy(p, p + 16, projection_);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::copy(viewport, viewport + 4, viewport_);
    subPixelStep_ = pixel_centres::SubPixelStep();
  }
}

void SphereLists::EndDrawing() {
  if (culling_) glDisable(GL_CULL_FACE);
  culling_ = false;
  glBindVertexArray(GLuint(boundBefore_));
}

void SphereLists::Free() {
  if (arrays_ != 0) glDeleteVertexArrays(1, &arrays_);
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
  arrays_ = buffer_ = 0;
  entries_.clear();
  vertices_.clear();
  indices_.clear();
  planes_.clear();
}

SphereListsInUse::SphereListsInUse(SphereLists* lists) : previous_(inUse) {
  inUse = lists;
}

SphereListsInUse::~SphereListsInUse() {
  inUse = previous_;
}

SphereLists* SphereListsInUse::Current() {
  return inUse;
}

SphereListsRun::SphereListsRun(SphereLists* lists) : lists_(nullptr) {
  GLint recording = 0;
  glGetIntegerv(GL_LIST_INDEX, &recording);
  if (!lists || lists->inRun_ || recording != 0 || !lists->MakeArrays()) return;
  lists_ = lists;
  lists_->BeginDrawing();
  lists_->inRun_ = true;
}

SphereListsRun::~SphereListsRun() {
  if (!lists_) return;
  lists_->inRun_ = false;
  lists_->EndDrawing();
}
