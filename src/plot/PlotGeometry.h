// The arithmetic of the plot widget, apart from any window: the mapping of samples, times and
// values to pixels, the tick rule and tick labels of the axes and grids, the min/max decimation
// of dense curves, and what the area's context menu holds. The drawing and mouse code call these;
// tests call them directly.
#pragma once
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxPlotCurve;

// The horizontal mapping of a time curve: sample i lies at the absolute pixel int(i x pps).
struct PlotTimeScale {
  double samples = 0;   // S: samples across the unzoomed width
  double duration = 0;  // D: seconds across the unzoomed width
  double pps = 0;       // pixels per sample
};

// S = floor(duration / step + 0.5) (percent display: the curve's length, and D = step x length);
// pps = zoom x width / S. False when S is below 1 or pps is not a finite positive number: such a
// curve is neither drawn nor hit.
bool PlotTimeScaleOf(double duration, double step, int length, bool percent, double zoom, int width,
                     PlotTimeScale& scale);
bool PlotTimeScaleOf(wxPlotCurve& curve, double duration, bool percent, double zoom, int width,
                     PlotTimeScale& scale);

// Pixel numbers and sample indexes are clamped to +-1e9 before conversion, so a wild value
// cannot overflow an int.
int PlotPixel(double x);
// Column of sample i (int(i x pps)) and the sample under an absolute column (floor(x / pps)).
inline int PlotSampleX(double index, double pps) {
  return PlotPixel(index * pps);
}
int PlotSampleAt(double x, double pps);

// A value range that can be mapped: finite and not empty.
bool PlotSpanUsable(double start, double end);
// y = int((endY - v) / (endY - startY) x h) - offsetY - 1.
int PlotYPixel(double v, double startY, double endY, int h, int offsetY);
int PlotYPixel(wxPlotCurve& curve, double v, int h);
// x = offsetX + w - int((endX - u) / (endX - startX) x w) + 1 (XY curves).
int PlotXYPixel(double u, double startX, double endX, int w, int offsetX);
int PlotXYPixel(wxPlotCurve& curve, double u, int w);

// The ticks of an axis over lo..hi: a power of ten, halved up to twice while fewer than four
// steps fit. Empty for an empty or non-finite interval.
struct PlotTicks {
  double first = 0, step = 0, last = 0;
  std::vector<double> values;
};
PlotTicks PlotTickRule(double lo, double hi);
// "%f" without trailing zeros but one ("2.0", "0.25") for spans below 50; else "%d" of floor.
wxString PlotTickLabel(double value, double span);

// Whether a curve proper may be decimated: by its own flag (not with zero-is-gap, whose gaps
// would vanish) or by the class-wide switch.
inline bool PlotDecimates(bool curveFastDraw, bool zeroIsGap, bool fastPolyDraw) {
  return (curveFastDraw && !zeroIsGap) || fastPolyDraw;
}
// Samples per decimation group for samples i0..i1 in w columns: (i1 - i0 + 2) / w, or 1 (no
// decimation) below 6.
int PlotDecimation(int i0, int i1, int w);
// The polyline of a decimated run i0..i1 in groups of n: single points at the ends, inside the
// largest then the smallest value of each group at the group's first column, the run's last
// sample ending the line.
std::vector<wxPoint> PlotDecimatedPoints(wxPlotCurve& curve, int i0, int i1, int n, double pps,
                                         int h);

// Context-menu commands of the plot area.
enum {
  ID_PLOT_CUT_DATA = 6926,
  ID_PLOT_COPY_DATA = 6927,
  ID_PLOT_PASTE_DATA = 6929,
  ID_PLOT_SWAP_DATA = 6930,
  ID_PLOT_SAVE_DATA = 6931,
  ID_PLOT_START_SELECTION = 6932,
  ID_PLOT_END_SELECTION = 6933,
  ID_PLOT_RESET_SELECTION = 6934,
  ID_PLOT_CLEAR_SELECTION = 6935,
  ID_PLOT_RECONSTRUCT_SELECTION = 6936,
  ID_PLOT_SET_VALUE = 6938,
};

struct PlotMenuState {
  bool anyClipboardData = false;  // some curve holds copied samples
  bool anyEditableCurve = false;
  bool canSwap = false;
  double selectionStart = -1, selectionEnd = -1;
};
// One entry per item in order; wxID_SEPARATOR for a separator; labels untranslated.
struct PlotMenuEntry {
  int id;
  const char* label;
};
std::vector<PlotMenuEntry> PlotContextMenuEntries(const PlotMenuState& state);
