#include "shape/HiddenSpheres.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "shape/ChunksInOrder.h"
#include "shape/PixelCentres.h"

namespace {

// A depth image larger than this many pixels (an image export far beyond the window) is not
// worth its room: nothing is left out then.
constexpr double kMaxPixels = 1 << 23;
// Only the pixel centres whose rays pass within this part of the inscribed radius count as
// filled: every face met there faces the eye by a wide margin (its normal at least about a
// quarter towards the ray), so no rounding of the renderer culls it or turns it round.
constexpr double kFilledPart = 0.7;
// A sphere filling fewer pixels than this radius hides nothing: its faces are too small to be
// sure of (and it hides at most a centre or two).
constexpr double kLeastFilledRadius = 0.5;
// Spheres seen further aside than this (radians from the axis of view) are left alone: the
// image's stretch grows without bound towards a right angle.
constexpr double kMaxAside = 1.4;

// Fewer spheres than this are looked at on one thread: starting threads would cost more than
// they share.
constexpr std::size_t kLeastSpheresForThreads = 2048;

// How far the model-view's columns may be from orthogonal and equally long (relative).
constexpr double kSquareness = 1e-5;

// Element (row r, column c) of a column-major matrix.
double At(const double m[16], int r, int c) {
  return m[c * 4 + r];
}

}  // namespace

bool HiddenSpheres::Begin() {
  usable_ = false;
  // Only the nearest fragment stays, each of them written, each sphere's faces filling what
  // its outline covers.
  if (!pixel_centres::OnlyCentresMakeFragments() || !glIsEnabled(GL_DEPTH_TEST)) return false;
  GLint depthFunc = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  if ((depthFunc != GL_LESS && depthFunc != GL_LEQUAL) || !depthWrites) return false;
  for (GLenum cap : {GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST,
                     GL_POLYGON_OFFSET_FILL, GL_COLOR_LOGIC_OP, GL_INDEX_LOGIC_OP})
    if (glIsEnabled(cap)) return false;
#ifdef GL_DEPTH_CLAMP
  if (glIsEnabled(GL_DEPTH_CLAMP)) return false;
#endif
  GLint clipPlanes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
  for (GLint k = 0; k < clipPlanes; ++k)
    if (glIsEnabled(GLenum(GL_CLIP_PLANE0 + k))) return false;

  glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
  glGetDoublev(GL_PROJECTION_MATRIX, projection_);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int k = 0; k < 4; ++k) viewport_[k] = viewport[k];
  glGetDoublev(GL_DEPTH_RANGE, depthRange_);
  GLint depthBits = 16;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  if (viewport[2] <= 0 || viewport[3] <= 0 || double(viewport[2]) * viewport[3] > kMaxPixels ||
      !(depthRange_[1] > depthRange_[0]) || depthBits <= 0)
    return false;

  // The model-view turns and scales alike on every axis (a camera's look-at does): its
  // columns are orthogonal and equally long, to the single precision the look-at is made in.
  double length[3];
  for (int c = 0; c < 3; ++c)
    length[c] = std::sqrt(At(modelView_, 0, c) * At(modelView_, 0, c) +
                          At(modelView_, 1, c) * At(modelView_, 1, c) +
                          At(modelView_, 2, c) * At(modelView_, 2, c));
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      double dot = 0;
      for (int r = 0; r < 3; ++r) dot += At(modelView_, r, a) * At(modelView_, r, b);
      if (!(std::fabs(dot) <= kSquareness * length[a] * length[b])) return false;
    }
  scaleMin_ = std::min({length[0], length[1], length[2]});
  scaleMax_ = std::max({length[0], length[1], length[2]});
  if (!(scaleMin_ > 0) || scaleMax_ > scaleMin_ * (1 + kSquareness)) return false;
  // Nearly square, the model-view stretches any length within these bounds.
  scaleMin_ *= 1 - 10 * kSquareness;
  scaleMax_ *= 1 + 10 * kSquareness;
  if (At(modelView_, 3, 0) != 0 || At(modelView_, 3, 1) != 0 || At(modelView_, 3, 2) != 0 ||
      At(modelView_, 3, 3) != 1)
    return false;

  // A projection that keeps the image plane across the eye's axis: a frustum (its centre may
  // be off the axis) or an upright orthographic box, window depth growing with distance.
  const double* p = projection_;
  if (At(p, 0, 1) != 0 || At(p, 1, 0) != 0 || At(p, 2, 0) != 0 || At(p, 2, 1) != 0 ||
      At(p, 3, 0) != 0 || At(p, 3, 1) != 0 || At(p, 0, 0) == 0 || At(p, 1, 1) == 0)
    return false;
  if (At(p, 3, 2) < 0 && At(p, 3, 3) == 0 && At(p, 0, 3) == 0 && At(p, 1, 3) == 0 &&
      At(p, 2, 3) / At(p, 3, 2) > 0)
    perspective_ = true;
  else if (At(p, 3, 2) == 0 && At(p, 3, 3) == 1 && At(p, 0, 2) == 0 && At(p, 1, 2) == 0 &&
           At(p, 2, 2) < 0)
    perspective_ = false;
  else
    return false;

  // Rounding of the vertices, of the interpolated depth and of the depth buffer's steps.
  depthMargin_ = (depthRange_[1] - depthRange_[0]) * (4e-6 + 8 * std::ldexp(1.0, -depthBits));
  usable_ = true;
  return true;
}

double HiddenSpheres::WindowDepth(double distance) const {
  // The eye looks down -z: a point at that distance has z = -distance.
  const double* p = projection_;
  const double z = -distance;
  const double clip = At(p, 2, 2) * z + At(p, 2, 3);
  const double w = perspective_ ? At(p, 3, 2) * z : 1;
  const double ndc = clip / w;
  return depthRange_[0] + (depthRange_[1] - depthRange_[0]) * (ndc + 1) / 2;
}

bool HiddenSpheres::Place(const Sphere& sphere, Image* image) const {
  double eye[3];
  for (int r = 0; r < 3; ++r)
    eye[r] = At(modelView_, r, 0) * sphere.centre[0] + At(modelView_, r, 1) * sphere.centre[1] +
             At(modelView_, r, 2) * sphere.centre[2] + At(modelView_, r, 3);
  const double radius = sphere.radius * scaleMax_;
  const double inscribed = sphere.radius * sphere.inscribed * scaleMin_;
  const double distance = -eye[2];
  if (!std::isfinite(distance) || !(radius > 0)) return false;
  const double* p = projection_;
  double x = 0, y = 0;
  // Pixels per unit across the image plane at unit distance (per unit of eye space, seen
  // orthographically).
  const double fx = std::fabs(At(p, 0, 0)) * viewport_[2] / 2;
  const double fy = std::fabs(At(p, 1, 1)) * viewport_[3] / 2;
  if (perspective_) {
    const double w = At(p, 3, 2) * eye[2];
    if (!(distance - radius > 0) || !(w > 0)) return false;
    x = (At(p, 0, 0) * eye[0] + At(p, 0, 2) * eye[2]) / w;
    y = (At(p, 1, 1) * eye[1] + At(p, 1, 2) * eye[2]) / w;
    const double scale = -At(p, 3, 2);
    // Seen from the eye, the ball fills a cone of half-angle asin(radius / range) around its
    // centre. A length L across the image plane at unit distance subtends no more than L, so
    // the inscribed ball's image holds the disc of asin(inscribed / range) around the centre's
    // image; the whole ball's image stays within the cone's angle stretched by the plane at
    // the cone's farthest reach from the axis, 1 / cos^2.
    const double range = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    const double aside = std::acos(std::clamp(distance / range, -1.0, 1.0));
    const double spread = std::asin(std::min(1.0, radius / range));
    if (!(aside + spread < kMaxAside)) return false;
    const double reach = std::cos(aside + spread);
    image->inner = std::min(fx, fy) / scale * std::asin(std::min(1.0, inscribed / range));
    image->outer = std::max(fx, fy) / scale * spread / (reach * reach);
  } else {
    x = At(p, 0, 0) * eye[0] + At(p, 0, 3);
    y = At(p, 1, 1) * eye[1] + At(p, 1, 3);
    image->inner = std::min(fx, fy) * inscribed;
    image->outer = std::max(fx, fy) * radius;
  }
  image->x = viewport_[0] + (x + 1) * viewport_[2] / 2;
  image->y = viewport_[1] + (y + 1) * viewport_[3] / 2;
  image->nearDepth = WindowDepth(distance - radius);
  image->farDepth = WindowDepth(distance + radius);
  return std::isfinite(image->x) && std::isfinite(image->y) && std::isfinite(image->outer) &&
         std::isfinite(image->nearDepth) && std::isfinite(image->farDepth);
}

void HiddenSpheres::Find(const std::vector<Sphere>& spheres, const std::vector<bool>& drawn,
                         std::vector<bool>* hidden, int threads) {
  hidden->assign(spheres.size(), false);
  placed_.clear();
  if (!usable_ || spheres.empty()) return;
  const int width = int(viewport_[2]), height = int(viewport_[3]);
  // The renderer places vertices to its sub-pixel step and rounds them: a pixel centre closer
  // than this to an outline may fall either side.
  const double margin = 0.05 + 2 * pixel_centres::SubPixelStep();
  images_.resize(spheres.size());
  placed_.assign(spheres.size(), 0);
  hidden_.assign(spheres.size(), 0);
  nearest_.assign(std::size_t(width) * std::size_t(height), std::numeric_limits<float>::infinity());
  // The pixel centres (column, row of the viewport) within radius of the image's centre, of
  // the rows from firstBand up to lastBand.
  const auto visit = [&](const Image& image, double radius, int firstBand, int lastBand,
                         const auto& pixel) {
    const double left = image.x - viewport_[0] - radius, right = image.x - viewport_[0] + radius;
    const double bottom = image.y - viewport_[1] - radius, top = image.y - viewport_[1] + radius;
    const int firstColumn = std::max(0, int(std::ceil(left - 0.5)));
    const int lastColumn = std::min(width - 1, int(std::floor(right - 0.5)));
    const int firstRow = std::max(firstBand, int(std::ceil(bottom - 0.5)));
    const int lastRow = std::min(lastBand, int(std::floor(top - 0.5)));
    const double cx = image.x - viewport_[0] - 0.5, cy = image.y - viewport_[1] - 0.5;
    const double r2 = radius * radius;
    for (int row = firstRow; row <= lastRow; ++row) {
      const double dy = row - cy;
      for (int column = firstColumn; column <= lastColumn; ++column) {
        const double dx = column - cx;
        if (dx * dx + dy * dy > r2) continue;
        if (!pixel(std::size_t(row) * std::size_t(width) + std::size_t(column))) return false;
      }
    }
    return true;
  };
  if (spheres.size() < kLeastSpheresForThreads) threads = 1;
  // The spheres cut into ranges, a few a thread, and the image into bands of rows likewise.
  const std::size_t ranges = std::size_t(std::max(threads, 1)) * 4;
  const auto range = [&](std::size_t chunk, std::size_t total, std::size_t* first,
                         std::size_t* end) {
    *first = total * chunk / ranges;
    *end = total * (chunk + 1) / ranges;
  };
  const auto inParallel = [&](const std::function<void(std::size_t)>& work) {
    RunChunksInOrder(ranges, threads, [&](std::size_t chunk, int) { work(chunk); },
                     [](std::size_t) {});
  };
  // Where each drawn sphere lands, and how far it certainly fills.
  std::vector<double> filled(spheres.size(), -1);
  inParallel([&](std::size_t chunk) {
    std::size_t first = 0, end = 0;
    range(chunk, spheres.size(), &first, &end);
    for (std::size_t i = first; i < end; ++i) {
      if (!drawn[i]) continue;
      Image& image = images_[i];
      placed_[i] = Place(spheres[i], &image);
      // An occluder must not be cut by the near or far plane.
      if (!placed_[i] || !(image.nearDepth > depthRange_[0] + depthMargin_ &&
                           image.farDepth < depthRange_[1] - depthMargin_))
        continue;
      filled[i] = kFilledPart * image.inner - margin;
    }
  });
  // What the drawn spheres certainly fill, and how near: each band of rows on its own, the
  // nearest of the spheres over it, in whatever order.
  bandOfRow_.resize(std::size_t(height));
  for (std::size_t chunk = 0; chunk < ranges; ++chunk) {
    std::size_t first = 0, end = 0;
    range(chunk, std::size_t(height), &first, &end);
    for (std::size_t row = first; row < end; ++row) bandOfRow_[row] = chunk;
  }
  bands_.resize(ranges);
  for (std::vector<std::size_t>& band : bands_) band.clear();
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    if (filled[i] < kLeastFilledRadius) continue;
    const double y = images_[i].y - viewport_[1];
    const double firstRow = std::ceil(y - filled[i] - 0.5), lastRow = std::floor(y + filled[i] - 0.5);
    if (!(firstRow < height && lastRow >= 0 && firstRow <= lastRow)) continue;
    const std::size_t firstBand = bandOfRow_[std::size_t(std::max(0.0, firstRow))];
    const std::size_t lastBand = bandOfRow_[std::size_t(std::min(double(height - 1), lastRow))];
    for (std::size_t band = firstBand; band <= lastBand; ++band) bands_[band].push_back(i);
  }
  inParallel([&](std::size_t chunk) {
    std::size_t first = 0, end = 0;
    range(chunk, std::size_t(height), &first, &end);
    for (std::size_t i : bands_[chunk]) {
      const Image& image = images_[i];
      const auto far = float(image.farDepth);
      visit(image, filled[i], int(first), int(end) - 1, [&](std::size_t at) {
        nearest_[at] = std::min(nearest_[at], far);
        return true;
      });
    }
  });
  // The spheres of which no pixel centre they may reach is left unfilled by a nearer one.
  inParallel([&](std::size_t chunk) {
    std::size_t first = 0, end = 0;
    range(chunk, spheres.size(), &first, &end);
    for (std::size_t i = first; i < end; ++i) {
      if (!drawn[i] || !placed_[i]) continue;
      const Image& image = images_[i];
      const double behind = image.nearDepth - depthMargin_;
      hidden_[i] = visit(image, image.outer + margin, 0, height - 1,
                         [&](std::size_t at) { return double(nearest_[at]) < behind; });
    }
  });
  for (std::size_t i = 0; i < spheres.size(); ++i) (*hidden)[i] = hidden_[i] != 0;
}

double HiddenSpheres::NearDepth(std::size_t i) const {
  return usable_ && i < placed_.size() && placed_[i] ? images_[i].nearDepth
                                                     : -std::numeric_limits<double>::infinity();
}

bool HiddenSpheres::Hides(int column, int row, double depth) const {
  const int x = column - int(viewport_[0]), y = row - int(viewport_[1]);
  const int width = int(viewport_[2]), height = int(viewport_[3]);
  if (!usable_ || x < 0 || y < 0 || x >= width || y >= height) return false;
  return double(nearest_[std::size_t(y) * std::size_t(width) + std::size_t(x)]) <
         depth - depthMargin_;
}

void HiddenSpheres::Free() {
  std::vector<float>().swap(nearest_);
  std::vector<Image>().swap(images_);
  std::vector<char>().swap(placed_);
  std::vector<char>().swap(hidden_);
  std::vector<std::size_t>().swap(bandOfRow_);
  std::vector<std::vector<std::size_t>>().swap(bands_);
}
