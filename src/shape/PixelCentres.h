// Whether a triangle in window coordinates can cover the centre of any pixel. A filled
// triangle, drawn without multisampling or polygon smoothing, makes fragments only at the
// pixel centres it covers (window points (i + 0.5, j + 0.5)): one that covers none leaves no
// trace in the colour, depth or stencil buffers. The rasteriser places the vertices a little
// differently from a computation in doubles (single-precision transforms, snapping to a
// sub-pixel grid) and breaks ties on edges by its own rule, so the test is loose by a margin:
// it answers false only when every pixel centre lies farther than margin pixels outside the
// triangle.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixel_centres {

struct Point {
  double x, y;
};

bool MayCover(Point a, Point b, Point c, double margin);

// Which pixel centres count for MayCover (column and row of the centre (column + 0.5, row +
// 0.5)); those it refuses are taken as covered by nothing.
struct CentreFilter {
  bool (*counts)(const void* context, int column, int row);
  const void* context;
};
bool MayCover(Point a, Point b, Point c, double margin, const CentreFilter* filter);

// True when a, b, c turn counter-clockwise (window y upwards) by more than the margin can
// undo: a renderer culling counter-clockwise faces certainly culls the triangle.
bool ClearlyCounterClockwise(Point a, Point b, Point c, double margin);

// What the current GL state (a context current) means for leaving such triangles out.
// True when a filled triangle covering no pixel centre leaves no trace: filled faces in the
// render mode (selection and feedback take every triangle), no multisampling, and polygons
// either not smoothed or smoothed by a renderer that goes by pixel centres all the same.
bool OnlyCentresMakeFragments();
// The rasteriser's sub-pixel step in pixels (the standard asks for at least 4 bits).
double SubPixelStep();

// The clip matrix projection x modelView (column-major, as GL keeps them) and the same
// product of the elements' magnitudes, which bounds the rounding of a single-precision
// transform of a point by the two.
void ClipAndBound(const double projection[16], const double modelView[16], double clip[16],
                  double bound[16]);
// The margin in pixels for window points placed in doubles where the renderer transforms in
// single precision and snaps to its sub-pixel step: rounding bounds the magnitude of the
// clip coordinates' terms, leastW is the least w, farthest the largest |x| or |y| after the
// division by w, viewport the GL viewport.
double PlacementMargin(double step, const double rounding[4], double leastW, double farthest,
                       const double viewport[4]);

}  // namespace pixel_centres

namespace pixel_centres {

// The window points of one mesh (a sphere's vertices), placed as they are needed, and which
// triangles over them may cover a pixel centre. Where the placed points' box holds at most 64
// columns and rows of centres, each point keeps the columns and rows of them within the
// margin of it: a triangle whose corners together reach no column, or no row, covers none, and
// the others are looked at over their box's centres only (MayCover).
class MeshCover {
 public:
  // A mesh of count points, none placed yet.
  void Begin(std::size_t count);
  bool Placed(std::size_t i) const { return placed_[i] == round_; }
  void Place(std::size_t i, Point p) {
    placed_[i] = round_;
    points_[i] = p;
    left_ = p.x < left_ ? p.x : left_;
    right_ = p.x > right_ ? p.x : right_;
    bottom_ = p.y < bottom_ ? p.y : bottom_;
    top_ = p.y > top_ ? p.y : top_;
  }
  Point At(std::size_t i) const { return points_[i]; }
  // The placed points' box, in pixels.
  double Width() const { return right_ - left_; }
  double Height() const { return top_ - bottom_; }
  // Done placing, with the margin; false when the box holds no centre, so that no triangle
  // over the placed points covers one.
  bool Ready(double margin);
  // The quick test alone: the triangle over placed points a, b, c certainly covers no centre.
  bool Apart(std::size_t a, std::size_t b, std::size_t c) const {
    if (!gridded_) return false;
    const Reach &ra = reach_[a], &rb = reach_[b], &rc = reach_[c];
    return std::max({ra.lastColumn, rb.lastColumn, rc.lastColumn}) <
               std::min({ra.firstColumn, rb.firstColumn, rc.firstColumn}) ||
           std::max({ra.lastRow, rb.lastRow, rc.lastRow}) <
               std::min({ra.firstRow, rb.firstRow, rc.firstRow});
  }
  // The triangle over placed points a, b, c may cover a centre (one the filter counts).
  bool MayCoverTriangle(std::size_t a, std::size_t b, std::size_t c,
                        const CentreFilter* filter = nullptr) const {
    return !Apart(a, b, c) && MayCover(points_[a], points_[b], points_[c], margin_, filter);
  }
  // After Ready: only the centres the filter counts count from now on, each asked once here;
  // false when the box holds none of them, so that no triangle covers one.
  bool CountOnly(const CentreFilter& filter);
  // The triangle over placed points a, b, c may cover a centre that counts.
  bool MayCoverCounted(std::size_t a, std::size_t b, std::size_t c) const;

 private:
  static constexpr int kGridLines = 64;  // columns or rows of centres at most: a row's bits
  // The first and last column and row of the grid within the margin of a point.
  struct Reach {
    std::int8_t firstColumn, lastColumn, firstRow, lastRow;
  };
  std::vector<Point> points_;
  std::vector<std::uint32_t> placed_;  // the round in which each point was placed
  std::uint32_t round_ = 0;            // counts the meshes begun
  std::vector<Reach> reach_;
  double left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
  double margin_ = 0;
  // The grid of the box's centres (column gridColumn_ + k, row gridRow_ + j), when it has
  // at most kGridLines of each; bit k of counted_[j] for the centres that count.
  bool gridded_ = false;
  int gridColumn_ = 0, gridRow_ = 0, columns_ = 0, rows_ = 0;
  std::uint64_t counted_[kGridLines] = {};
  bool allCounted_ = true;
  // The filter of a box too large for the grid.
  const CentreFilter* filter_ = nullptr;
};

}  // namespace pixel_centres
