/*
 * Runs a list of named operations over one buffer of samples, each working on what the previous
 * one left. ApplyProcessing finds the operation for each entry and calls its function, which reads
 * the shared settings at that moment and mostly hands the work to a MyFilter kernel.
 * ApplyProcessingToCurve narrows a motion curve to its visible samples first, so index 0 of the
 * buffer is the curve's first visible sample. The base-line window is counted from that same
 * sample, and the two must stay in step.
 */
#include "plot/commands/ProcessingOperations.h"

#include <algorithm>
#include <cmath>

#include "model/MyFilter.h"
#include "plot/commands/ProcessingSettings.h"
#include "plot/curves/MyCurve.h"
#include "plot/wxPlotWindow.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// A kernel call repeated times times.
template <typename Kernel>
void Repeat(int times, Kernel kernel) {
  for (int k = 0; k < times; ++k) kernel();
}

// The sample index nearest to a time, counted from sample first; -1 for what lies far
// outside an int.
int SampleFrom(double time, double step, int first) {
  // Adding 0.5 before floor rounds to the nearest sample: time 0.1 with step 0.01 and first 4
  // gives 10 - 4 = 6.
  const double i = std::floor(time / step + 0.5) - first;
  // A NaN fails both comparisons and also becomes -1, so the cast to int only sees values that
  // fit.
  return i > -1e9 && i < 1e9 ? int(i) : -1;
}

// The base-line window of a curve: its plot's selection as sample indices counted from the
// curve's first visible sample; -1, -1 without a curve or a plot. Selection times are sample
// times (i x step): each is taken to its nearest sample, since the quotient of two such times
// can fall just below the whole number and would drop a sample if it were truncated.
void BaseLineWindow(wxPlotCurve* curve, int& start, int& end) {
  start = end = -1;
  wxPlotWindow* plot = curve ? curve->GetPlotWindow() : nullptr;
  const double step = curve ? curve->GetTimeStep() : 0;
  // Written as !(step > 0) so that a NaN step is refused along with zero and negative ones before
  // it is used as a divisor.
  if (!plot || !(step > 0)) return;
  start = SampleFrom(plot->GetSelectionStart(), step, curve->GetFirstIndex());
  end = SampleFrom(plot->GetSelectionEnd(), step, curve->GetFirstIndex());
}

}  // namespace

void ProcessDifferentiate(double* samples, int count, double rate) {
  const ProcessingSettings& s = CurrentProcessingSettings();
  MyFilter filter;
  switch (s.diff_type) {
    case 0:
      // The spline takes the derivative order as an argument in a single call. The other methods
      // differentiate once per call, so order 2 runs them twice, the second time on the first
      // result.
      filter.DiffCubicSpline(samples, count, rate, s.diff_order);
      break;
    case 1:
      Repeat(s.diff_order, [&] { filter.DiffInterpolate5(samples, count, rate); });
      break;
    case 2:
      Repeat(s.diff_order, [&] { filter.DiffInterpolate3(samples, count, rate); });
      break;
    case 3:
      Repeat(s.diff_order, [&] { filter.DiffStirling5(samples, count, rate); });
      break;
    default:
      break;
  }
}

void ProcessIntegrate(double* samples, int count, double rate) {
  const ProcessingSettings& s = CurrentProcessingSettings();
  MyFilter filter;
  switch (s.int_type) {
    case 0:
      Repeat(s.int_order, [&] { filter.IntegrateEuler(samples, count, rate); });
      break;
    case 1:
      Repeat(s.int_order, [&] { filter.IntegrateTrapeze(samples, count, rate); });
      break;
    case 2:
      Repeat(s.int_order, [&] { filter.IntegrateSimpson(samples, count, rate); });
      break;
    default:
      break;
  }
}

void ProcessFilter(double* samples, int count, double rate) {
  const ProcessingSettings& s = CurrentProcessingSettings();
  // The cut-off is held to half the sampling rate, the highest frequency the samples can
  // represent: 10 Hz on a 15 Hz signal becomes 7.5 Hz.
  const double cutoff = std::min(s.cutt_off, rate * 0.5);
  MyFilter filter;
  switch (s.filter_type) {
    case 0:
      filter.MovingAverage(samples, count, cutoff, rate);
      break;
    case 1:
    case 2:
      // Types 1 and 2 share this call; the last argument is true for type 2, the damped variant.
      filter.Butterworth(samples, count, cutoff, rate, s.filter_type == 2);
      break;
    default:
      break;
  }
}

void ProcessScale(double* samples, int count) {
  const double scale = CurrentProcessingSettings().scale;
  for (int i = 0; i < count; ++i)
    if (samples[i] != 0) samples[i] *= scale;
}

void ProcessOffset(double* samples, int count) {
  const double offset = CurrentProcessingSettings().offset;
  for (int i = 0; i < count; ++i)
    if (samples[i] != 0) samples[i] += offset;
}

void ProcessFillGap(double* samples, int count) {
  // Bounded by the count before the conversion: no gap is longer than the buffer.
  const int maxMissing =
      int(std::min(count * CurrentProcessingSettings().gap / 100, double(count)));
  // The percentage is truncated to whole samples: 10 percent of 200 samples allows gaps of 20,
  // while 10 percent of 9 samples is 0.9, becomes 0 and leaves the buffer alone.
  if (maxMissing == 0) return;
  MyFilter().FillGap(samples, count, maxMissing);
}

void ProcessBaseLine(double* samples, int count, int windowStart, int windowEnd) {
  const int last = count - 1;
  int start = 0, end = last;
  if (CurrentProcessingSettings().base_line) {
    start = windowStart;
    end = windowEnd;
    // The order of these three corrections matters, because the end is compared with the corrected
    // start. The window -1, -1 of a buffer without a curve becomes start 0, then end -1 is below 0
    // and becomes the last sample, so the whole buffer is used.
    if (start < 0 || start > last) start = 0;
    if (end < start) end = last;
    end = std::min(end, last);
  }
  // Missing samples are left out of both sum and n, so gaps do not pull the mean towards 0: the
  // samples 0, 2, 4 have mean 3 and become 0, -1, 1.
  double sum = 0;
  int n = 0;
  for (int i = start; i <= end; ++i)
    if (samples[i] != 0) {
      sum += samples[i];
      ++n;
    }
  // A window holding nothing but missing samples gives mean 0, which avoids a division by zero and
  // leaves the buffer unchanged.
  const double mean = n > 0 ? sum / n : 0;
  // The window only decides the mean; the subtraction covers the whole buffer.
  for (int i = 0; i <= last; ++i)
    if (samples[i] != 0) samples[i] -= mean;
}

void ApplyProcessing(double* samples, int count, double rate, const wxArrayString& entries,
                     wxPlotCurve* curve, shapeC3D* trial) {
  if (!samples || count <= 0) return;
  if (trial) trial->SetModified(true);
  int ws, we;
  // The window is read once, before the loop, so every base-line entry of the list uses the same
  // one.
  BaseLineWindow(curve, ws, we);
  for (const wxString& entry : entries) {
    switch (FindProcessingOperation(entry)) {
      case kProcessDifferentiate:
        ProcessDifferentiate(samples, count, rate);
        break;
      case kProcessIntegration:
        ProcessIntegrate(samples, count, rate);
        break;
      case kProcessFilter:
        ProcessFilter(samples, count, rate);
        break;
      case kProcessScale:
        ProcessScale(samples, count);
        break;
      case kProcessOffset:
        ProcessOffset(samples, count);
        break;
      case kProcessBaseLine:
        ProcessBaseLine(samples, count, ws, we);
        break;
      case kProcessClear:
        std::fill(samples, samples + count, 0.0);
        break;
      case kProcessFillGap:
        ProcessFillGap(samples, count);
        break;
      case kProcessSaveToDatafile:
        // The position in the list counts: entries after this one run when the save has already
        // been made.
        if (curve && trial) curve->SaveToSource();
        break;
      default:
        break;
    }
  }
}

void ApplyProcessingToCurve(shapeC3D* trial, wxPlotCurve* curve, const wxArrayString& entries) {
  // The cast gives null for a null curve too, so this one test covers both cases.
  auto* motion = dynamic_cast<MyCurve*>(curve);
  if (!motion || !motion->HasSamples()) return;
  const int first = motion->GetFirstIndex();
  // The visible range may reach past the samples, so its end is cut to the last one; a range left
  // empty returns below.
  const int last = std::min(motion->GetLastIndex(), motion->GetCount() - 1);
  if (first < 0 || last < first) return;
  // Visible samples 100 to 299 are passed as a pointer to sample 100 and a count of 200.
  ApplyProcessing(motion->GetYData() + first, last - first + 1, motion->GetRate(), entries, curve,
                  trial);
}
