// Where the time line writes the names of its events. A name stands right of its icon, as far
// from it as half the text's height. In a lane the names must neither cover the next icon nor
// run past the end of the time line: a name that has no room there is shortened with an
// ellipsis; the last name of a lane cut by the end goes left of its icon instead when it fits
// there whole; a name with room for fewer than three letters is left out (the time box names
// the event when the frame is on it). Apart from any window: text widths come from the caller.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

struct TimeLineMark {
  int x;     // centre of the icon
  int lane;  // 0 Left, 1 Right, 2 the lower lane
  wxString name;
};

struct PlacedEventName {
  wxString text;  // the name as drawn, maybe shortened; empty when it is left out
  int x;          // left edge of the text
};

// One label per mark, in the marks' order. iconSize is the icons' half width, textHeight the
// height of a line of text, trackLeft and trackRight the ends of the time line's track.
std::vector<PlacedEventName> PlaceTimeLineLabels(const std::vector<TimeLineMark>& marks,
                                                 int iconSize, int textHeight, int trackLeft,
                                                 int trackRight,
                                                 const std::function<int(const wxString&)>& width);
