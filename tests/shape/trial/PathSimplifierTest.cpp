// Simplified paths against their samples, by distances measured here: every sample and every
// line of the path within the tolerance of what is kept and back, the kept vertices samples
// of one strip in their order (no gap bridged), and a loop traced again and again kept about
// once.
#include "shape/trial/PathSimplifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace path_simplifier_test {
namespace {

using Point = std::array<double, 3>;

// Strips of samples: position(i) for i in [0, count), a gap wherever missing(i).
PathStrips MakePath(int count, const std::function<Point(int)>& position,
                    const std::function<bool(int)>& missing = [](int) { return false; }) {
  PathStrips path;
  bool open = false;
  for (int i = 0; i < count; ++i) {
    if (missing(i)) {
      open = false;
      continue;
    }
    const Point p = position(i);
    for (double c : p) path.vertices.push_back(float(c));
    if (!open) path.strips.push_back(0);
    open = true;
    ++path.strips.back();
  }
  return path;
}

Point Vertex(const PathStrips& path, size_t i) {
  return {path.vertices[3 * i], path.vertices[3 * i + 1], path.vertices[3 * i + 2]};
}

double DistanceToSegment(const Point& p, const Point& a, const Point& b) {
  double ab = 0, ap = 0;
  for (int k = 0; k < 3; ++k) {
    ab += (b[k] - a[k]) * (b[k] - a[k]);
    ap += (p[k] - a[k]) * (b[k] - a[k]);
  }
  const double t = ab > 0 ? std::clamp(ap / ab, 0.0, 1.0) : 0;
  double d = 0;
  for (int k = 0; k < 3; ++k) {
    const double e = p[k] - a[k] - t * (b[k] - a[k]);
    d += e * e;
  }
  return std::sqrt(d);
}

// The lines of a path, as pairs of vertices.
std::vector<std::pair<Point, Point>> LinesOf(const PathStrips& path) {
  std::vector<std::pair<Point, Point>> lines;
  size_t start = 0;
  for (int count : path.strips) {
    for (size_t i = start; i + 1 < start + size_t(count); ++i)
      lines.push_back({Vertex(path, i), Vertex(path, i + 1)});
    start += size_t(count);
  }
  return lines;
}

// The largest distance from the points of from's lines (ends and points between) to the
// lines of to.
double FarthestFrom(const PathStrips& from, const PathStrips& to) {
  const auto target = LinesOf(to);
  double farthest = 0;
  for (const auto& [a, b] : LinesOf(from))
    for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const Point p = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                       a[2] + t * (b[2] - a[2])};
      double nearest = 1e300;
      for (const auto& [q0, q1] : target) nearest = std::min(nearest, DistanceToSegment(p, q0, q1));
      farthest = std::max(farthest, nearest);
    }
  return farthest;
}

// Whether each strip of kept is samples of one strip of path, in their order.
bool SamplesOfOneStripInOrder(const PathStrips& kept, const PathStrips& path) {
  std::vector<int> stripOf;
  for (size_t s = 0; s < path.strips.size(); ++s) stripOf.insert(stripOf.end(), size_t(path.strips[s]), int(s));
  size_t start = 0, from = 0;
  for (int count : kept.strips) {
    int strip = -1;
    for (size_t i = start; i < start + size_t(count); ++i) {
      const Point v = Vertex(kept, i);
      while (from < stripOf.size() && Vertex(path, from) != v) ++from;
      if (from == stripOf.size()) return false;
      if (strip >= 0 && stripOf[from] != strip) return false;
      strip = stripOf[from];
      ++from;
    }
    start += size_t(count);
  }
  return true;
}

Point Loop(int i) {
  const double t = 0.01 * i;
  return {std::sin(t), std::cos(t), 0.1 * std::sin(3 * t)};
}

unsigned Hash(int i, int k) { return unsigned(i) * 2654435761u + unsigned(k) * 40503u; }

TEST(PathSimplifier, KeptLinesStayWithinTheToleranceOfTheSamples) {
  struct Case {
    const char* name;
    PathStrips path;
    double tolerance;  // metres
  };
  const auto jitter = [](int i) {
    Point p;
    for (int k = 0; k < 3; ++k) p[size_t(k)] = 0.0001 * i + 0.005 * (double(Hash(i, k) % 1000) / 1000 - 0.5);
    return p;
  };
  const Case cases[] = {
      {"a loop traced 5 times, gaps in it",
       MakePath(3000, Loop, [](int i) { return i % 1100 < 40; }), 0.002},
      {"a noisy marker walking", MakePath(1200, jitter), 0.001},
      {"a straight line past a run's end",
       MakePath(1500, [](int i) { return Point{0.001 * i, 0.5, 0}; }), 0.0005},
      {"standing still", MakePath(1000, [](int) { return Point{0.3, 0.2, 0.1}; }), 0.001},
      {"a zigzag within the tolerance",
       MakePath(1200, [](int i) { return Point{0.002 * i, i % 2 ? 0.0003 : 0.0, 0}; }), 0.001},
      {"lone samples between gaps", MakePath(400, Loop, [](int i) { return i % 3 != 0; }), 0.002},
      {"a loop with a sample a million kilometres off",
       MakePath(1300, [](int i) { return i == 700 ? Point{1e9, 0, 0} : Loop(i); }), 0.002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathStrips kept = SimplifyPath(c.path, c.tolerance);
    // Float vertices: distances are good to about 1e-7 m.
    EXPECT_LE(FarthestFrom(c.path, kept), c.tolerance + 1e-6);
    EXPECT_LE(FarthestFrom(kept, c.path), c.tolerance + 1e-6);
    EXPECT_TRUE(SamplesOfOneStripInOrder(kept, c.path));
    for (int count : kept.strips) EXPECT_GE(count, 2);
    EXPECT_LE(kept.vertices.size(), c.path.vertices.size());
  }
}

TEST(PathSimplifier, ALoopTracedAgainIsKeptAboutOnce) {
  const PathStrips once = SimplifyPath(MakePath(629, Loop), 0.002);
  const PathStrips twenty = SimplifyPath(MakePath(20 * 629, Loop), 0.002);
  EXPECT_LT(once.vertices.size(), 629u * 3 / 4);
  EXPECT_LE(twenty.vertices.size(), once.vertices.size() * 3 / 2);
  // Without a tolerance the path stays as it is.
  const PathStrips path = MakePath(300, Loop, [](int i) { return i == 100; });
  const PathStrips same = SimplifyPath(path, 0);
  EXPECT_EQ(same.vertices, path.vertices);
  EXPECT_EQ(same.strips, path.strips);
}

}  // namespace
}  // namespace path_simplifier_test
