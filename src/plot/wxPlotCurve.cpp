/*
 * Supplies the curve behaviour that does not depend on how samples are stored, mainly the
 * conversion from a time to the nearest sample index. Reading a value at a time is limited to the
 * visible range, while moving the ends of that range is limited to the whole curve, so a narrowed
 * range can be widened again.
 */
#include "plot/wxPlotCurve.h"

#include <cmath>

#include "plot/PlotSettings.h"
#include "plot/wxPlotWindow.h"

wxIMPLEMENT_ABSTRACT_CLASS(wxPlotCurve, wxObject);

wxPlotCurve::wxPlotCurve(int offsetY, double startY, double endY)
    : m_offsetY(offsetY),
      m_unit(wxPlotWindow::DefaultUnit),
      m_startY(startY),
      m_endY(endY),
      m_pen(PlotClassColours().curve, 1, wxPENSTYLE_SOLID),
      m_penSelected(PlotClassColours().curve, 2, wxPENSTYLE_SOLID) {}

// The index is compared as a double first, so a zero time step or an infinite time never
// reaches an int conversion.
bool wxPlotCurve::VisibleIndexAt(double time, int& index) {
  const double nearest = std::floor(time / GetTimeStep() + 0.5);
  // The negated form also refuses NaN, as 0 / 0 gives, because NaN fails both comparisons.
  if (!(nearest >= GetFirstIndex() && nearest <= GetLastIndex())) return false;
  index = static_cast<int>(nearest);
  return true;
}

double wxPlotCurve::GetYAtTime(double time) {
  int index;
  return VisibleIndexAt(time, index) ? GetY(index) : 0;
}

double wxPlotCurve::GetXAtTime(double time) {
  int index;
  return HasX() && VisibleIndexAt(time, index) ? GetX(index) : 0;
}

const double* wxPlotCurve::GetClipboardData(int* count) {
  if (count) *count = 0;
  return nullptr;
}

bool wxPlotCurve::IndexOfTime(double t, int& index) {
  const double step = GetTimeStep();
  // The test !(t >= 0) turns away NaN along with negative times. With 101 samples of 0.01 s, times
  // up to 1 s are accepted.
  if (step == 0 || !(t >= 0) || t > (GetLength() - 1) * step) return false;
  index = static_cast<int>(std::floor(t / step + 0.5));
  return true;
}

void wxPlotCurve::SetFirstTime(double t) {
  int index;
  if (IndexOfTime(t, index)) SetFirstIndex(index);
}

void wxPlotCurve::SetLastTime(double t) {
  int index;
  if (IndexOfTime(t, index)) SetLastIndex(index);
}
