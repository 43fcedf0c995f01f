// Where the main frame opens: its saved position and client size pulled back onto the displays
// attached now, so that a geometry saved with a larger or a second display still opens in view.
#pragma once

#include <wx/gdicmn.h>

struct FrameGeometry {
  int x = 50;
  int y = 50;
  int w = 200;
  int h = 200;
  bool maximized = true;
};

// The width of all displays side by side and the height of the tallest.
struct DisplayExtent {
  int totalWidth = 0;
  int largestHeight = 0;
};

// A position beyond the displays becomes 50, a size larger than them their size less 100.
FrameGeometry FitFrameGeometry(FrameGeometry saved, DisplayExtent displays);
// The displays attached now.
DisplayExtent DisplayArea();
// The work area (without panels and docks) of the display holding the point, or of the first
// display when none does.
wxRect WorkAreaAt(int x, int y);
