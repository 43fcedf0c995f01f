// Which triangles on the screen may cover a pixel centre (window points (i + 0.5, j + 0.5)),
// against centres placed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

}  // namespace
