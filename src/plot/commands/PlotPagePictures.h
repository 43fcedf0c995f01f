// The small pictures on the tabs of plot pages (20 x 18, a dark-blue value axis with its arrow
// at the top left, then the page's motif).
#pragma once

#include <wx/bitmap.h>

// One grey-blue wave low in the frame: plots that show no single order of a marker (XY plots).
wxBitmap GenericPlotPicture();
