/*
 * Implements what all sample-owning curves share. A loader in a derived class sizes the arrays
 * with AllocateSamples, fills them and calls Rescale, which fixes the visible range, the time step
 * and the axis limits that later lookups and edits read. Edits change m_y or m_x between
 * m_firstIndex and m_lastIndex, then pass through CanWriteBack to SaveToSource, which dispatches
 * to the WriteToSource of the kind. Times become sample numbers only in IndexOfTime, so Rescale
 * has to run once the rate is known.
 */
#include "plot/curves/MyCurve.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "canvas/MotionView.h"
#include "model/MyFilter.h"
#include "plot/PlotBufferHook.h"
#include "plot/wxPlotWindow.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

MyCurve::MyCurve(const wxString& fileName) : wxPlotCurve(0, 0, 0) {
  m_fileName = fileName;
}

// A virtual call in a destructor runs this class's version, so a FreeData override in a derived
// class is not reached from here.
MyCurve::~MyCurve() {
  FreeData();
}

// ---- Samples and time -------------------------------------------------------------------------

void MyCurve::SetFirstIndex(int index) {
  // The strict comparison keeps the first index below the last. Order matters when the range
  // moves: from 10..20 to 30..40 the last index has to be set first, because 30 is refused as a
  // first index while the last is still 20.
  if (index >= 0 && index < m_count && index < m_lastIndex) m_firstIndex = index;
}

void MyCurve::SetLastIndex(int index) {
  if (index >= 0 && index < m_count && index > m_firstIndex) m_lastIndex = index;
}

double MyCurve::GetY(int index) {
  return index >= 0 && index < m_count && index < int(m_y.size()) ? m_y[index] : 0;
}

const double* MyCurve::GetSamplesY(int& count) {
  count = std::min(m_count, int(m_y.size()));
  if (count <= 0) count = 0;
  return count > 0 ? m_y.data() : nullptr;
}

double MyCurve::GetX(int index) {
  return index >= 0 && index < m_count && index < int(m_x.size()) ? m_x[index] : 0;
}

bool MyCurve::IndexOfTime(double time, int& index) {
  if (m_timeStep == 0) return false;
  // Rounds to the nearest sample: with a step of 0.01, time 0.026 gives floor(2.6 + 0.5) = 3.
  const double nearest = std::floor(time / m_timeStep + 0.5);
  // NaN has to leave before the clamp, whose comparisons would let it through to the int
  // conversion.
  if (std::isnan(nearest)) return false;
  // Far outside any curve either way; clamped so that the int conversion is defined.
  index = static_cast<int>(std::clamp(nearest, double(INT_MIN / 2), double(INT_MAX / 2)));
  return true;
}

double MyCurve::GetYAtTime(double time) {
  int index;
  if (!HasSamples() || !IndexOfTime(time, index)) return 0;
  return index >= m_firstIndex && index <= m_lastIndex ? GetY(index) : 0;
}

double MyCurve::GetXAtTime(double time) {
  int index;
  if (m_x.empty() || !HasSamples() || !IndexOfTime(time, index)) return 0;
  return index >= m_firstIndex && index <= m_lastIndex ? GetX(index) : 0;
}

void MyCurve::SetUnit(int unit) {
  if (unit <= 0) return;
  m_unit = unit;
  Reload();
}

wxString MyCurve::GetTypeName() {
  return "empty";
}

bool MyCurve::ValueRange(const std::vector<double>& samples, double& low, double& high) {
  // These start values are inverted and stay so when no sample qualifies, so callers have to test
  // the result before using low and high.
  low = 1e308;
  high = -1e308;
  const int first = std::max(m_firstIndex, 0);
  const int last = std::min(m_lastIndex, int(samples.size()) - 1);
  // One pass in four running pairs (a dense channel has 10^5 samples or more); infinite and
  // NaN samples, and the gaps of a zero-is-gap curve, take no part.
  const bool gap = m_zeroIsGap;
  double lo[4] = {low, low, low, low}, hi[4] = {high, high, high, high};
  bool found[4] = {false, false, false, false};
  auto take = [&](int k, double v) {
    // The finite test comes first, so an infinite sample can reach neither the low nor the high.
    const bool use = std::isfinite(v) && !(gap && v == 0);
    lo[k] = use && v < lo[k] ? v : lo[k];
    hi[k] = use && v > hi[k] ? v : hi[k];
    found[k] = found[k] || use;
  };
  const double* y = samples.data();
  int i = first;
  // For visible samples 0..9 this loop takes 0..3 and 4..7; the tail loop below puts 8 and 9 into
  // pair 0 before the four pairs are merged.
  for (; i + 4 <= last + 1; i += 4) {
    for (int k = 0; k < 4; ++k) take(k, y[i + k]);
  }
  for (; i <= last; ++i) take(0, y[i]);
  for (int k = 0; k < 4; ++k) {
    low = std::min(low, lo[k]);
    high = std::max(high, hi[k]);
  }
  return found[0] || found[1] || found[2] || found[3];
}

// An all-gap visible range has no span to show; -1..1 keeps the axes and the drawing finite.
static void RangeWithMargin(bool found, double low, double high, double& start, double& end) {
  if (!found) {
    start = -1;
    end = 1;
  } else if (low != high) {
    // Values from 0 to 50 give a margin of 5 and an axis from -5 to 55; a constant 7 gives 6.5 to
    // 7.5.
    const double margin = (high - low) / 10;
    start = low - margin;
    end = high + margin;
  } else {
    start = low - 0.5;
    end = high + 0.5;
  }
}

void MyCurve::Rescale(bool resetRange) {
  if (!HasSamples()) return;
  if (resetRange) {
    m_firstIndex = 0;
    m_lastIndex = m_count - 1;
    m_length = m_count;
  }
  // 200 Hz gives a step of 0.005 s. A rate of 0 leaves the step as it was.
  if (m_rate != 0) m_timeStep = 1 / m_rate;
  double low, high;
  if (m_hasX && !m_x.empty()) {
    const bool found = ValueRange(m_x, low, high);
    RangeWithMargin(found, low, high, m_startX, m_endX);
  }
  const bool found = ValueRange(m_y, low, high);
  RangeWithMargin(found, low, high, m_startY, m_endY);
}

// ---- Editing ----------------------------------------------------------------------------------

void MyCurve::PushUndo(const char* label) {
  if (m_canvas) m_canvas->PushUndo(wxGetTranslation(label));
}

bool MyCurve::CanWriteBack() {
  return IsEditable() && CurrentTrialSettings().useEditData;
}

bool MyCurve::AddOffset(std::vector<double>& samples, double span, double fraction, bool noUndo,
                        const char* label) {
  // Every refusal comes before PushUndo, so a refused edit leaves no undo state behind. A time
  // curve has no X samples and is turned away here by AddOffsetX.
  if (samples.empty() || !HasSamples() || !CanWriteBack() || fraction == 0) return false;
  if (!noUndo) PushUndo(label);
  // The span is the axis range with its margins, not the bare value range: values from 0 to 50
  // span 60, so a fraction of 0.1 adds 6.
  const double d = fraction * span;
  const int last = std::min(m_lastIndex, int(samples.size()) - 1);
  for (int i = std::max(m_firstIndex, 0); i <= last; ++i)
    if (!(m_zeroIsGap && samples[i] == 0)) samples[i] += d;
  return SaveToSource();
}

bool MyCurve::AddOffsetY(double fraction, bool noUndo) {
  return AddOffset(m_y, m_endY - m_startY, fraction, noUndo, "Add Offset Y");
}

bool MyCurve::AddOffsetX(double fraction, bool noUndo) {
  return AddOffset(m_x, m_endX - m_startX, fraction, noUndo, "Add Offset X");
}

bool MyCurve::MoveValue(std::vector<double>& samples, double span, double time, double fraction,
                        bool noUndo, const char* label) {
  if (samples.empty() || !HasSamples() || !CanWriteBack() || fraction == 0) return false;
  int index;
  if (!IndexOfTime(time, index) || index < m_firstIndex || index > m_lastIndex ||
      index >= int(samples.size()))
    return false;
  if (!noUndo) PushUndo(label);
  // Unlike AddOffset, this has no gap test: a zero sample moves too and then counts as a value.
  samples[index] += fraction * span;
  return SaveToSource();
}

bool MyCurve::MoveValueY(double time, double fraction, bool noUndo) {
  return MoveValue(m_y, m_endY - m_startY, time, fraction, noUndo, "Set Value Y");
}

bool MyCurve::MoveValueX(double time, double fraction, bool noUndo) {
  return MoveValue(m_x, m_endX - m_startX, time, fraction, noUndo, "Set Value X");
}

bool MyCurve::HasClipboardData() {
  return m_hasCopy;
}

bool MyCurve::CopyRange(bool cut) {
  if (!HasSamples() || m_firstIndex < 0 || m_lastIndex >= m_count || m_firstIndex > m_lastIndex)
    return false;
  FreeClipboardData();
  // Only Y is copied, also on XY curves. The end iterator is one past the last visible sample, so
  // that sample is included.
  m_copyBuffer.assign(m_y.begin() + m_firstIndex, m_y.begin() + m_lastIndex + 1);
  m_hasCopy = true;
  // When the system clipboard cannot be opened, the copy buffer is still filled and the copy still
  // succeeds.
  if (wxTheClipboard->Open()) {
    wxString text;
    char number[64];
    for (double v : m_copyBuffer) {
      std::snprintf(number, sizeof number, "%g\n", v);
      text += number;
    }
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
  }
  if (!cut) return true;
  std::fill(m_y.begin() + m_firstIndex, m_y.begin() + m_lastIndex + 1, 0.0);
  // The undo state records the trial, not this curve, so it may follow the clearing of the samples
  // but has to precede the write-back.
  PushUndo("Cut data");
  if (CanWriteBack()) SaveToSource();
  return true;
}

// The pointer goes stale with the next CopyRange, FreeClipboardData or FreeData; a caller that
// needs the values longer has to copy them.
const double* MyCurve::GetClipboardData(int* count) {
  if (count) *count = m_hasCopy ? int(m_copyBuffer.size()) : 0;
  return m_hasCopy ? m_copyBuffer.data() : nullptr;
}

bool MyCurve::PasteData(int count, const double* values, bool withUndo, bool atCursor) {
  if (!HasSamples() || !values || count <= 0) return false;
  int start = m_firstIndex;
  int cursor;
  if (atCursor && m_plotWindow && IndexOfTime(m_plotWindow->GetCursorTime(), cursor) &&
      cursor > m_firstIndex && cursor < m_lastIndex)
    start = cursor;
  // With 10..19 visible, 15 pasted values are cut to 10; from a cursor at 15 only 5 fit.
  const int n = std::min(std::min(m_lastIndex, m_count - 1) - start + 1, count);
  if (start < 0 || n <= 0) return false;
  std::copy(values, values + n, m_y.begin() + start);
  if (withUndo) PushUndo("Paste data");
  if (CanWriteBack()) SaveToSource();
  return true;
}

void MyCurve::FreeClipboardData() {
  m_copyBuffer.clear();
  m_copyBuffer.shrink_to_fit();
  m_hasCopy = false;
}

bool MyCurve::SaveToSource() {
  return WriteToSource(m_source);
}

void MyCurve::SetValue(double value, double time0, double time1) {
  int i0, i1;
  if (!HasSamples() || !IndexOfTime(time0, i0) || !IndexOfTime(time1, i1)) return;
  if (i1 < i0) std::swap(i0, i1);
  // A negative index means an open end: the start falls back to the first visible sample, the end
  // to the one before the last visible. With 0..99 visible, an end at sample 120 becomes 98.
  if (i0 < 0) i0 = m_firstIndex;
  if (i1 < 0 || i1 >= m_lastIndex) i1 = m_lastIndex - 1;
  PushUndo(value == 0 ? "Clear data" : "Set Value");
  i1 = std::min(i1, m_count - 1);
  for (int i = std::max(i0, 0); i <= i1; ++i) m_y[i] = value;
  if (CanWriteBack()) SaveToSource();
}

void MyCurve::FillGap(double time0, double time1) {
  if (!HasSamples()) return;
  if (time1 < time0) std::swap(time0, time1);
  int i0, i1;
  if (!(time0 > 0 && time1 > time0) || !IndexOfTime(time0, i0) || !IndexOfTime(time1, i1)) return;
  PushUndo("Fill data");
  // The working copy holds the visible samples but the last one; the selection is cleared in it
  // and every gap no longer than the selection is rebuilt.
  const int first = m_firstIndex;
  const int last = std::min(m_lastIndex, m_count - 1);
  if (last - first <= 0) return;
  // With 0..99 visible the copy holds samples 0..98. Clearing 20..29 makes cleared 10, which is
  // passed to the filter as the longest gap to rebuild.
  std::vector<double> work(m_y.begin() + first, m_y.begin() + last);
  int cleared = 0;
  for (int i = std::max(i0, first); i <= std::min(i1, last - 1); ++i, ++cleared)
    work[i - first] = 0;
  MyFilter filter;
  filter.FillGap(work.data(), int(work.size()), cleared);
  std::copy(work.begin(), work.end(), m_y.begin() + first);
  if (CanWriteBack()) SaveToSource();
}

void MyCurve::SetPlotBuffer() {
  if (!HasSamples()) return;
  int first = m_firstIndex, last = m_lastIndex;
  if (m_canvas) {
    const double period = m_canvas->GetFramePeriod();
    if (period > 0) {
      // Rounding instead of truncating keeps a quotient such as 28.9999 on frame 29.
      first = int(std::floor(m_canvas->GetFirstTime() / period + 0.5));
      last = int(std::floor(m_canvas->GetLastTime() / period + 0.5));
    } else {
      first = m_canvas->GetFirstFrame();
      last = m_canvas->GetLastFrame();
    }
  }
  PublishPlotBuffer(GetXData(), GetYData(), m_count, first, last);
}

// ---- Loading ----------------------------------------------------------------------------------

bool MyCurve::WriteToSource(shapeC3D* /*source*/) {
  return false;
}

// The base kind has nothing to load, so this only makes all samples visible and recomputes the
// ranges; loading kinds override it.
void MyCurve::Reload() {
  Rescale(true);
}

// The visible range is not reset here, so a loader has to call Rescale(true) after filling new
// samples.
void MyCurve::FreeData() {
  m_y.clear();
  m_y.shrink_to_fit();
  m_x.clear();
  m_x.shrink_to_fit();
  FreeClipboardData();
  m_count = 0;
}

// The zeros matter: a frame the loader skips stays 0, which a zero-is-gap curve treats as a gap. A
// count of 0 or less leaves the curve empty.
void MyCurve::AllocateSamples(int count, bool withX) {
  FreeData();
  if (count <= 0) return;
  m_y.assign(count, 0.0);
  if (withX) m_x.assign(count, 0.0);
  m_count = count;
}
