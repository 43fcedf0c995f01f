// Where a time plot writes the labels of its event marks. Each label is centred on its mark's
// line, in one of two rows taken in turn; in a row the labels must neither cover the next mark's
// line nor one another nor run past the plot's end: a label without room there is shortened with
// an ellipsis, the last one of a row cut by the end moves left where the row is free, and one
// with room for fewer than three letters is left out. Apart from any window: text widths come
// from the caller.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

struct PlotEventMark {
  int x;    // the mark's line
  int row;  // 0 or 1
  wxString label;
};

struct PlacedPlotLabel {
  wxString text;  // the label as drawn, maybe shortened; empty when it is left out
  int x;          // left edge of the text
};

// One label per mark, in the marks' order. charWidth is the font's average character width (a
// label is centred by its length in characters), right the plot's right end.
std::vector<PlacedPlotLabel> PlacePlotEventLabels(const std::vector<PlotEventMark>& marks,
                                                  int charWidth, int right,
                                                  const std::function<int(const wxString&)>& width);
