/*
 * Turns curve values and sample numbers into plot pixels, and works out the axis ticks, the
 * thinned point list of long curves and the context menu's entries. Pixel results go through
 * PlotPixel, which keeps extreme values within int. PlotTimeScaleOf and PlotSpanUsable tell
 * whether a scale or an axis can be divided by, and the pixel functions do not check this again.
 * PlotDecimation gives the group size that PlotDecimatedPoints takes as n.
 */
#include "plot/PlotGeometry.h"

#include <wx/defs.h>

#include <algorithm>
#include <cmath>

#include "plot/wxPlotCurve.h"

namespace {
constexpr double kPixelLimit = 1e9;  // within int, beyond any index or pixel in use
}  // namespace

bool PlotTimeScaleOf(double duration, double step, int length, bool percent, double zoom, int width,
                     PlotTimeScale& scale) {
  if (percent) {
    scale.samples = length;
    scale.duration = step * length;
  } else {
    // Rounded to the nearest whole sample, so a quotient such as 199.9999 still counts as 200.
    scale.samples = std::floor(duration / step + 0.5);
    scale.duration = duration;
  }
  // Written as a negated comparison so that NaN fails too; a step of 0 ends here as infinity or
  // NaN.
  if (!(scale.samples >= 1) || !std::isfinite(scale.samples)) return false;
  // Pixels per sample: 200 samples at zoom 1 on 800 pixels give 4.
  scale.pps = zoom * width / scale.samples;
  return std::isfinite(scale.pps) && scale.pps > 0;
}

bool PlotTimeScaleOf(wxPlotCurve& curve, double duration, bool percent, double zoom, int width,
                     PlotTimeScale& scale) {
  return PlotTimeScaleOf(duration, curve.GetTimeStep(), curve.GetLength(), percent, zoom, width,
                         scale);
}

int PlotPixel(double x) {
  // NaN would pass through clamp, and converting it to int is undefined.
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::clamp(x, -kPixelLimit, kPixelLimit));
}

int PlotSampleAt(double x, double pps) {
  // Floor, not truncation: at 4 pixels per sample, x = -1 belongs to sample -1, not 0.
  return PlotPixel(std::floor(x / pps));
}

// The pixel functions divide by this span, so equal ends are refused. A reversed axis, with end
// below start, is accepted.
bool PlotSpanUsable(double start, double end) {
  const double span = end - start;
  return std::isfinite(span) && span != 0;
}

int PlotYPixel(double v, double startY, double endY, int h, int offsetY) {
  // Pixels grow downwards: for an axis from 0 to 10, h = 100 and offsetY = 0, the value 10 lands
  // at -1 and 0 at 99.
  return PlotPixel((endY - v) / (endY - startY) * h) - offsetY - 1;
}

int PlotYPixel(wxPlotCurve& curve, double v, int h) {
  return PlotYPixel(v, curve.m_startY, curve.m_endY, h, curve.m_offsetY);
}

int PlotXYPixel(double u, double startX, double endX, int w, int offsetX) {
  // Measured back from the right end: endX lands at offsetX + w + 1 and startX at offsetX + 1.
  return offsetX + w - PlotPixel((endX - u) / (endX - startX) * w) + 1;
}

int PlotXYPixel(wxPlotCurve& curve, double u, int w) {
  return PlotXYPixel(u, curve.m_startX, curve.m_endX, w, curve.m_offsetX);
}

PlotTicks PlotTickRule(double lo, double hi) {
  PlotTicks ticks;
  const double span = hi - lo;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(span > 0) || !std::isfinite(span)) return ticks;
  // A power of ten by repeated multiplication, as the labels expect (no pow rounding).
  double step = 1;
  // A span of 30 has exponent 1 and so step 10; a span of 0.3 has exponent -1 and step 0.1.
  const int exponent = static_cast<int>(std::floor(std::log10(span)));
  for (int i = 0; i < exponent; ++i) step *= 10;
  for (int i = 0; i > exponent; --i) step /= 10;
  double first = std::ceil(lo / step) * step;
  double last = std::floor(hi / step) * step;
  // Fewer than four steps in the span halve the step, at most twice. Each halving can make room
  // for one more tick at either end. From 0 to 1.8, step 1 with last 1 becomes 0.5 with last 1.5,
  // then 0.25 with last 1.75.
  for (int round = 0; round < 2; ++round) {
    if (span / step < 4) {
      step /= 2;
      if (lo < first - step) first -= step;
      if (hi > last + step) last += step;
    }
  }
  ticks.first = first;
  ticks.step = step;
  ticks.last = last;
  // Each tick is a multiple of the step, so rounding errors do not add up, and the half step of
  // tolerance keeps the last tick. The bound on j ends the loop even where the step is too small
  // to change v.
  for (int j = 0;; ++j) {
    const double v = first + j * step;
    if (!(v < last + step / 2) || j > 100) break;
    ticks.values.push_back(v);
  }
  return ticks;
}

wxString PlotTickLabel(double value, double span) {
  value += 0.0;  // no "-0"
  if (span >= 50) return wxString::Format("%.0f", std::floor(value) + 0.0);
  wxString text = wxString::FromCDouble(value, 6);
  while (text.EndsWith("0")) text.RemoveLast();
  // One digit stays behind the separator: 2.000000 is trimmed to "2." and becomes "2.0".
  if (text.EndsWith(".") || text.EndsWith(",")) text << '0';
  return text;
}

int PlotDecimation(int i0, int i1, int w) {
  if (w <= 0) return 1;
  // Samples per pixel column: 0 to 9999 on 500 pixels gives 20. Below 6 the curve is not thinned.
  const int n = (i1 - i0 + 2) / w;
  return n < 6 ? 1 : n;
}

namespace {

// The largest and smallest of y[from..to), starting from high and low: a later sample wins a
// tie and a NaN never replaces a number, as one pass would have it. Four running pairs keep the
// processor busy; they end with the same values, as max and min do not depend on the order.
void GroupRange(const double* y, int from, int to, double& high, double& low) {
  // Each pair starts from the caller's values, so a pair that meets no sample cannot disturb the
  // merge at the end.
  double h[4] = {high, high, high, high}, l[4] = {low, low, low, low};
  int j = from;
  for (; j + 4 <= to; j += 4) {
    for (int k = 0; k < 4; ++k) {
      const double v = y[j + k];
      h[k] = v >= h[k] ? v : h[k];
      l[k] = v <= l[k] ? v : l[k];
    }
  }
  // The up to three samples left over go into the first pair.
  for (; j < to; ++j) {
    h[0] = y[j] >= h[0] ? y[j] : h[0];
    l[0] = y[j] <= l[0] ? y[j] : l[0];
  }
  for (int k = 0; k < 4; ++k) {
    if (h[k] >= high) high = h[k];
    if (l[k] <= low) low = l[k];
  }
}

}  // namespace

// Each inner group of n samples becomes two points at one x, its highest and lowest value, so
// short peaks survive the thinning. The groups at the ends give just their first sample. For i0 =
// 0, i1 = 20 and n = 6, samples 0 and 18 give one point each, the groups at 6 and 12 two each, and
// sample 20 closes the line.
std::vector<wxPoint> PlotDecimatedPoints(wxPlotCurve& curve, int i0, int i1, int n, double pps,
                                         int h) {
  std::vector<wxPoint> points;
  if (n < 1 || i1 < i0) return points;
  points.reserve(static_cast<size_t>((i1 - i0 + 2) / n) * 2 + 3);
  // Read in place where the curve keeps its samples in one array (the groups lie within it).
  int count = 0;
  const double* samples = curve.GetSamplesY(count);
  int last = i0;
  for (int i = i0; i <= i1; i += n) {
    last = i;
    const int x = PlotSampleX(i, pps);
    if (i > i0 && i < i1 - n) {
      double high = curve.GetY(i), low = high;
      // Direct reading needs the whole group inside the array; otherwise GetY is asked for each
      // sample.
      if (samples && i >= 0 && i + n <= count) {
        GroupRange(samples, i + 1, i + n, high, low);
      } else {
        for (int j = i + 1; j < i + n; ++j) {
          const double y = curve.GetY(j);
          if (y >= high) high = y;
          if (y <= low) low = y;
        }
      }
      points.emplace_back(x, PlotYPixel(curve, high, h));
      points.emplace_back(x, PlotYPixel(curve, low, h));
    } else {
      points.emplace_back(x, PlotYPixel(curve, curve.GetY(i), h));
    }
    if (i > i1 - n) break;  // the next step would pass i1 (and could overflow)
  }
  // The line reaches the run's last sample, not the last group's start.
  if (last < i1) points.emplace_back(PlotSampleX(i1, pps), PlotYPixel(curve, curve.GetY(i1), h));
  return points;
}

std::vector<PlotMenuEntry> PlotContextMenuEntries(const PlotMenuState& state) {
  std::vector<PlotMenuEntry> entries = {{ID_PLOT_CUT_DATA, "Cut Data"},
                                        {ID_PLOT_COPY_DATA, "Copy Data"}};
  if (state.anyClipboardData) entries.push_back({ID_PLOT_PASTE_DATA, "Paste Data"});
  if (state.anyEditableCurve) entries.push_back({ID_PLOT_SAVE_DATA, "Save Data"});
  if (state.canSwap) {
    entries.push_back({wxID_SEPARATOR, ""});
    entries.push_back({ID_PLOT_SWAP_DATA, "Swap Data"});
  }
  entries.push_back({wxID_SEPARATOR, ""});
  entries.push_back({ID_PLOT_START_SELECTION, "Start selection"});
  entries.push_back({ID_PLOT_END_SELECTION, "End selection"});
  entries.push_back({ID_PLOT_RESET_SELECTION, "Reset selection"});
  entries.push_back({wxID_SEPARATOR, ""});
  entries.push_back({ID_PLOT_SET_VALUE, "Set value"});
  // Both ends must be above 0 for the selection's own entries to appear; a start of 0 counts as no
  // selection.
  if (state.selectionStart > 0 && state.selectionEnd > 0) {
    entries.push_back({wxID_SEPARATOR, ""});
    entries.push_back({ID_PLOT_CLEAR_SELECTION, "Clear Selection"});
    entries.push_back({ID_PLOT_RECONSTRUCT_SELECTION, "Reconstruct Selection"});
  }
  return entries;
}
