#include "shape/PixelCentres.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pixel_centres {
namespace {

constexpr double kMaxSide = 64;    // pixels; a larger triangle is not looked into
constexpr double kMaxPlace = 1e9;  // pixels from the origin; farther, a triangle is kept

// floor(v) for |v| <= kMaxPlace, without the library call this is made into on older
// processors (it is called for every triangle of tens of thousands of spheres).
double Floor(double v) {
  const double truncated = double(std::int64_t(v));
  return truncated > v ? truncated - 1 : truncated;
}

// Twice the signed area of a, b, c (positive when they turn counter-clockwise) and the
// lengths of the edges a -> b, b -> c, c -> a.
double TwiceArea(Point a, Point b, Point c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double Length(Point p, Point q) {
  return std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
}

double SquaredLength(Point p, Point q) {
  return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
}

}  // namespace

bool ClearlyCounterClockwise(Point a, Point b, Point c, double margin) {
  // Moving each corner by up to the margin changes twice the area by less than the margin
  // times twice the perimeter.
  return TwiceArea(a, b, c) > 2 * margin * (Length(a, b) + Length(b, c) + Length(c, a));
}

bool MayCover(Point a, Point b, Point c, double margin) {
  return MayCover(a, b, c, margin, nullptr);
}

bool MayCover(Point a, Point b, Point c, double margin, const CentreFilter* filter) {
  const double left = std::min({a.x, b.x, c.x}) - margin;
  const double right = std::max({a.x, b.x, c.x}) + margin;
  const double bottom = std::min({a.y, b.y, c.y}) - margin;
  const double top = std::max({a.y, b.y, c.y}) + margin;
  // Not placed (infinite or NaN: the comparisons fail), far away or too large to go through
  // its centres one by one: kept.
  if (!(right - left <= kMaxSide && top - bottom <= kMaxSide && std::fabs(left) <= kMaxPlace &&
        std::fabs(bottom) <= kMaxPlace))
    return true;
  // Pixel centres i + 0.5 within [left, right] and j + 0.5 within [bottom, top].
  const double lastColumn = Floor(right - 0.5), lastRow = Floor(top - 0.5);
  if (lastColumn + 0.5 < left || lastRow + 0.5 < bottom) return false;
  const double firstColumn = -Floor(0.5 - left), firstRow = -Floor(0.5 - bottom);
  const Point corners[3] = {a, b, c};
  // Squared lengths and margins: the tests below compare squares and need no roots.
  const double squared[3] = {SquaredLength(a, b), SquaredLength(b, c), SquaredLength(c, a)};
  // An edge too short to give its line a direction: every centre in the box is taken.
  const bool anyInBox = std::min({squared[0], squared[1], squared[2]}) <= 16 * margin * margin;
  if (anyInBox && !filter) return true;
  double slack[3];  // (2 margin length)^2 of each edge
  for (int k = 0; k < 3; ++k) slack[k] = 4 * margin * margin * squared[k];
  // The corners moved by up to the margin move each edge's line by about as much, and a
  // nearly flat triangle may turn either way: a centre counts when, for either turn, it lies
  // inside every edge or outside by less than twice the margin.
  for (double row = firstRow; row <= lastRow; ++row) {
    for (double column = firstColumn; column <= lastColumn; ++column) {
      const Point centre = {column + 0.5, row + 0.5};
      bool inside[2] = {true, true};  // counter-clockwise, clockwise
      for (int k = 0; k < 3; ++k) {
        const Point& p = corners[k];
        const Point& q = corners[(k + 1) % 3];
        // The centre's distance to the left of the edge p -> q, times its length; within
        // twice the margin outside when its square is within slack.
        const double cross = (q.x - p.x) * (centre.y - p.y) - (q.y - p.y) * (centre.x - p.x);
        const bool near = cross * cross <= slack[k];
        inside[0] = inside[0] && (cross >= 0 || near);
        inside[1] = inside[1] && (cross <= 0 || near);
      }
      if ((anyInBox || inside[0] || inside[1]) &&
          (!filter || filter->counts(filter->context, int(column), int(row))))
        return true;
    }
  }
  return false;
}

bool OnlyCentresMakeFragments() {
  GLint renderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  GLint faces[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, faces);
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  if (renderMode != GL_RENDER || faces[0] != GL_FILL || faces[1] != GL_FILL) return false;
  if (sampleBuffers > 0 && glIsEnabled(GL_MULTISAMPLE)) return false;
  if (!glIsEnabled(GL_POLYGON_SMOOTH)) return true;
  // Smoothing would make fragments at pixels a triangle merely touches. Mesa's software
  // renderer, the view's usual one, has no smoothing of polygons and goes by pixel centres
  // all the same; other renderers may smooth.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer && std::strncmp(renderer, "llvmpipe", 8) == 0;
}

double SubPixelStep() {
  GLint subpixelBits = 4;
  glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits);
  return std::ldexp(1.0, -std::clamp(int(subpixelBits), 4, 16));
}

void ClipAndBound(const double projection[16], const double modelView[16], double clip[16],
                  double bound[16]) {
  // Element (row r, column c) is at [c * 4 + r].
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      clip[c * 4 + r] = bound[c * 4 + r] = 0;
      for (int k = 0; k < 4; ++k) {
        clip[c * 4 + r] += projection[k * 4 + r] * modelView[c * 4 + k];
        bound[c * 4 + r] += std::fabs(projection[k * 4 + r] * modelView[c * 4 + k]);
      }
    }
}

double PlacementMargin(double step, const double rounding[4], double leastW, double farthest,
                       const double viewport[4]) {
  // Single-precision matrices and products round each term by a few parts in 10^7; 2e-5 of
  // the terms' magnitude is far beyond that. The rasteriser snaps the vertices to its
  // sub-pixel grid, by up to half a step: a whole step is taken.
  const double terms = std::max(rounding[0], rounding[1]) + rounding[3] * farthest;
  return step + 2e-5 * terms / leastW * std::max(viewport[2], viewport[3]) / 2;
}

bool NearCentres::Reset(double left, double right, double bottom, double top, double margin) {
  margin_ = margin;
  usable_ = false;
  if (!(right - left <= kMaxSide && top - bottom <= kMaxSide && std::fabs(left) <= kMaxPlace &&
        std::fabs(bottom) <= kMaxPlace))
    return true;  // not looked into: every triangle goes to MayCover
  firstColumn_ = std::ceil(left - margin - 0.5) + 0.5;
  firstRow_ = std::ceil(bottom - margin - 0.5) + 0.5;
  columns_ = int(std::floor(right + margin - 0.5) + 0.5 - firstColumn_) + 1;
  rows_ = int(std::floor(top + margin - 0.5) + 0.5 - firstRow_) + 1;
  if (columns_ <= 0 || rows_ <= 0) return false;
  usable_ = columns_ <= kLines && rows_ <= kLines;
  columnLines_ = rowLines_ = 0;
  for (int k = 0; k < columns_ && usable_; ++k) columnLines_ |= 1u << (2 * k);
  for (int k = 0; k < rows_ && usable_; ++k) rowLines_ |= 1u << (2 * (kLines + k));
  grid_ = usable_ ? std::uint64_t(Gather(columnLines_)) * kRowSpread[Gather(rowLines_ >> 16)] : 0;
  // A point is before or after a line by more than the margin past these bounds.
  for (int k = 0; k < kLines; ++k) {
    const double column = firstColumn_ + k, row = firstRow_ + k;
    below_[k] = k < columns_ ? column - margin_ : HUGE_VAL;
    above_[k] = k < columns_ ? column + margin_ : HUGE_VAL;
    below_[kLines + k] = k < rows_ ? row - margin_ : HUGE_VAL;
    above_[kLines + k] = k < rows_ ? row + margin_ : HUGE_VAL;
  }
  return true;
}

std::uint32_t NearCentres::Mask(Point p) const {
  // Only a usable grid's masks are read; its points lie in its box.
  if (!usable_ || !(p.x == p.x) || !(p.y == p.y)) return 0;
  // The bounds grow from line to line: a point lies below the lines from the first whose
  // bound exceeds it on, and above those before the first whose bound it does not exceed.
  // Lines past the grid's have bounds it never reaches.
  int belowFrom[2] = {0, 0}, aboveUpTo[2] = {0, 0};
  for (int k = 0; k < kLines; ++k) {
    belowFrom[0] += p.x >= below_[k];
    aboveUpTo[0] += p.x > above_[k];
    belowFrom[1] += p.y >= below_[kLines + k];
    aboveUpTo[1] += p.y > above_[kLines + k];
  }
  const auto bits = [](int from, int upTo) {
    return (0x5555u & ~((std::uint32_t(1) << (2 * from)) - 1)) |
           (0xaaaau & ((std::uint32_t(1) << (2 * upTo)) - 1));
  };
  return (bits(belowFrom[0], aboveUpTo[0]) & (columnLines_ | columnLines_ << 1)) |
         (bits(belowFrom[1], aboveUpTo[1]) << (2 * kLines) & (rowLines_ | rowLines_ << 1));
}

void MeshCover::Begin(std::size_t count) {
  // A new round marks every point unplaced without touching them, but for the round the
  // counter comes back to after wrapping.
  if (++round_ == 0) {
    placed_.assign(placed_.size(), 0);
    round_ = 1;
  }
  points_.resize(count);
  placed_.resize(count, 0);
  masks_.resize(count);
  left_ = bottom_ = HUGE_VAL;
  right_ = top_ = -HUGE_VAL;
}

bool MeshCover::Ready(double margin) {
  margin_ = margin;
  filter_ = nullptr;
  if (!near_.Reset(left_, right_, bottom_, top_, margin)) return false;
  counted_ = near_.Grid();
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (placed_[i] == round_) masks_[i] = near_.Mask(points_[i]);
  return true;
}

bool MeshCover::CountOnly(const CentreFilter& filter) {
  if (!near_.Usable()) {
    filter_ = &filter;
    return true;
  }
  firstColumn_ = int(near_.FirstColumn() - 0.5);
  firstRow_ = int(near_.FirstRow() - 0.5);
  counted_ = 0;
  for (int j = 0; j < near_.Rows(); ++j)
    for (int k = 0; k < near_.Columns(); ++k)
      if (filter.counts(filter.context, firstColumn_ + k, firstRow_ + j))
        counted_ |= std::uint64_t(1) << (8 * j + k);
  return counted_ != 0;
}

bool MeshCover::MayCoverCounted(std::size_t a, std::size_t b, std::size_t c) const {
  if (!near_.Usable()) return MayCover(points_[a], points_[b], points_[c], margin_, filter_);
  if ((near_.InBox(masks_[a], masks_[b], masks_[c]) & counted_) == 0) return false;
  if (counted_ == near_.Grid()) return MayCover(points_[a], points_[b], points_[c], margin_);
  // The centres MayCover goes through lie in the triangle's box, within the grid.
  struct Grid {
    std::uint64_t counted;
    int firstColumn, firstRow;
  } grid{counted_, firstColumn_, firstRow_};
  const CentreFilter counted{[](const void* context, int column, int row) {
                               const auto* g = static_cast<const Grid*>(context);
                               const int k = column - g->firstColumn, j = row - g->firstRow;
                               return k >= 0 && j >= 0 && k < 8 && j < 8 &&
                                      (g->counted >> (8 * j + k) & 1) != 0;
                             },
                             &grid};
  return MayCover(points_[a], points_[b], points_[c], margin_, &counted);
}

}  // namespace pixel_centres
