#include "shape/HiddenSpheres.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "shape/ChunksInOrder.h"
#include "shape/Determinant3.h"
#include "shape/PixelCentres.h"

namespace {

// A depth image larger than this many pixels (an image export far beyond the window) is not
// worth its room: nothing is left out then.
constexpr double kMaxPixels = 1 << 23;
// Only the pixel centres whose rays pass within this part of the inscribed radius count as
// filled: every face met there faces the eye by a wide margin (its normal at least about a
// quarter towards the ray), so no rounding of the renderer culls it or turns it round.
constexpr double kFilledPart = 0.7;
// A true sphere's pixel centres are filled wherever their rays meet it: this part of its
// radius leaves the shader's test of the ray against the sphere a wide margin.
constexpr double kExactFilledPart = 0.97;
// The rings' radii, as parts of the filled radius, the outermost first.
constexpr double kRingParts[] = {1.0, 0.85, 0.65, 0.4};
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

// The float nearest x from above and from below: a depth bound kept in single precision
// must not move past the depth it bounds.
float Above(double x) {
  const auto f = float(x);
  return double(f) < x ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}
float Below(double x) {
  const auto f = float(x);
  return double(f) > x ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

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

  // Faces culled leave a sphere's mesh either its near half seen from outside or its far half
  // seen from within: that of GLU's sphere, whose faces turn anticlockwise seen from outside,
  // and of a mesh turned round and drawn with the front face turned round too. On the screen
  // the near half's faces turn anticlockwise unless the matrices mirror the scene. A square
  // drawn for a sphere, culled or not as it faces, is not counted on to fill anything then.
  culling_ = glIsEnabled(GL_CULL_FACE);
  showsInside_ = false;
  if (culling_) {
    GLint culled = GL_BACK, front = GL_CCW;
    glGetIntegerv(GL_CULL_FACE_MODE, &culled);
    glGetIntegerv(GL_FRONT_FACE, &front);
    if (culled != GL_FRONT && culled != GL_BACK) return false;  // every face culled
    const bool mirrored = (Determinant3(modelView_) < 0) != (At(p, 0, 0) * At(p, 1, 1) < 0);
    const bool nearInFront = (front == GL_CCW) != mirrored;
    showsInside_ = (culled == GL_FRONT) == nearInFront;
  }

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

bool HiddenSpheres::Place(const Sphere& sphere, Image* image, Shape* shape) const {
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
  double pixelsPer = 0, range = 0, raySin = 0, rayCos = 1;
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
    // the image of a ball of radius h around the centre holds the disc of asin(h / range)
    // around the centre's image (MakeRings); the whole ball's image stays within the cone's
    // angle stretched by the plane at the cone's farthest reach from the axis, 1 / cos^2.
    range = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    const double aside = std::acos(std::clamp(distance / range, -1.0, 1.0));
    const double spread = std::asin(std::min(1.0, radius / range));
    if (!(aside + spread < kMaxAside)) return false;
    const double reach = std::cos(aside + spread);
    image->outer = std::max(fx, fy) / scale * spread / (reach * reach);
    // A pixel within the image of the ball of radius h around the centre has a ray passing
    // within h of the centre, at an angle to the axis of view no wider than aside + spread.
    pixelsPer = std::min(fx, fy) / scale;
    raySin = std::sin(aside + spread);
    rayCos = reach;
  } else {
    x = At(p, 0, 0) * eye[0] + At(p, 0, 3);
    y = At(p, 1, 1) * eye[1] + At(p, 1, 3);
    image->outer = std::max(fx, fy) * radius;
    pixelsPer = std::min(fx, fy);
  }
  if (shape) {
    const double part = sphere.exact ? (culling_ ? 0 : kExactFilledPart) : kFilledPart;
    *shape = {distance, radius, inscribed, part, pixelsPer, range, raySin, rayCos};
  }
  image->x = viewport_[0] + (x + 1) * viewport_[2] / 2;
  image->y = viewport_[1] + (y + 1) * viewport_[3] / 2;
  image->nearDepth = WindowDepth(distance - radius);
  image->farDepth = WindowDepth(distance + radius);
  return std::isfinite(image->x) && std::isfinite(image->y) && std::isfinite(image->outer) &&
         std::isfinite(image->nearDepth) && std::isfinite(image->farDepth);
}

void HiddenSpheres::MakeRings(const Shape& shape, double margin, Rings* rings) const {
  // A ray passing within h of the centre, at angle a to the axis of view, meets the inscribed
  // ball (and so the surface drawn, which holds it) no farther than distance + h sin a -
  // sqrt(inscribed^2 - h^2) cos a: its point nearest the centre lies within h sin a of the
  // centre's distance, and the ball begins that half chord before it.
  const double inscribed = shape.inscribed;
  for (int k = 0; k < kRings; ++k) {
    const double h = shape.part * kRingParts[k] * inscribed;
    const double pixels =
        // asin(x) >= x: the image of the ball of radius h holds this disc.
        (shape.range > 0 ? shape.pixelsPer * h / shape.range : shape.pixelsPer * h) -
        margin;
    rings->pixels[k] = pixels >= kLeastFilledRadius ? pixels : -1;
    const double reached = shape.distance + h * shape.raySin -
                           std::sqrt(std::max(0.0, inscribed * inscribed - h * h)) * shape.rayCos;
    // Seen from within, the ray leaves through a face of the far half, no farther than the
    // sphere's far side.
    const double farSide = WindowDepth(shape.distance + shape.radius);
    rings->depth[k] = Above(showsInside_ ? farSide : std::min(WindowDepth(reached), farSide));
  }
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
  shapes_.resize(spheres.size());
  placed_.assign(spheres.size(), 0);
  hidden_.assign(spheres.size(), 0);
  nearest_.assign(std::size_t(width) * std::size_t(height), std::numeric_limits<float>::infinity());
  // The columns of the pixel centres (column + 0.5, row + 0.5 of the viewport) of a row within
  // radius of the image's centre, first > last for none; grown by a hair when all must be
  // found, shrunk when none may be found beyond it.
  const auto span = [&](const Image& image, double radius, int row, bool grow, int* first,
                        int* last) {
    const double dy = row + 0.5 - (image.y - viewport_[1]);
    const double square = radius * radius - dy * dy;
    *first = 0;
    *last = -1;
    if (!(square >= 0)) return;
    const double half = std::sqrt(square) * (grow ? 1 + 1e-9 : 1 - 1e-9);
    const double cx = image.x - viewport_[0] - 0.5;
    *first = std::max(0, int(std::ceil(cx - half)));
    *last = std::min(width - 1, int(std::floor(cx + half)));
  };
  const auto rows = [&](const Image& image, double radius, int* first, int* last) {
    const double cy = image.y - viewport_[1] - 0.5;
    *first = std::max(0, int(std::ceil(cy - radius)));
    *last = std::min(height - 1, int(std::floor(cy + radius)));
  };
  if (spheres.size() < kLeastSpheresForThreads) threads = 1;
  // Where each drawn sphere lands: the spheres cut into ranges, a few a thread.
  const std::size_t ranges = std::size_t(std::max(threads, 1)) * 4;
  RunChunksInOrder(
      ranges, threads,
      [&](std::size_t chunk, int) {
        const std::size_t first = spheres.size() * chunk / ranges;
        const std::size_t end = spheres.size() * (chunk + 1) / ranges;
        for (std::size_t i = first; i < end; ++i)
          if (drawn[i]) placed_[i] = Place(spheres[i], &images_[i], &shapes_[i]);
      },
      [](std::size_t) {});
  // The spheres from the nearest near side on. A sphere can only be hidden by spheres whose
  // near side is nearer than its own, so each is looked at once those are in the depth image;
  // one found hidden is left out of the image, where it would lower no pixel. The image is cut
  // into bands of rows, each done on its own: a sphere is hidden when it is covered in every
  // band it reaches, and one covered in a band would lower nothing there.
  const std::size_t bandCount = threads > 1 ? std::size_t(threads) * 2 : 1;
  stripsAcross_ = (width + kStrip - 1) / kStrip;
  const int tilesDown = (height + kTile - 1) / kTile;
  stripFarthest_.assign(std::size_t(stripsAcross_) * std::size_t(height),
                        std::numeric_limits<float>::infinity());
  tileFarthest_.assign(std::size_t(stripsAcross_) * std::size_t(tilesDown),
                       std::numeric_limits<float>::infinity());
  bands_.resize(bandCount);
  RunChunksInOrder(
      bandCount, threads,
      [&](std::size_t chunk, int) {
        // Bands of whole tiles, so that no tile is shared.
        const int bandFirst = kTile * int(std::size_t(tilesDown) * chunk / bandCount);
        const int bandLast =
            std::min(height, kTile * int(std::size_t(tilesDown) * (chunk + 1) / bandCount)) - 1;
        Band& band = bands_[chunk];
        band.order.clear();
        band.shown.clear();
        for (std::size_t i = 0; i < spheres.size(); ++i) {
          if (!drawn[i] || !placed_[i]) continue;
          int firstRow = 0, lastRow = -1;
          rows(images_[i], images_[i].outer + margin, &firstRow, &lastRow);
          if (firstRow <= bandLast && lastRow >= bandFirst) band.order.push_back({images_[i], i});
        }
        std::sort(band.order.begin(), band.order.end(), [](const Placed& a, const Placed& b) {
          return a.image.nearDepth < b.image.nearDepth ||
                 (a.image.nearDepth == b.image.nearDepth && a.index < b.index);
        });
        for (const Placed& entry : band.order) {
          const std::size_t i = entry.index;
          const Image& image = entry.image;
          const double radius = image.outer + margin;
          const float behind = Below(image.nearDepth - depthMargin_);
          int firstRow = 0, lastRow = -1;
          rows(image, radius, &firstRow, &lastRow);
          firstRow = std::max(firstRow, bandFirst);
          lastRow = std::min(lastRow, bandLast);
          // The tiles under the square around the image, then along each row of a tile that
          // is not wholly nearer the strips, and the pixels of a strip that is not: most
          // hidden spheres lie deep.
          const double cx = image.x - viewport_[0] - 0.5;
          const int firstStrip =
              int(std::max(0.0, std::ceil(std::max(-1.0, cx - radius)))) / kStrip;
          const int lastStrip =
              int(std::min(width - 1.0, std::floor(std::min(double(width), cx + radius)))) / kStrip;
          bool covered = true;
          for (int tile = firstRow / kTile; firstRow <= lastRow && tile <= lastRow / kTile && covered;
               ++tile) {
            const float* tiles = &tileFarthest_[std::size_t(tile) * std::size_t(stripsAcross_)];
            bool deep = true;
            for (int strip = firstStrip; strip <= lastStrip && deep; ++strip)
              deep = tiles[strip] < behind;
            if (deep) continue;
            for (int row = std::max(firstRow, tile * kTile);
                 row <= std::min(lastRow, tile * kTile + kTile - 1) && covered; ++row) {
              int left = 0, right = -1;
              span(image, radius, row, true, &left, &right);
              const float* line = &nearest_[std::size_t(row) * std::size_t(width)];
              const float* strips = &stripFarthest_[std::size_t(row) * std::size_t(stripsAcross_)];
              for (int column = left; column <= right && covered;) {
                const int end = std::min(right, (column / kStrip + 1) * kStrip - 1);
                if (!(strips[column / kStrip] < behind))
                  for (int at = column; at <= end && covered; ++at) covered = line[at] < behind;
                column = end + 1;
              }
            }
          }
          if (covered) continue;
          band.shown.push_back(i);
          // An occluder must not be cut by the near or far plane.
          if (!(image.nearDepth > depthRange_[0] + depthMargin_ &&
                image.farDepth < depthRange_[1] - depthMargin_))
            continue;
          Rings rings;
          MakeRings(shapes_[i], margin, &rings);
          if (!(rings.pixels[0] > 0)) continue;
          int fillFirst = 0, fillLast = -1;
          rows(image, rings.pixels[0], &fillFirst, &fillLast);
          fillFirst = std::max(fillFirst, bandFirst);
          fillLast = std::min(fillLast, bandLast);
          int touchedFirst = stripsAcross_, touchedLast = -1;
          for (int row = fillFirst; row <= fillLast; ++row) {
            float* line = &nearest_[std::size_t(row) * std::size_t(width)];
            int touchedLeft = 0, touchedRight = -1;
            // The outer rings first: an inner one, nearer, lowers part of their span again.
            for (int k = 0; k < kRings && rings.pixels[k] > 0; ++k) {
              int left = 0, right = -1;
              span(image, rings.pixels[k], row, false, &left, &right);
              const float depth = rings.depth[k];
              for (int column = left; column <= right; ++column)
                line[column] = std::min(line[column], depth);
              if (k == 0) {
                touchedLeft = left;
                touchedRight = right;
              }
            }
            // The strips filled into are measured again.
            float* strips = &stripFarthest_[std::size_t(row) * std::size_t(stripsAcross_)];
            for (int strip = touchedLeft / kStrip;
                 touchedLeft <= touchedRight && strip <= touchedRight / kStrip; ++strip) {
              float farthest = -std::numeric_limits<float>::infinity();
              for (int column = strip * kStrip; column < std::min(width, (strip + 1) * kStrip);
                   ++column)
                farthest = std::max(farthest, line[column]);
              strips[strip] = farthest;
            }
            touchedFirst = std::min(touchedFirst, touchedLeft / kStrip);
            touchedLast = std::max(touchedLast, touchedLeft <= touchedRight ? touchedRight / kStrip : -1);
          }
          // And the tiles over those strips.
          for (int tile = fillFirst / kTile; tile <= fillLast / kTile; ++tile)
            for (int strip = touchedFirst; strip <= touchedLast; ++strip) {
              float farthest = -std::numeric_limits<float>::infinity();
              for (int row = tile * kTile; row < std::min(height, (tile + 1) * kTile); ++row)
                farthest = std::max(
                    farthest, stripFarthest_[std::size_t(row) * std::size_t(stripsAcross_) + std::size_t(strip)]);
              tileFarthest_[std::size_t(tile) * std::size_t(stripsAcross_) + std::size_t(strip)] = farthest;
            }
        }
      },
      [](std::size_t) {});
  // Placed spheres that show in no band (those wholly outside the viewport among them) are
  // hidden.
  for (std::size_t i = 0; i < spheres.size(); ++i) hidden_[i] = drawn[i] && placed_[i];
  for (const Band& band : bands_)
    for (std::size_t i : band.shown) hidden_[i] = 0;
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
  std::vector<Shape>().swap(shapes_);
  std::vector<char>().swap(placed_);
  std::vector<char>().swap(hidden_);
  decltype(bands_)().swap(bands_);
  std::vector<float>().swap(stripFarthest_);
  std::vector<float>().swap(tileFarthest_);
}
