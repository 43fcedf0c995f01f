/*
 * Keeps one run of covered rows per column and tests pieces of polylines against those runs.
 * AddStrokes feeds the vertical segments of a curve to Cover, which merges them in; HiddenPieces
 * cuts a curve into pieces and asks Hides about each. The answers hold only while the strokes
 * added belong to curves painted later, so a caller goes from the last curve to the first and asks
 * about a curve before adding its own strokes.
 */
#include "plot/PlotOverdraw.h"

#include <algorithm>
#include <climits>

namespace {

// Columns and rows beside a point that a pen of this width reaches (see the header).
int Margin(int penWidth) {
  return penWidth == 2 ? 1 : 0;
}

}  // namespace

PlotOverdraw::PlotOverdraw(int xMin, int xMax) : m_first(xMin) {
  const size_t columns = xMax >= xMin ? static_cast<size_t>(xMax - xMin) + 1 : 0;
  m_top.assign(columns, INT_MAX);
  m_bottom.assign(columns, INT_MIN);
}

void PlotOverdraw::Cover(int column, int top, int bottom) {
  if (column < m_first || column - m_first >= static_cast<int>(m_top.size())) return;
  const size_t i = static_cast<size_t>(column - m_first);
  int& t = m_top[i];
  int& b = m_bottom[i];
  // Overlapping or touching runs join: 5..9 and 10..12 become 5..12. After 5..9, a stroke 12..20
  // leaves rows 10 and 11 open, so the longer run replaces the other.
  if (t > b || (top <= b + 1 && bottom >= t - 1)) {
    t = std::min(t, top);
    b = std::max(b, bottom);
  } else if (bottom - top > b - t) {
    t = top;
    b = bottom;
  }
}

void PlotOverdraw::AddStrokes(const std::vector<wxPoint>& points, size_t count, int penWidth) {
  if (penWidth != 1 && penWidth != 2) return;
  const int g = Margin(penWidth);
  count = std::min(count, points.size());
  for (size_t k = 0; k + 1 < count; ++k) {
    const wxPoint& a = points[k];
    const wxPoint& b = points[k + 1];
    if (a.x != b.x) continue;
    const int top = std::min(a.y, b.y) - g, bottom = std::max(a.y, b.y);
    for (int x = a.x - g; x <= a.x; ++x) Cover(x, top, bottom);
  }
}

bool PlotOverdraw::Hides(const wxPoint* points, size_t n, int penWidth) const {
  if (n == 0 || (penWidth != 1 && penWidth != 2)) return false;
  int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
  for (size_t k = 0; k < n; ++k) {
    x0 = std::min(x0, points[k].x);
    x1 = std::max(x1, points[k].x);
    y0 = std::min(y0, points[k].y);
    y1 = std::max(y1, points[k].y);
  }
  const int g = Margin(penWidth);
  // The whole box must be covered: one column outside the pass, or one run too short, answers no.
  for (int x = x0 - g; x <= x1; ++x) {
    if (x < m_first || x - m_first >= static_cast<int>(m_top.size())) return false;
    const size_t i = static_cast<size_t>(x - m_first);
    if (m_top[i] > y0 - g || m_bottom[i] < y1) return false;
  }
  return true;
}

std::vector<char> PlotOverdraw::HiddenPieces(const std::vector<wxPoint>& points, size_t count,
                                             int penWidth) const {
  std::vector<char> hidden;
  count = std::min(count, points.size());
  // 40 points give pieces starting at 0 and 31, with 32 and 9 points.
  for (size_t start = 0; start + 1 < count; start += kPlotPolylinePiece - 1) {
    const size_t n = std::min(kPlotPolylinePiece, count - start);
    hidden.push_back(Hides(points.data() + start, n, penWidth));
  }
  return hidden;
}
