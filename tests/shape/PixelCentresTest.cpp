// Which triangles on the screen may cover a pixel centre (window points (i + 0.5, j + 0.5)),
// against centres placed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "shape/PixelCentres.h"

namespace {

using pixel_centres::MayCover;
using pixel_centres::Point;

TEST(PixelCentresTest, TrianglesCoverTheCentresInsideThemOrWithinTheMargin) {
  struct Case {
    const char* what;
    Point a, b, c;
    bool covers;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double margin = 1.0 / 64;
  const Case cases[] = {
      {"around the centre (2.5, 3.5)", {2.2, 3.2}, {2.9, 3.3}, {2.5, 3.9}, true},
      {"clockwise around it", {2.2, 3.2}, {2.5, 3.9}, {2.9, 3.3}, true},
      {"between four centres", {2.6, 3.6}, {3.4, 3.6}, {3.0, 4.4}, false},
      {"box over a centre, triangle beside it", {2.0, 3.0}, {3.0, 3.0}, {2.0, 4.0}, true},
      {"centre on the long edge", {2.1, 3.1}, {2.9, 3.1}, {2.1, 3.9}, true},
      {"box over a centre, the centre beyond the long edge", {2.0, 3.0}, {3.0, 3.0}, {3.0, 3.8},
       false},
      {"centre on an edge", {2.5, 3.0}, {2.5, 4.0}, {3.2, 3.5}, true},
      {"centre outside by a tenth of the margin", {2.5 + margin / 10, 3.0},
       {2.5 + margin / 10, 4.0}, {3.2, 3.5}, true},
      {"centre outside by four margins", {2.5 + 4 * margin, 3.0}, {2.5 + 4 * margin, 4.0},
       {3.2, 3.5}, false},
      {"flat, through a centre", {2.0, 3.0}, {2.5, 3.5}, {3.0, 4.0}, true},
      {"flat, beside the centres", {2.0, 3.2}, {2.5, 3.7}, {3.0, 4.2}, false},
      {"a point on a centre", {2.5, 3.5}, {2.5, 3.5}, {2.5, 3.5}, true},
      {"negative window coordinates", {-2.8, -3.8}, {-2.2, -3.7}, {-2.5, -3.1}, true},
      {"not placed", {nan, 3.0}, {2.6, 3.6}, {2.0, 4.0}, true},
      {"infinitely far", {-HUGE_VAL, 3.0}, {2.6, 3.6}, {2.0, 4.0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(MayCover(c.a, c.b, c.c, margin), c.covers) << c.what;
}

TEST(PixelCentresTest, OnlyClearlyCounterClockwiseTurnsCount) {
  const double margin = 1.0 / 64;
  EXPECT_TRUE(pixel_centres::ClearlyCounterClockwise({0, 0}, {1, 0}, {0, 1}, margin));
  EXPECT_FALSE(pixel_centres::ClearlyCounterClockwise({0, 0}, {0, 1}, {1, 0}, margin));
  // Turned by so little that moving a corner by the margin turns it back.
  EXPECT_FALSE(pixel_centres::ClearlyCounterClockwise({0, 0}, {1, 0}, {0.5, 0.01}, margin));
}

// The quick test over a few points: a triangle it calls apart covers no centre.
TEST(PixelCentresTest, NearCentresCallApartOnlyTrianglesOnOneSideOfEveryLine) {
  const double margin = 1.0 / 64;
  pixel_centres::NearCentres near;
  EXPECT_FALSE(near.Reset(2.55, 3.45, 3.55, 4.45, margin)) << "a box between centres";
  ASSERT_TRUE(near.Reset(2.0, 3.9, 3.0, 4.9, margin));  // columns 2.5, 3.5; rows 3.5, 4.5
  auto apart = [&](Point a, Point b, Point c) {
    return near.Apart(near.Mask(a), near.Mask(b), near.Mask(c));
  };
  EXPECT_TRUE(apart({2.0, 3.0}, {2.4, 3.0}, {2.0, 4.9})) << "left of both columns";
  EXPECT_TRUE(apart({2.0, 3.6}, {3.9, 3.6}, {3.0, 4.4})) << "between the rows";
  EXPECT_FALSE(apart({2.0, 3.0}, {3.0, 3.0}, {2.0, 4.0})) << "over the centre (2.5, 3.5)";
  // Across a column and a row of centres but over none: apart is only a first test.
  EXPECT_FALSE(apart({2.0, 3.0}, {3.0, 3.0}, {3.0, 3.8}));
  EXPECT_FALSE(MayCover({2.0, 3.0}, {3.0, 3.0}, {3.0, 3.8}, margin));
  // The centres in a triangle's box, bit 8 j + k for column k and row j of the box's grid.
  auto inBox = [&](Point a, Point b, Point c) {
    return near.InBox(near.Mask(a), near.Mask(b), near.Mask(c));
  };
  EXPECT_EQ(near.Grid(), 0x303u);
  EXPECT_EQ(inBox({2.0, 3.0}, {2.4, 3.0}, {2.0, 4.9}), 0u) << "left of both columns";
  EXPECT_EQ(inBox({2.0, 3.0}, {3.0, 3.0}, {2.0, 4.0}), 0x1u) << "over (2.5, 3.5) alone";
  EXPECT_EQ(inBox({3.0, 3.0}, {3.9, 4.9}, {3.2, 4.9}), 0x202u) << "over the column 3.5";
  EXPECT_EQ(inBox({2.0, 3.0}, {3.9, 3.0}, {3.0, 4.9}), 0x303u) << "over every centre";
}

// A point's mask says, for each column and row of the grid, whether the point lies before or
// after it by more than the margin: checked line by line against that definition, over points
// across the whole box, on the lines and exactly a margin off them.
TEST(PixelCentresTest, MasksTellTheSideOfEveryLine) {
  const double margin = 0.0625 + 1e-3;
  pixel_centres::NearCentres near;
  ASSERT_TRUE(near.Reset(10.2, 16.9, -3.7, 2.1, margin));
  ASSERT_TRUE(near.Usable());
  const auto expected = [&](Point p) {
    std::uint32_t mask = 0;
    for (int k = 0; k < near.Columns(); ++k) {
      const double centre = near.FirstColumn() + k;
      mask |= std::uint32_t(p.x < centre - margin) << (2 * k);
      mask |= std::uint32_t(p.x > centre + margin) << (2 * k + 1);
    }
    for (int k = 0; k < near.Rows(); ++k) {
      const double centre = near.FirstRow() + k;
      mask |= std::uint32_t(p.y < centre - margin) << (16 + 2 * k);
      mask |= std::uint32_t(p.y > centre + margin) << (16 + 2 * k + 1);
    }
    return mask;
  };
  std::vector<double> xs, ys;
  for (double x = 10.2 - margin; x <= 16.9 + margin; x += 1.0 / 64) xs.push_back(x);
  for (double y = -3.7 - margin; y <= 2.1 + margin; y += 1.0 / 64) ys.push_back(y);
  for (int k = 0; k < near.Columns(); ++k) {
    const double centre = near.FirstColumn() + k;
    xs.insert(xs.end(), {centre, centre - margin, centre + margin, std::nextafter(centre - margin, 0.0),
                         std::nextafter(centre + margin, 100.0)});
  }
  for (int k = 0; k < near.Rows(); ++k) {
    const double centre = near.FirstRow() + k;
    ys.insert(ys.end(), {centre, centre - margin, centre + margin,
                         std::nextafter(centre - margin, -100.0), std::nextafter(centre + margin, 100.0)});
  }
  for (double x : xs)
    for (double y : ys) ASSERT_EQ(near.Mask({x, y}), expected({x, y})) << x << ", " << y;
}

}  // namespace
