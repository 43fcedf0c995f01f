// Which triangles on the screen may cover a pixel centre (window points (i + 0.5, j + 0.5)),
// against centres placed by hand and against the direct test over random meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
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
      {"box over a centre, the centre beyond the long edge",
       {2.0, 3.0},
       {3.0, 3.0},
       {3.0, 3.8},
       false},
      {"centre on an edge", {2.5, 3.0}, {2.5, 4.0}, {3.2, 3.5}, true},
      {"centre outside by a tenth of the margin",
       {2.5 + margin / 10, 3.0},
       {2.5 + margin / 10, 4.0},
       {3.2, 3.5},
       true},
      {"centre outside by four margins",
       {2.5 + 4 * margin, 3.0},
       {2.5 + 4 * margin, 4.0},
       {3.2, 3.5},
       false},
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

// Points placed by hand: the quick test calls apart only the triangles whose box, grown by the
// margin, holds no centre, and a box between centres leaves every triangle out.
TEST(PixelCentresTest, AMeshCallsApartOnlyTrianglesWhoseBoxHoldsNoCentre) {
  const double margin = 1.0 / 64;
  pixel_centres::MeshCover cover;
  const auto ready = [&](const std::vector<Point>& points) {
    cover.Begin(points.size());
    for (size_t i = 0; i < points.size(); ++i) cover.Place(i, points[i]);
    return cover.Ready(margin);
  };
  EXPECT_FALSE(ready({{2.55, 3.55}, {3.45, 4.45}})) << "a box between centres";
  // Columns 2.5, 3.5; rows 3.5, 4.5.
  const std::vector<Point> points = {{2.0, 3.0}, {2.4, 3.0}, {2.0, 4.9}, {2.0, 3.6}, {3.9, 3.6},
                                     {3.0, 4.4}, {3.0, 3.0}, {2.0, 4.0}, {3.0, 3.8}};
  ASSERT_TRUE(ready(points));
  EXPECT_TRUE(cover.Apart(0, 1, 2)) << "left of both columns";
  EXPECT_TRUE(cover.Apart(3, 4, 5)) << "between the rows";
  EXPECT_FALSE(cover.Apart(0, 6, 7)) << "over the centre (2.5, 3.5)";
  EXPECT_TRUE(cover.MayCoverCounted(0, 6, 7));
  // Across a column and a row of centres but over none: apart is only a first test.
  EXPECT_FALSE(cover.Apart(0, 6, 8));
  EXPECT_FALSE(cover.MayCoverCounted(0, 6, 8));
}

// Random triangles over the points of boxes from a pixel to sixty across, with a random share
// of the centres counting: a triangle the direct test keeps (MayCover with the same filter) is
// never left out by the mesh's tests, and one called apart covers no centre.
TEST(PixelCentresTest, AMeshKeepsEveryTriangleTheDirectTestKeeps) {
  struct Case {
    double across, margin, share;  // box width in pixels, margin, share of centres counting
  };
  const Case cases[] = {{1.5, 1.0 / 256, 1},  {3.4, 1.0 / 256, 0.5}, {7.9, 1.0 / 64, 0.3},
                        {13, 1.0 / 256, 0.2}, {30, 0.02, 0.05},      {60, 1.0 / 256, 0.5},
                        {9, 0.6, 0.5}};
  std::uint32_t state = 7;
  const auto random = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1u << 24);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.across) + " px, margin " + std::to_string(c.margin));
    struct Counted {
      std::uint32_t seed;
      double share;
    } counted{state, c.share};
    const pixel_centres::CentreFilter filter{[](const void* context, int column, int row) {
                                               const auto* k = static_cast<const Counted*>(context);
                                               std::uint32_t h =
                                                   (std::uint32_t(column) * 73856093u) ^
                                                   (std::uint32_t(row) * 19349663u) ^ k->seed;
                                               h = (h ^ (h >> 13)) * 0x5bd1e995u;
                                               return (h >> 8) / double(1u << 24) < k->share;
                                             },
                                             &counted};
    for (int mesh = 0; mesh < 40; ++mesh) {
      const double left = 100 * random() - 50, bottom = 100 * random() - 50;
      std::vector<Point> points(30);
      for (Point& p : points) p = {left + c.across * random(), bottom + c.across * random()};
      pixel_centres::MeshCover cover;
      cover.Begin(points.size());
      for (size_t i = 0; i < points.size(); ++i) cover.Place(i, points[i]);
      const bool ready = cover.Ready(c.margin);
      const bool anyCounted = ready && cover.CountOnly(filter);
      for (size_t a = 0; a < points.size(); a += 3)
        for (size_t b = 1; b < points.size(); b += 4)
          for (size_t d = 2; d < points.size(); d += 5) {
            const bool direct = MayCover(points[a], points[b], points[d], c.margin, &filter);
            if (!direct) continue;
            ASSERT_TRUE(ready && anyCounted) << "a kept triangle in a box said to hold none";
            ASSERT_TRUE(cover.MayCoverCounted(a, b, d)) << a << " " << b << " " << d;
            ASSERT_FALSE(cover.Apart(a, b, d)) << a << " " << b << " " << d;
          }
    }
  }
}

}  // namespace
