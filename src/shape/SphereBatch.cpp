#include "shape/SphereBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "shape/ChunksInOrder.h"
#include "shape/Determinant3.h"
#include "shape/SphereMeshes.h"
#include "shape/DrawPrimitives.h"
#include "shape/PixelCentres.h"
#include "shape/SphereLists.h"

namespace {

// Spheres of a chunk drawn with one call: enough that a chunk's work outweighs handing it
// over, few enough that the arrays stay small enough to be reused from the cache.
constexpr size_t kLeastSpheresPerChunk = 128;
constexpr size_t kMostSpheresPerChunk = 2048;
// Chunks a thread, so that a thread held up by the machine's other work delays little.
constexpr size_t kChunksPerThread = 4;

// The least distance from the centre of a unit sphere's mesh to the planes of its triangles:
// the radius of the ball it holds.
double InscribedRadius(const std::vector<std::array<double, 3>>& points,
                       const std::vector<std::array<int, 3>>& triangles) {
  double least = 1;
  for (const std::array<int, 3>& t : triangles) {
    const std::array<double, 3>&a = points[size_t(t[0])], &b = points[size_t(t[1])],
                             &c = points[size_t(t[2])];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0)) continue;  // a pole's fan has no degenerate triangles; others add none
    least = std::min(least, std::fabs(n[0] * a[0] + n[1] * a[1] + n[2] * a[2]) / length);
  }
  return least;
}

double CoarseInscribed() {
  static const double inscribed = [] {
    const SphereMesh& mesh = Coarse();
    std::vector<std::array<double, 3>> points;
    for (const std::array<float, 3>& n : mesh.normals) points.push_back({n[0], n[1], n[2]});
    std::vector<std::array<int, 3>> triangles;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3)
      triangles.push_back(
          {int(mesh.triangles[t]), int(mesh.triangles[t + 1]), int(mesh.triangles[t + 2])});
    return InscribedRadius(points, triangles);
  }();
  return inscribed;
}

// The ball held by GLU's sphere of those slices and stacks: its vertices lie on the sphere at
// the polar angles pi j / stacks and the angles 2 pi i / slices around; its faces are the
// fans at the poles and the quads between.
double GluInscribed(int slices, int stacks) {
  static std::map<std::pair<int, int>, double> known;
  const auto at = known.find({slices, stacks});
  if (at != known.end()) return at->second;
  std::vector<std::array<double, 3>> points;
  for (int j = 0; j <= stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const double polar = M_PI * j / stacks, around = 2 * M_PI * i / slices;
      points.push_back({std::sin(polar) * std::sin(around), std::sin(polar) * std::cos(around),
                        std::cos(polar)});
    }
  std::vector<std::array<int, 3>> triangles;
  const auto point = [&](int j, int i) { return j * slices + i % slices; };
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      triangles.push_back({point(j, i), point(j + 1, i), point(j + 1, i + 1)});
      triangles.push_back({point(j, i), point(j + 1, i + 1), point(j, i + 1)});
    }
  const double inscribed = InscribedRadius(points, triangles);
  if (known.size() < 64) known[{slices, stacks}] = inscribed;
  return inscribed;
}

}  // namespace

void SphereBatch::Begin() {
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
  glGetDoublev(GL_PROJECTION_MATRIX, projection_);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  halfHeight_ = viewport[3] / 2.0;
  // The model-view may scale: the radius in eye space is radius times the largest column.
  scale_ = 0;
  for (int c = 0; c < 3; ++c)
    scale_ = std::fmax(scale_,
                       std::hypot(modelView_[c * 4], modelView_[c * 4 + 1], modelView_[c * 4 + 2]));
  spheres_.clear();
}

double SphereBatch::PixelRadius(const double centre[3], float radius) const {
  // Matrices are column-major: element (row r, column c) is at [c * 4 + r].
  double eye[4];
  for (int r = 0; r < 4; ++r)
    eye[r] = modelView_[r] * centre[0] + modelView_[4 + r] * centre[1] +
             modelView_[8 + r] * centre[2] + modelView_[12 + r];
  double w = 0;
  for (int c = 0; c < 4; ++c) w += projection_[c * 4 + 3] * eye[c];
  const double eyeRadius = radius * scale_;
  double depth = 1;  // an orthographic projection keeps w at 1
  if (projection_[11] != 0) {
    // Perspective: the sphere must lie wholly in front of the eye; its nearest point is taken,
    // which overstates the size a little.
    if (!(w > eyeRadius)) return -1;
    depth = w - eyeRadius;
  }
  if (halfHeight_ <= 0) return -1;
  // The vertical scale of the projection gives pixels per eye unit at that depth.
  return std::fabs(projection_[5]) * eyeRadius / depth * halfHeight_;
}

bool SphereBatch::IsSmall(const double centre[3], float radius) const {
  const double pixels = PixelRadius(centre, radius);
  return pixels >= 0 && pixels < kSmallRadiusPixels;
}

void SphereBatch::Add(const double centre[3], float radius, float red, float green, float blue) {
  spheres_.push_back({{centre[0], centre[1], centre[2]}, radius, {red, green, blue}, kCoarse});
}

void SphereBatch::AddFull(const double centre[3], float radius, int slices, int stacks, float red,
                          float green, float blue) {
  const double pixels = PixelRadius(centre, radius);
  const bool meshed = slices == kFullSlices && stacks == kFullStacks && pixels >= 0 &&
                      pixels <= kFullMeshRadiusPixels;
  spheres_.push_back({{centre[0], centre[1], centre[2]},
                      radius,
                      {red, green, blue},
                      meshed ? kFullMesh : kDirect,
                      slices,
                      stacks});
}

void SphereBatch::FindHiddenSpheres(int threads) {
  if (!hidden_.Begin()) return;
  occluding_.clear();
  int lastDirect = -1;
  for (size_t i = 0; i < spheres_.size(); ++i) {
    const Sphere& s = spheres_[i];
    double inscribed = 0;  // GLU's sphere of fewer than 3 slices or 2 stacks is not closed
    if (s.kind == kCoarse)
      inscribed = CoarseInscribed();
    else if (s.slices >= 3 && s.stacks >= 2)
      inscribed = GluInscribed(s.slices, s.stacks);
    // A square drawn for the sphere fills its whole outline, at the true sphere's depths.
    const bool exact = !squares_.empty() && squares_[i];
    occluding_.push_back({{s.centre[0], s.centre[1], s.centre[2]}, s.radius, exact ? 1 : inscribed, exact});
    if (s.kind == kDirect && drawn_[i]) lastDirect = int(i);
  }
  hidden_.Find(occluding_, drawn_, &behind_, threads);
  // The last sphere drawn directly sets the current normal as drawing it in its turn did.
  for (size_t i = 0; i < spheres_.size(); ++i)
    if (behind_[i] && int(i) != lastDirect) drawn_[i] = false;
}

void SphereBatch::DrawDirectSpheres() {
  bool any = false;
  for (size_t i = 0; i < spheres_.size() && !any; ++i)
    any = spheres_[i].kind == kDirect && drawn_[i];
  if (!any) return;
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  {
    const SphereListsRun run(SphereListsInUse::Current());
    for (size_t i = 0; i < spheres_.size(); ++i) {
      const Sphere& s = spheres_[i];
      if (s.kind != kDirect || !drawn_[i]) continue;
      glColor3fv(s.colour);
      glPushMatrix();
      glTranslated(s.centre[0], s.centre[1], s.centre[2]);
      DrawSolidSphere(s.radius, s.slices, s.stacks);
      glPopMatrix();
    }
  }
  glColor4fv(colour);
}

bool SphereBatch::WithinDepthRange(const Sphere& s) const {
  double eye[4];
  for (int r = 0; r < 4; ++r)
    eye[r] = modelView_[r] * s.centre[0] + modelView_[4 + r] * s.centre[1] +
             modelView_[8 + r] * s.centre[2] + modelView_[12 + r];
  // The sphere's nearest and farthest depths are those of the points radius before and behind
  // its centre along z, under either kind of projection the squares are drawn in.
  for (double dz : {-1.0, 1.0}) {
    const double z = eye[2] + dz * s.radius * scale_;
    const double clipZ = projection_[2] * eye[0] + projection_[6] * eye[1] + projection_[10] * z +
                         projection_[14] * eye[3];
    const double clipW = projection_[3] * eye[0] + projection_[7] * eye[1] + projection_[11] * z +
                         projection_[15] * eye[3];
    if (!(clipW > 0) || !(std::fabs(clipZ) < clipW)) return false;
  }
  return true;
}

bool SphereBatch::ChooseSprites() {
  squares_.clear();
  // The squares' program is asked first: where it cannot serve, no sphere is measured for it.
  if (spheres_.size() < leastSprites_ || !sprites_.Usable(&spriteScale_)) return false;
  std::vector<bool> chosen(spheres_.size(), false);
  size_t count = 0;
  for (size_t i = 0; i < spheres_.size(); ++i) {
    const Sphere& s = spheres_[i];
    if (!drawn_[i] || s.kind == kDirect) continue;
    const double pixels = PixelRadius(s.centre, s.radius);
    if (pixels >= 0 && pixels <= kSpriteRadiusPixels && WithinDepthRange(s)) {
      chosen[i] = true;
      ++count;
    }
  }
  if (count == 0 || count < leastSprites_) return false;
  squares_.swap(chosen);
  return true;
}

void SphereBatch::DrawSprites() {
  lastSprites_ = 0;
  if (squares_.empty()) return;
  size_t count = 0;
  for (size_t i = 0; i < spheres_.size(); ++i) {
    if (!squares_[i] || !drawn_[i]) continue;
    sprites_.Add(spheres_[i].centre, spheres_[i].radius, spheres_[i].colour);
    drawn_[i] = false;
    ++count;
  }
  sprites_.Draw(spriteScale_);
  lastSprites_ = count;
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
  // An open-addressed table of sphere indices, at most half full.
  const auto hash = [](const Sphere& s) {
    std::uint64_t h = 0;
    std::uint32_t radius = 0;
    std::memcpy(&radius, &s.radius, sizeof radius);
    for (const double& c : s.centre) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &c, sizeof bits);
      h = (h ^ bits) * 0x9e3779b97f4a7c15u;
      h ^= h >> 29;
    }
    h = (h ^ radius) * 0xbf58476d1ce4e5b9u;
    return h ^ (h >> 31);
  };
  const auto same = [](const Sphere& a, const Sphere& b) {
    return std::memcmp(a.centre, b.centre, sizeof a.centre) == 0 &&
           std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0;
  };
  size_t size = 16;
  while (size < 2 * spheres_.size()) size *= 2;
  copies_.assign(size, -1);
  const size_t mask = size - 1;
  for (size_t i = 0; i < spheres_.size(); ++i) {
    size_t at = size_t(hash(spheres_[i])) & mask;
    while (copies_[at] >= 0 && !same(spheres_[size_t(copies_[at])], spheres_[i]))
      at = (at + 1) & mask;
    if (copies_[at] < 0) {
      copies_[at] = int(i);
    } else if (kept == Kept::kFirst) {
      drawn_[i] = false;
    } else {
      drawn_[size_t(copies_[at])] = false;
      copies_[at] = int(i);
    }
  }
}

bool SphereBatch::CullsFarHalf() {
  GLint faces[2] = {GL_FILL, GL_FILL}, depthFunc = GL_LESS;
  glGetIntegerv(GL_POLYGON_MODE, faces);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  // The far half is left out only where the near half wins the depth test wherever both lie.
  if (!glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_CULL_FACE) || faces[0] != GL_FILL ||
      faces[1] != GL_FILL || (depthFunc != GL_LESS && depthFunc != GL_LEQUAL))
    return false;
  // A frustum, or an orthographic box looking down -z, upright and not mirrored, its depth
  // growing with distance: other projections may turn the far half towards the eye or nearer.
  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  const bool upright = p[0] > 0 && p[5] > 0 && p[1] == 0 && p[4] == 0 && p[2] == 0 && p[6] == 0;
  const bool frustum = p[3] == 0 && p[7] == 0 && p[11] < 0 && p[15] == 0 && p[14] < 0;
  const bool box =
      p[3] == 0 && p[7] == 0 && p[11] == 0 && p[15] > 0 && p[8] == 0 && p[9] == 0 && p[10] < 0;
  if (!upright || !(frustum || box)) return false;
  // A mirroring model-view turns the faces round on the screen.
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  return Determinant3(m) > 0;
}

bool SphereBatch::PlaceOnScreen(const Sphere& sphere, const MeshFrame& frame, Scratch* scratch,
                                double* margin) const {
  // A vertex's clip coordinates are the centre's plus the radius times its normal's
  // (frame.offsets); the rounding of the vertex to single precision lies within the margin.
  double centre[4], bound[4];
  for (int r = 0; r < 4; ++r) {
    centre[r] = clipOf_[12 + r];
    bound[r] = clipBound_[12 + r];
    for (int c = 0; c < 3; ++c) {
      centre[r] += clipOf_[c * 4 + r] * sphere.centre[c];
      bound[r] += clipBound_[c * 4 + r] * (std::fabs(sphere.centre[c]) + sphere.radius);
    }
  }
  pixel_centres::MeshCover& cover = scratch->cover;
  cover.Begin(frame.offsets.size() / 3);
  double leastW = HUGE_VAL, farthest = 0;  // the largest |x| or |y| in normalised coordinates
  // Only the vertices of the triangles kept are placed (the far half's are not).
  for (const GLuint* corner : scratch->kept) {
    for (int k = 0; k < 3; ++k) {
      const size_t i = corner[k];
      if (cover.Placed(i)) continue;
      const double* offset = &frame.offsets[3 * i];
      const double w = centre[3] + sphere.radius * offset[2];
      if (!(w > 0)) return false;
      const double x = (centre[0] + sphere.radius * offset[0]) / w;
      const double y = (centre[1] + sphere.radius * offset[1]) / w;
      cover.Place(i, {viewport_[0] + (x + 1) * viewport_[2] / 2,
                       viewport_[1] + (y + 1) * viewport_[3] / 2});
      leastW = std::min(leastW, w);
      farthest = std::max({farthest, std::fabs(x), std::fabs(y)});
    }
  }
  *margin = pixel_centres::PlacementMargin(snapGrid_, bound, leastW, farthest, viewport_);
  return std::isfinite(*margin);
}

void SphereBatch::KeepFacing(const Sphere& sphere, const SphereMesh& mesh, const MeshFrame& frame,
                             std::vector<const GLuint*>* kept) const {
  kept->clear();
  const bool point = eye_ == Eye::kPoint;
  if (!cullFarHalf_ || eye_ == Eye::kUnknown) {
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) kept->push_back(&mesh.triangles[t]);
    return;
  }
  // The eye (or the direction towards it) from the sphere's centre. A face the eye sees from
  // behind by a clear margin is culled by the renderer anyway; those near the outline are
  // left for it to decide.
  double e[3];
  for (int k = 0; k < 3; ++k) e[k] = point ? eyeAt_[k] - sphere.centre[k] : eyeAt_[k];
  const double reach = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) + sphere.radius;
  const double margin = 1e-4 * reach;
  const double offset = point ? sphere.radius : 0;
  // Every triangle written, the count moved on past those kept: no branch to mispredict.
  const size_t count = mesh.triangles.size() / 3;
  kept->resize(count);
  size_t n = 0;
  for (size_t t = 0; t < count; ++t) {
    const Plane& plane = frame.planes[t];
    const double side =
        plane.n[0] * e[0] + plane.n[1] * e[1] + plane.n[2] * e[2] - plane.d * offset;
    (*kept)[n] = &mesh.triangles[3 * t];
    n += side > -margin;
  }
  kept->resize(n);
}

void SphereBatch::AddMesh(size_t at, bool trim, Scratch* scratch, Arrays* arrays) const {
  const Sphere& sphere = spheres_[at];
  const bool full = sphere.kind == kFullMesh;
  const SphereMesh& mesh = full ? Full() : Coarse();
  const MeshFrame& frame = full ? fullFrame_ : coarseFrame_;
  KeepFacing(sphere, mesh, frame, &scratch->kept);
  pixel_centres::MeshCover& cover = scratch->cover;
  double margin = 0;
  trim = trim && PlaceOnScreen(sphere, frame, scratch, &margin);
  if (trim && !cover.Ready(margin)) return;  // covers no centre
  std::vector<int>& vertexIndex = scratch->vertexIndex;
  vertexIndex.assign(mesh.normals.size(), -1);
  auto index = [&](GLuint i) {
    if (vertexIndex[i] < 0) {
      vertexIndex[i] = int(arrays->positions.size() / 3);
      const std::array<float, 3>& n = mesh.normals[i];
      for (int k = 0; k < 3; ++k) {
        arrays->positions.push_back(float(sphere.centre[k] + sphere.radius * n[k]));
        arrays->normals.push_back(n[k]);
      }
      arrays->colours.insert(arrays->colours.end(), sphere.colour, sphere.colour + 3);
    }
    return GLuint(vertexIndex[i]);
  };
  const bool facingKnown = cullFarHalf_ && eye_ != Eye::kUnknown;
  // Of the sphere, the pixel centres filled by nearer spheres show nothing: a triangle over
  // no other centre is left out.
  struct Behind {
    const HiddenSpheres* hidden;
    double depth;
  } behind{&hidden_, hidden_.NearDepth(at)};
  const pixel_centres::CentreFilter shown{[](const void* context, int column, int row) {
                                            const auto* b = static_cast<const Behind*>(context);
                                            return !b->hidden->Hides(column, row, b->depth);
                                          },
                                          &behind};
  // Each centre the sphere may cover is looked up in the nearer spheres' depths once.
  if (trim && std::isfinite(behind.depth) && !cover.CountOnly(shown)) return;
  for (const GLuint* corner : scratch->kept) {
    if (trim) {
      if (!cover.MayCoverCounted(corner[0], corner[1], corner[2])) continue;
      // The mesh's faces turn clockwise seen from outside: its far half turns the other way.
      if (cullFarHalf_ && !facingKnown &&
          pixel_centres::ClearlyCounterClockwise(cover.At(corner[0]), cover.At(corner[1]),
                                                 cover.At(corner[2]), margin))
        continue;
    }
    for (int k = 0; k < 3; ++k) arrays->indices.push_back(index(corner[k]));
  }
}

void SphereBatch::MakePlanes(const SphereMesh& mesh, std::vector<Plane>* planes) {
  planes->clear();
  for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
    const std::array<float, 3>&a = mesh.normals[mesh.triangles[t]],
                            &b = mesh.normals[mesh.triangles[t + 1]],
                            &c = mesh.normals[mesh.triangles[t + 2]];
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Clockwise seen from outside: the cross product points in; the plane's normal out.
    for (double& k : n) k = length > 0 ? -k / length : 0;
    planes->push_back({{n[0], n[1], n[2]}, n[0] * a[0] + n[1] * a[1] + n[2] * a[2]});
  }
}

void SphereBatch::FindEye(const double m[16], const double p[16]) {
  // Where the eye is in eye space: at the origin under a frustum, far along +z under an
  // orthographic projection; other projections, and a model-view that does not keep a
  // proper 3 x 3 part or mirrors, are left to the renderer.
  eye_ = Eye::kUnknown;
  const bool upright = p[0] > 0 && p[5] > 0 && p[1] == 0 && p[4] == 0;
  Eye kind = Eye::kUnknown;
  if (upright && p[3] == 0 && p[7] == 0 && p[11] < 0 && p[12] == 0 && p[13] == 0 && p[15] == 0)
    kind = Eye::kPoint;
  else if (upright && p[3] == 0 && p[7] == 0 && p[11] == 0 && p[8] == 0 && p[9] == 0 && p[10] < 0 &&
           p[15] > 0)
    kind = Eye::kDirection;
  if (kind == Eye::kUnknown || m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return;
  const double det = Determinant3(m);
  if (!(det > 0)) return;
  // The model-view's 3 x 3 part solved for the eye by Cramer's rule.
  const double w = kind == Eye::kPoint ? 1 : 0;
  const double target[3] = {-m[12] * w, -m[13] * w, (kind == Eye::kPoint ? 0 : 1) - m[14] * w};
  for (int r = 0; r < 3; ++r) {
    double replaced[16];
    std::copy(m, m + 16, replaced);
    for (int i = 0; i < 3; ++i) replaced[4 * r + i] = target[i];
    eyeAt_[r] = Determinant3(replaced) / det;
  }
  if (kind == Eye::kDirection) {
    const double length =
        std::sqrt(eyeAt_[0] * eyeAt_[0] + eyeAt_[1] * eyeAt_[1] + eyeAt_[2] * eyeAt_[2]);
    if (!(length > 0)) return;
    for (double& k : eyeAt_) k /= length;
  }
  eye_ = kind;
}

void SphereBatch::Draw() {
  if (spheres_.empty()) return;
  // A draw that fails (memory running out while the spheres are trimmed) forgets its spheres
  // and the triangles of the chunks it did not draw: the next paint draws its own alone.
  try {
    DrawGathered();
  } catch (...) {
    spheres_.clear();
    sprites_.Clear();
    for (Arrays& arrays : chunks_) Clear(&arrays);
    throw;
  }
  spheres_.clear();
}

void SphereBatch::DrawGathered() {
  const int threads = threads_ > 0 ? threads_ : UsableCores();
  FindHiddenCopies(KeptCopy());
  // The squares are chosen first: they fill more than a mesh would, and nearer, so that more
  // of the spheres behind them are found hidden. The meshes' triangles over pixels they fill
  // stay out with them.
  ChooseSprites();
  FindHiddenSpheres(threads);
  DrawSprites();
  DrawDirectSpheres();
  const bool trim = pixel_centres::OnlyCentresMakeFragments();
  cullFarHalf_ = CullsFarHalf();
  glGetIntegerv(GL_FRONT_FACE, &frontFace_);
  eye_ = Eye::kUnknown;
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
    const auto offsets = [&](const SphereMesh& mesh, std::vector<double>* out) {
      out->clear();
      for (const std::array<float, 3>& n : mesh.normals)
        for (int r : {0, 1, 3})
          out->push_back(clipOf_[r] * n[0] + clipOf_[4 + r] * n[1] + clipOf_[8 + r] * n[2]);
    };
    offsets(Coarse(), &coarseFrame_.offsets);
    offsets(Full(), &fullFrame_.offsets);
    FindEye(modelView, projection);
  }
  if (coarseFrame_.planes.empty()) MakePlanes(Coarse(), &coarseFrame_.planes);
  if (fullFrame_.planes.empty()) MakePlanes(Full(), &fullFrame_.planes);
  CutIntoChunks(threads);
  const size_t count = chunkStarts_.size() - 1;
  if (scratch_.size() < size_t(threads)) scratch_.resize(size_t(threads));
  if (chunks_.size() < count) chunks_.resize(count);
  RunChunksInOrder(
      count, threads,
      [&](size_t chunk, int worker) {
        for (size_t i = chunkStarts_[chunk]; i < chunkStarts_[chunk + 1]; ++i)
          if (drawn_[i] && spheres_[i].kind != kDirect)
            AddMesh(i, trim, &scratch_[size_t(worker)], &chunks_[chunk]);
      },
      [&](size_t chunk) { DrawMeshes(&chunks_[chunk]); });
}

void SphereBatch::CutIntoChunks(int threads) {
  size_t meshed = 0;
  for (size_t i = 0; i < spheres_.size(); ++i) meshed += drawn_[i] && spheres_[i].kind != kDirect;
  const size_t each = std::clamp(meshed / (size_t(threads) * kChunksPerThread),
                                 kLeastSpheresPerChunk, kMostSpheresPerChunk);
  chunkStarts_.assign(1, 0);
  size_t inChunk = 0;
  for (size_t i = 0; i < spheres_.size(); ++i) {
    if (!drawn_[i] || spheres_[i].kind == kDirect) continue;
    if (inChunk == each) {
      chunkStarts_.push_back(i);
      inChunk = 0;
    }
    ++inChunk;
  }
  chunkStarts_.push_back(spheres_.size());
}

void SphereBatch::DrawMeshes(Arrays* arrays) const {
  if (arrays->positions.empty()) return;
  // A sphere's far half lies behind its near half: with the depth test on and faces filled,
  // the renderer may drop the far half's triangles before setting them up (a closed sphere's
  // outline is the same from either half).
  const bool cull = cullFarHalf_;
  const GLint front = frontFace_;
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
  // The mesh's triangles turn clockwise seen from outside, GLU's sphere's the other way: with
  // the front face turned round, its faces are front and back faces where GLU's are, so that
  // the culling set by the caller (and two-sided lighting) takes the same faces of it.
  glFrontFace(front == GL_CW ? GL_CCW : GL_CW);
  // The far half turns counter-clockwise on the screen.
  if (cull) {
    glEnable(GL_CULL_FACE);
    glCullFace(front == GL_CW ? GL_FRONT : GL_BACK);
  }
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, arrays->positions.data());
  glNormalPointer(GL_FLOAT, 0, arrays->normals.data());
  glColorPointer(3, GL_FLOAT, 0, arrays->colours.data());
  glDrawElements(GL_TRIANGLES, GLsizei(arrays->indices.size()), GL_UNSIGNED_INT,
                 arrays->indices.data());
  glPopClientAttrib();
  glPopAttrib();
  Clear(arrays);
}

void SphereBatch::Clear(Arrays* arrays) {
  arrays->positions.clear();
  arrays->normals.clear();
  arrays->colours.clear();
  arrays->indices.clear();
}
