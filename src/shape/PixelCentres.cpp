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

namespace {

// MayCover with the centres that count told by counts(column, row): a filter given through a
// pointer, or a table looked up inline. A cheap one is asked before the corners' lines.
template <bool kCheapCounts, typename Counts>
bool MayCoverWith(Point a, Point b, Point c, double margin, bool filtered, const Counts& counts) {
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
  if (anyInBox && !filtered) return true;
  double slack[3];  // (2 margin length)^2 of each edge
  for (int k = 0; k < 3; ++k) slack[k] = 4 * margin * margin * squared[k];
  // The corners moved by up to the margin move each edge's line by about as much, and a
  // nearly flat triangle may turn either way: a centre counts when, for either turn, it lies
  // inside every edge or outside by less than twice the margin.
  for (double row = firstRow; row <= lastRow; ++row) {
    for (double column = firstColumn; column <= lastColumn; ++column) {
      if (kCheapCounts && filtered && !counts(int(column), int(row))) continue;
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
          (kCheapCounts || !filtered || counts(int(column), int(row))))
        return true;
    }
  }
  return false;
}

}  // namespace

bool MayCover(Point a, Point b, Point c, double margin) {
  return MayCover(a, b, c, margin, nullptr);
}

bool MayCover(Point a, Point b, Point c, double margin, const CentreFilter* filter) {
  return MayCoverWith<false>(a, b, c, margin, filter != nullptr, [filter](int column, int row) {
    return filter->counts(filter->context, column, row);
  });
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

void MeshCover::Begin(std::size_t count) {
  // A new round marks every point unplaced without touching them, but for the round the
  // counter comes back to after wrapping.
  if (++round_ == 0) {
    placed_.assign(placed_.size(), 0);
    round_ = 1;
  }
  points_.resize(count);
  placed_.resize(count, 0);
  reach_.resize(count);
  left_ = bottom_ = HUGE_VAL;
  right_ = top_ = -HUGE_VAL;
}

bool MeshCover::Ready(double margin) {
  margin_ = margin;
  filter_ = nullptr;
  gridded_ = false;
  allCounted_ = true;
  if (!(right_ - left_ <= kMaxSide && top_ - bottom_ <= kMaxSide && std::fabs(left_) <= kMaxPlace &&
        std::fabs(bottom_) <= kMaxPlace))
    return true;  // not looked into: every triangle goes to MayCover
  // The pixel centres c + 0.5, r + 0.5 of the box grown by the margin.
  const double firstColumn = -Floor(0.5 + margin - left_);
  const double lastColumn = Floor(right_ + margin - 0.5);
  const double firstRow = -Floor(0.5 + margin - bottom_);
  const double lastRow = Floor(top_ + margin - 0.5);
  if (lastColumn < firstColumn || lastRow < firstRow) return false;
  columns_ = int(lastColumn - firstColumn) + 1;
  rows_ = int(lastRow - firstRow) + 1;
  if (columns_ > kGridLines || rows_ > kGridLines) return true;
  gridded_ = true;
  gridColumn_ = int(firstColumn);
  gridRow_ = int(firstRow);
  const std::uint64_t all =
      columns_ == kGridLines ? ~std::uint64_t(0) : (std::uint64_t(1) << columns_) - 1;
  std::fill(counted_, counted_ + rows_, all);
  // Each point's reach: the columns and rows of the grid whose centres lie within the margin
  // of it (an empty range where none does). A triangle's box, grown by the margin, holds the
  // centres from its corners' least first to their largest last.
  // The margin is under half a pixel: the centres within it of v are those of the column
  // below v - 0.5 and the next, each within the margin or beyond it.
  const bool narrow = margin < 0.5;
  const auto reach = [margin, narrow](double v, double first, int lines, std::int8_t* low,
                                      std::int8_t* high) {
    if (!std::isfinite(v)) {  // a point that is no number reaches no centre
      *low = std::int8_t(lines);
      *high = -1;
      return;
    }
    double from, to;
    if (narrow) {
      const double below = Floor(v - 0.5), past = (v - 0.5) - below;
      from = below + (past > margin) - first;
      to = below + (past + margin >= 1) - first;
    } else {
      from = -Floor(0.5 + margin - v) - first;
      to = Floor(v + margin - 0.5) - first;
    }
    *low = std::int8_t(from < 0 ? 0 : from > lines ? lines : from);
    *high = std::int8_t(to < -1 ? -1 : to > lines - 1 ? lines - 1 : to);
  };
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (placed_[i] != round_) continue;
    Reach& r = reach_[i];
    reach(points_[i].x, firstColumn, columns_, &r.firstColumn, &r.lastColumn);
    reach(points_[i].y, firstRow, rows_, &r.firstRow, &r.lastRow);
  }
  return true;
}

bool MeshCover::CountOnly(const CentreFilter& filter) {
  if (!gridded_) {
    filter_ = &filter;
    return true;
  }
  allCounted_ = false;
  std::uint64_t any = 0;
  for (int j = 0; j < rows_; ++j) {
    std::uint64_t row = 0;
    for (int k = 0; k < columns_; ++k)
      if (filter.counts(filter.context, gridColumn_ + k, gridRow_ + j))
        row |= std::uint64_t(1) << k;
    counted_[j] = row;
    any |= row;
  }
  return any != 0;
}

bool MeshCover::MayCoverCounted(std::size_t a, std::size_t b, std::size_t c) const {
  const Point &pa = points_[a], &pb = points_[b], &pc = points_[c];
  if (!gridded_) return MayCover(pa, pb, pc, margin_, filter_);
  const Reach &ra = reach_[a], &rb = reach_[b], &rc = reach_[c];
  const int firstColumn = std::min({ra.firstColumn, rb.firstColumn, rc.firstColumn});
  const int lastColumn = std::max({ra.lastColumn, rb.lastColumn, rc.lastColumn});
  const int firstRow = std::min({ra.firstRow, rb.firstRow, rc.firstRow});
  const int lastRow = std::max({ra.lastRow, rb.lastRow, rc.lastRow});
  if (lastColumn < firstColumn || lastRow < firstRow) return false;
  // The centres of the triangle's box that count.
  const std::uint64_t columns = ((std::uint64_t(2) << (lastColumn - firstColumn)) - 1)
                                << firstColumn;
  std::uint64_t any = 0;
  for (int j = firstRow; j <= lastRow; ++j) any |= counted_[j] & columns;
  if (any == 0) return false;
  if (allCounted_) return MayCover(pa, pb, pc, margin_);
  // The centres MayCover goes through lie in the triangle's box, within the grid; any other
  // is taken as counting.
  return MayCoverWith<true>(pa, pb, pc, margin_, true, [this](int column, int row) {
    const int k = column - gridColumn_, j = row - gridRow_;
    return k < 0 || j < 0 || k >= columns_ || j >= rows_ || (counted_[j] >> k & 1) != 0;
  });
}

}  // namespace pixel_centres
