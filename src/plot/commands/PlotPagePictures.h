// The small pictures on the tabs of plot pages and on the items of the plot drop-down menus
// (20 x 18, a dark-blue value axis with its arrow at the top left, then the page's motif).
#pragma once

#include <wx/bitmap.h>

enum class PlotPicture {
  Position,      // one rising curve
  Velocity,      // one hump
  Acceleration,  // one wave up and down
  Emg,           // black spikes over a base line
  ThreeCurves,   // red, black and blue waves
  Generic,       // one grey-blue wave low in the frame
};

wxBitmap PlotPageBitmap(PlotPicture picture);

// The picture of a curve order: 0, 1 and 2 position, velocity and acceleration; the EMG order
// (-9999) the EMG picture when emg is allowed; other orders `other`.
PlotPicture PlotPictureOfOrder(int order, PlotPicture other, bool emg);

// One grey-blue wave low in the frame: plots that show no single order of a marker (XY plots).
wxBitmap GenericPlotPicture();
