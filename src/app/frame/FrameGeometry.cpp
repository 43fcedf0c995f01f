/*
 * Measures the attached displays as if they stood in one row, and uses that extent to correct a
 * saved geometry field by field.
 */
#include "app/frame/FrameGeometry.h"

#include <wx/display.h>

#include <algorithm>

// With displays of 1920 x 1080 and 1280 x 1024 the extent is 3200 x 1080: x = 3000 stays, x = 3500
// becomes 50, and a width of 4000 becomes 3100.
FrameGeometry FitFrameGeometry(FrameGeometry saved, DisplayExtent displays) {
  if (saved.x > displays.totalWidth) saved.x = 50;
  if (saved.y > displays.largestHeight) saved.y = 50;
  if (saved.w > displays.totalWidth) saved.w = displays.totalWidth - 100;
  if (saved.h > displays.largestHeight) saved.h = displays.largestHeight - 100;
  return saved;
}

DisplayExtent DisplayArea() {
  DisplayExtent extent;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxRect area = wxDisplay(i).GetGeometry();
    extent.totalWidth += area.width;
    extent.largestHeight = std::max(extent.largestHeight, area.height);
  }
  return extent;
}

wxRect WorkAreaAt(int x, int y) {
  const int display = wxDisplay::GetFromPoint(wxPoint(x, y));
  return wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
}
