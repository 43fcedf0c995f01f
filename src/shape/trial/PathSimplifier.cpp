#include "shape/trial/PathSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

using Point = std::array<double, 3>;

// Samples simplified at a time: each run's ends are kept, which costs a vertex per run and
// bounds the Douglas-Peucker rule's worst case (quadratic in the run) on any data.
constexpr int kRunLength = 1024;
// Lines kept before that a line is compared with at one place, newest first: a path that
// keeps passing one spot (a marker standing still) leaves its later lines in.
constexpr int kCandidates = 48;
// Steps of the walk along a line from one covering line to the next.
constexpr int kCoverSteps = 48;
// Cells a kept line may be filed under; a longer one (a sample far off) covers no other.
constexpr double kMostPieces = 4096;

Point At(const std::vector<float>& v, int i) {
  return {v[3 * size_t(i)], v[3 * size_t(i) + 1], v[3 * size_t(i) + 2]};
}

Point Minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double SquaredDistanceToSegment(const Point& p, const Point& a, const Point& b) {
  const Point e = Minus(b, a), w = Minus(p, a);
  const double ee = Dot(e, e);
  double s = ee > 0 ? Dot(w, e) / ee : 0;
  s = std::clamp(s, 0.0, 1.0);
  const Point q = {w[0] - s * e[0], w[1] - s * e[1], w[2] - s * e[2]};
  return Dot(q, q);
}

// Douglas-Peucker on vertices first..last of the strip that starts at vertex base: marks in
// keep (by vertex of the strip) those needed so that every vertex between two kept ones lies
// within tolerance of the line joining them.
void MarkNeeded(const std::vector<float>& v, int base, int first, int last, double tolerance,
                std::vector<char>& keep) {
  const double limit = tolerance * tolerance;
  std::vector<std::pair<int, int>> pending{{first, last}};
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    if (b - a < 2) continue;
    const Point pa = At(v, a), e = Minus(At(v, b), pa);
    const double ee = Dot(e, e);
    double farthest = -1;
    int index = a;
    for (int i = a + 1; i < b; ++i) {
      const float* p = &v[3 * size_t(i)];
      const Point w = {p[0] - pa[0], p[1] - pa[1], p[2] - pa[2]};
      const double s = ee > 0 ? std::clamp(Dot(w, e) / ee, 0.0, 1.0) : 0;
      const Point q = {w[0] - s * e[0], w[1] - s * e[1], w[2] - s * e[2]};
      const double d = Dot(q, q);
      if (d > farthest) {
        farthest = d;
        index = i;
      }
    }
    if (farthest <= limit) continue;
    keep[size_t(index - base)] = 1;
    pending.push_back({a, index});
    pending.push_back({index, b});
  }
}

PathStrips KeepNeeded(const PathStrips& path, double tolerance) {
  PathStrips out;
  out.vertices.reserve(path.vertices.size() / 4);
  std::vector<char> keep;
  int start = 0;
  for (const int count : path.strips) {
    if (count >= 2) {
      keep.assign(size_t(count), 0);
      for (int i = 0; i < count; i += kRunLength) keep[size_t(i)] = 1;
      keep.back() = 1;
      for (int i = 0; i + 1 < count; i += kRunLength)
        MarkNeeded(path.vertices, start, start + i, start + std::min(i + kRunLength, count - 1),
                   tolerance, keep);
      int kept = 0;
      for (int i = 0; i < count; ++i) {
        if (!keep[size_t(i)]) continue;
        const size_t k = 3 * size_t(start + i);
        out.vertices.insert(out.vertices.end(), path.vertices.begin() + std::ptrdiff_t(k),
                            path.vertices.begin() + std::ptrdiff_t(k + 3));
        ++kept;
      }
      out.strips.push_back(kept);
    }
    start += count;
  }
  return out;
}

// The largest t in [t0, 1] at which a + t d lies within radius of the segment [q0, q1],
// given that a + t0 d does. The squared distance is convex in t and quadratic between the
// parameters where the nearest point of the segment leaves its ends.
double LeaveCapsule(const Point& a, const Point& d, double t0, const Point& q0, const Point& q1,
                    double radius) {
  const double limit = radius * radius;
  const Point e = Minus(q1, q0), w = Minus(a, q0);
  const double ee = Dot(e, e), we = Dot(w, e), de = Dot(d, e);
  const auto distance = [&](double t) {
    const Point p = {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]};
    return SquaredDistanceToSegment(p, q0, q1);
  };
  if (distance(1) <= limit) return 1;
  // Where the nearest point is an end (s clamped to 0 or 1) and where it runs along the line.
  std::array<double, 4> breaks{t0};
  size_t count = 1;
  if (ee > 0 && de != 0)
    for (const double s : {0.0, 1.0}) {
      const double t = (s * ee - we) / de;
      if (t > t0 && t < 1) breaks[count++] = t;
    }
  std::sort(breaks.begin() + 1, breaks.begin() + std::ptrdiff_t(count));
  breaks[count++] = 1;
  for (size_t i = 0; i + 1 < count; ++i) {
    const double lo = breaks[i], hi = breaks[i + 1];
    if (distance(hi) <= limit) continue;
    // The crossing is in [lo, hi]: the squared distance there is |u + t v|^2.
    const double mid = (lo + hi) / 2;
    const double s = ee > 0 ? std::clamp((we + mid * de) / ee, 0.0, 1.0) : 0;
    Point u, v;
    if (s > 0 && s < 1) {  // along the line: the parts across it
      for (int k = 0; k < 3; ++k) {
        u[k] = w[k] - we / ee * e[k];
        v[k] = d[k] - de / ee * e[k];
      }
    } else {
      const Point end = s > 0 ? q1 : q0;
      u = Minus(a, end);
      v = d;
    }
    const double vv = Dot(v, v), uv = Dot(u, v), uu = Dot(u, u);
    if (!(vv > 0)) return lo;
    const double root = uv * uv - vv * (uu - limit);
    const double t = root >= 0 ? (-uv + std::sqrt(root)) / vv : lo;
    return std::clamp(t, lo, hi);
  }
  return 1;
}

// The lines kept so far, found by the cells of a grid they pass near.
class KeptLines {
 public:
  KeptLines(double cell, double reach) : cell_(cell), reach_(reach) {}

  void Add(const Point& a, const Point& b) {
    const int index = int(lines_.size());
    lines_.push_back({a, b});
    // In pieces no longer than a cell, so that each piece's box spans few cells.
    const Point d = Minus(b, a);
    const double length = std::ceil(std::sqrt(Dot(d, d)) / cell_);
    if (!(length <= kMostPieces)) return;
    const int pieces = std::max(1, int(length));
    for (int p = 0; p < pieces; ++p) {
      Point lo, hi;
      for (int k = 0; k < 3; ++k) {
        const double x0 = a[k] + d[k] * p / pieces, x1 = a[k] + d[k] * (p + 1) / pieces;
        lo[k] = std::min(x0, x1) - reach_;
        hi[k] = std::max(x0, x1) + reach_;
      }
      const auto [i0, j0, k0] = CellOf(lo);
      const auto [i1, j1, k1] = CellOf(hi);
      for (int64_t i = i0; i <= i1; ++i)
        for (int64_t j = j0; j <= j1; ++j)
          for (int64_t k = k0; k <= k1; ++k) {
            std::vector<int>& list = cells_[Key(i, j, k)];
            if (list.empty() || list.back() != index) list.push_back(index);
          }
    }
  }

  // Whether every point of the line from a to b lies within reach of the lines kept.
  bool Covers(const Point& a, const Point& b) const {
    const Point d = Minus(b, a);
    double t = 0;
    for (int step = 0; step < kCoverSteps; ++step) {
      const Point p = {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]};
      const auto [i, j, k] = CellOf(p);
      const auto found = cells_.find(Key(i, j, k));
      if (found == cells_.end()) return false;
      const std::vector<int>& list = found->second;
      double reached = t;
      const size_t n = std::min(list.size(), size_t(kCandidates));
      for (size_t c = 0; c < n; ++c) {
        const auto& [q0, q1] = lines_[size_t(list[list.size() - 1 - c])];
        if (SquaredDistanceToSegment(p, q0, q1) > reach_ * reach_) continue;
        reached = std::max(reached, LeaveCapsule(a, d, t, q0, q1, reach_));
      }
      if (reached >= 1) return true;
      if (!(reached > t)) return false;
      t = reached;
    }
    return false;
  }

 private:
  std::array<int64_t, 3> CellOf(const Point& p) const {
    std::array<int64_t, 3> cell;
    for (size_t k = 0; k < 3; ++k) {
      const double c = std::floor(p[k] / cell_);
      cell[k] = std::isfinite(c) ? int64_t(std::clamp(c, -1e15, 1e15)) : 0;
    }
    return cell;
  }
  // Cells far apart may share a key: that only adds lines to compare, whose distances are
  // measured.
  static uint64_t Key(int64_t i, int64_t j, int64_t k) {
    const auto bits = [](int64_t x) { return uint64_t(x) & 0x1FFFFF; };
    return bits(i) | bits(j) << 21 | bits(k) << 42;
  }

  double cell_, reach_;
  std::vector<std::pair<Point, Point>> lines_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};

PathStrips LeaveOutRetraced(const PathStrips& path, double reach) {
  // Cells about as long as most lines, so that a line spans few cells and a cell holds few.
  std::vector<double> lengths;
  int start = 0;
  for (const int count : path.strips) {
    for (int i = start; i + 1 < start + count; ++i) {
      const Point d = Minus(At(path.vertices, i + 1), At(path.vertices, i));
      lengths.push_back(std::sqrt(Dot(d, d)));
    }
    start += count;
  }
  if (lengths.empty()) return path;
  const auto middle = lengths.begin() + std::ptrdiff_t(lengths.size() / 2);
  std::nth_element(lengths.begin(), middle, lengths.end());
  const double cell = *middle > 4 * reach ? *middle : 4 * reach;  // a NaN length: 4 reach
  KeptLines kept(cell, reach);
  PathStrips out;
  out.vertices.reserve(path.vertices.size());
  start = 0;
  for (const int count : path.strips) {
    bool open = false;
    for (int i = start; i + 1 < start + count; ++i) {
      const Point a = At(path.vertices, i), b = At(path.vertices, i + 1);
      if (kept.Covers(a, b)) {
        open = false;
        continue;
      }
      kept.Add(a, b);
      const size_t k = 3 * size_t(i);
      if (!open) {
        out.vertices.insert(out.vertices.end(), path.vertices.begin() + std::ptrdiff_t(k),
                            path.vertices.begin() + std::ptrdiff_t(k + 3));
        out.strips.push_back(1);
      }
      open = true;
      out.vertices.insert(out.vertices.end(), path.vertices.begin() + std::ptrdiff_t(k + 3),
                          path.vertices.begin() + std::ptrdiff_t(k + 6));
      ++out.strips.back();
    }
    start += count;
  }
  return out;
}

}  // namespace

PathStrips SimplifyPath(const PathStrips& path, double tolerance) {
  if (!(tolerance > 0)) return path;
  return LeaveOutRetraced(KeepNeeded(path, tolerance / 2), tolerance / 2);
}
