// Whether a triangle in window coordinates can cover the centre of any pixel. A filled
// triangle, drawn without multisampling or polygon smoothing, makes fragments only at the
// pixel centres it covers (window points (i + 0.5, j + 0.5)): one that covers none leaves no
// trace in the colour, depth or stencil buffers. The rasteriser places the vertices a little
// differently from a computation in doubles (single-precision transforms, snapping to a
// sub-pixel grid) and breaks ties on edges by its own rule, so the test is loose by a margin:
// it answers false only when every pixel centre lies farther than margin pixels outside the
// triangle.
#pragma once

#include <array>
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

// A quick first test for the many triangles over a few points close together (a small
// sphere's vertices on the screen): the pixel centres in the points' box, at most eight
// columns and eight rows of them, and for each point on which side of each column and row it
// lies by more than the margin. Three points all on one side of every column, or of every row,
// make a triangle that covers no centre.
class NearCentres {
 public:
  // The box holds the points (the margin is added here); false when it holds no centre.
  bool Reset(double left, double right, double bottom, double top, double margin);
  std::uint32_t Mask(Point p) const;
  // True when the triangle over points of those masks certainly covers no centre.
  bool Apart(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    const std::uint32_t all = a & b & c;
    // Lines with every point on one side.
    const std::uint32_t blocked = (all | all >> 1) & 0x55555555u;
    return usable_ &&
           ((blocked & columnLines_) == columnLines_ || (blocked & rowLines_) == rowLines_);
  }
  // Whether the box holds no more than eight columns and eight rows of centres, and of them,
  // which lie in the box of the points of those masks (grown by the margin): bit 8 j + k for
  // the centre (FirstColumn() + k, FirstRow() + j).
  bool Usable() const { return usable_; }
  double FirstColumn() const { return firstColumn_; }
  double FirstRow() const { return firstRow_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  std::uint64_t InBox(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    const std::uint32_t all = a & b & c;
    const std::uint32_t open = ~(all | all >> 1) & (columnLines_ | rowLines_);
    return std::uint64_t(Gather(open & 0xffffu)) * kRowSpread[Gather(open >> 16)];
  }
  // The bits of every centre of the grid.
  std::uint64_t Grid() const { return grid_; }

 private:
  static constexpr int kLines = 8;         // two bits a line, columns then rows: 32 bits
  // Each column's, then each row's, centre less and plus the margin.
  double below_[2 * kLines] = {}, above_[2 * kLines] = {};
  // The low bits of eight two-bit pairs side by side in a byte.
  static std::uint32_t Gather(std::uint32_t pairs) {
    pairs &= 0x5555u;
    pairs = (pairs | pairs >> 1) & 0x3333u;
    pairs = (pairs | pairs >> 2) & 0x0f0fu;
    return (pairs | pairs >> 4) & 0x00ffu;
  }
  // For the rows of a byte, the low bit of each row's byte of eight columns.
  static constexpr std::array<std::uint64_t, 256> kRowSpread = [] {
    std::array<std::uint64_t, 256> spread{};
    for (int rows = 0; rows < 256; ++rows)
      for (int j = 0; j < kLines; ++j)
        if (rows >> j & 1) spread[std::size_t(rows)] |= std::uint64_t(1) << (8 * j);
    return spread;
  }();
  std::uint64_t grid_ = 0;
  double firstColumn_ = 0, firstRow_ = 0;  // centre x and y of the first column and row
  int columns_ = 0, rows_ = 0;
  double margin_ = 0;
  std::uint32_t columnLines_ = 0, rowLines_ = 0;  // the low bit of each line's pair
  bool usable_ = false;
};

// The window points of one mesh (a sphere's vertices), placed as they are needed, and which
// triangles over them may cover a pixel centre: NearCentres first, over the placed points'
// box, then MayCover.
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
    return near_.Apart(masks_[a], masks_[b], masks_[c]);
  }
  // The triangle over placed points a, b, c may cover a centre (one the filter counts).
  bool MayCoverTriangle(std::size_t a, std::size_t b, std::size_t c,
                        const CentreFilter* filter = nullptr) const {
    return !Apart(a, b, c) && MayCover(points_[a], points_[b], points_[c], margin_, filter);
  }
  // After Ready: only the centres the filter counts count from now on, each asked once here;
  // false when the grid of the quick test holds none of them, so that no triangle covers one.
  bool CountOnly(const CentreFilter& filter);
  // The triangle over placed points a, b, c may cover a centre that counts.
  bool MayCoverCounted(std::size_t a, std::size_t b, std::size_t c) const;

 private:
  std::vector<Point> points_;
  std::vector<std::uint32_t> placed_;  // the round in which each point was placed
  std::uint32_t round_ = 0;            // counts the meshes begun
  std::vector<std::uint32_t> masks_;
  double left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
  double margin_ = 0;
  NearCentres near_;
  // Of the quick test's grid, the centres that count (CountOnly), and the filter if they
  // cannot be held there.
  std::uint64_t counted_ = ~std::uint64_t(0);
  const CentreFilter* filter_ = nullptr;
  int firstColumn_ = 0, firstRow_ = 0;  // of the grid
};

}  // namespace pixel_centres
