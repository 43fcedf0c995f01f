// Pieces of a dense curve that later curves paint over wholly. A page of many channels draws
// their decimated polylines one over the other; where the later ones certainly cover every
// pixel an earlier piece could reach, that piece is not sent to the toolkit, and the picture
// stays the same pixel for pixel.
//
// What a later polyline certainly paints: its vertical strokes (the min/max columns of a
// decimated run), drawn without antialiasing with a round, solid, opaque pen 1 or 2 pixels
// wide. Such a stroke from (x, y0) to (x, y1) covers the pixel centres of column x, rows
// y0 .. y1 (width 1, which the toolkit shifts by half a pixel), or of columns x - 1 and x, rows
// y0 - 1 .. y1 (width 2), each at least half a pixel inside the stroke's outline. What an
// earlier piece can reach: no pixel outside the box of its points widened by the same rule, as
// the outline of a round-joined stroke keeps within the pen's radius of its points.
#pragma once
#include <wx/gdicmn.h>

#include <cstddef>
#include <vector>

// Decimated polylines go to the toolkit in pieces of this many points, each sharing its first
// point with the last of the piece before.
constexpr size_t kPlotPolylinePiece = 32;

class PlotOverdraw {
 public:
  // The columns xMin .. xMax of one pass; nothing outside them counts as covered.
  PlotOverdraw(int xMin, int xMax);

  // Adds the vertical strokes of points[0 .. count - 1], a polyline drawn with a pen of the
  // given width (1 or 2; any other adds nothing).
  void AddStrokes(const std::vector<wxPoint>& points, size_t count, int penWidth);
  // Whether every pixel that the piece points[0 .. n - 1], drawn with a round pen of the given
  // width, could set is covered by the strokes added so far.
  bool Hides(const wxPoint* points, size_t n, int penWidth) const;

  // For each piece of points[0 .. count - 1] as they go to the toolkit: hidden by the strokes
  // added so far.
  std::vector<char> HiddenPieces(const std::vector<wxPoint>& points, size_t count,
                                 int penWidth) const;

 private:
  void Cover(int column, int top, int bottom);

  int m_first;  // column of index 0
  // Rows m_top[i] .. m_bottom[i] of column m_first + i are covered; none when top > bottom.
  // Where two strokes of a column leave a gap, the longer run is kept: less, never more, than
  // what is covered.
  std::vector<int> m_top, m_bottom;
};
