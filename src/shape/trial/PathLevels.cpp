#include "shape/trial/PathLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "shape/ClipMatrix.h"

namespace {

// Levels above this have tolerances of a kilometre and more: a path seen from that far.
constexpr int kCoarsestLevel = 30;

using Row = std::array<double, 4>;

double Apply(const Row& row, const double p[3]) {
  return row[0] * p[0] + row[1] * p[1] + row[2] * p[2] + row[3];
}

double Length3(const Row& row) {
  return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
}

}  // namespace

void DrawPathStrips(const PathStrips& path) {
  if (path.vertices.empty()) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, path.vertices.data());
  // A run of two-vertex strips (a force path's vectors) is the same lines drawn in one call:
  // GL_LINES starts each line as a strip starts, its stipple included.
  GLint start = 0;
  for (size_t s = 0; s < path.strips.size();) {
    size_t end = s;
    while (end < path.strips.size() && path.strips[end] == 2) ++end;
    if (end > s) {
      glDrawArrays(GL_LINES, start, GLsizei(2 * (end - s)));
      start += GLint(2 * (end - s));
      s = end;
      continue;
    }
    glDrawArrays(GL_LINE_STRIP, start, path.strips[s]);
    start += path.strips[s++];
  }
  glPopClientAttrib();
}

bool DrawnAsPixelsNow() {
  GLint mode = GL_RENDER, list = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  glGetIntegerv(GL_LIST_INDEX, &list);
  return mode == GL_RENDER && list == 0 && !glIsEnabled(GL_BLEND) &&
         !glIsEnabled(GL_COLOR_LOGIC_OP) && !glIsEnabled(GL_LINE_STIPPLE);
}

double PixelSizeAt(const float box[6]) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The rows of projection x modelview (column-major matrices).
  const TMatrix4 clip = CurrentClipMatrix();
  Row rows[4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) rows[i][size_t(j)] = clip.m[4 * j + i];
  // A window coordinate is half the viewport times (row . p) / w with w = row 3 . p; moving p
  // by v changes it by at most half the viewport times (|row| + |ndc| |row 3|) |v| / w, and a
  // visible point has |ndc| <= 1.
  const double reach = std::max(viewport[2] / 2.0 * (Length3(rows[0]) + Length3(rows[3])),
                                viewport[3] / 2.0 * (Length3(rows[1]) + Length3(rows[3])));
  // The least w of the box's part before the near plane (z + w >= 0 in clip space): at a
  // corner there, or where an edge crosses that plane.
  Row near;
  for (size_t j = 0; j < 4; ++j) near[j] = rows[2][j] + rows[3][j];
  double corners[8][3];
  for (int c = 0; c < 8; ++c)
    for (int k = 0; k < 3; ++k) corners[c][k] = box[2 * k + ((c >> k) & 1)];
  double least = std::numeric_limits<double>::infinity();
  for (int c = 0; c < 8; ++c) {
    const double h = Apply(near, corners[c]);
    if (h >= 0) least = std::min(least, Apply(rows[3], corners[c]));
    for (int k = 0; k < 3; ++k) {
      const int other = c | (1 << k);
      if (other == c) continue;
      const double h1 = Apply(near, corners[other]);
      if ((h < 0) == (h1 < 0)) continue;
      const double t = h / (h - h1);
      double p[3];
      for (int i = 0; i < 3; ++i) p[i] = corners[c][i] + t * (corners[other][i] - corners[c][i]);
      least = std::min(least, Apply(rows[3], p));
    }
  }
  if (least == std::numeric_limits<double>::infinity()) return least;
  if (!(least > 0) || !(reach > 0)) return 0;
  return least / reach;
}

void PathLevels::Forget() {
  levels_.clear();
  known_ = false;
}

void PathLevels::Draw(const Reader& read, PathStrips& scratch) {
  DrawPathStrips(Choose(read, scratch));
}

const PathStrips& PathLevels::Choose(const Reader& read, PathStrips& scratch) {
  static const PathStrips kNothing;
  const bool fresh = !known_;
  if (fresh) {
    read(scratch);
    known_ = true;
    vertices_ = scratch.vertices.size() / 3;
    for (int k = 0; k < 3 && vertices_ > 0; ++k) {
      box_[2 * k] = box_[2 * k + 1] = scratch.vertices[size_t(k)];
      for (size_t i = size_t(k); i < scratch.vertices.size(); i += 3) {
        box_[2 * k] = std::min(box_[2 * k], scratch.vertices[i]);
        box_[2 * k + 1] = std::max(box_[2 * k + 1], scratch.vertices[i]);
      }
    }
  }
  if (vertices_ == 0) return kNothing;
  const double allowed = kPixelFraction * PixelSizeAt(box_);
  const double level = std::floor(std::log2(allowed / kFinestTolerance));
  if (vertices_ < kSimplifyFrom || !(level >= 0)) {
    if (!fresh) read(scratch);
    return scratch;
  }
  const int chosen = int(std::min(level, double(kCoarsestLevel)));
  auto found = levels_.find(chosen);
  if (found == levels_.end()) {
    if (!fresh) read(scratch);
    found = levels_.emplace(chosen, SimplifyPath(scratch, std::ldexp(kFinestTolerance, chosen)))
                .first;
  }
  return found->second;
}
