// The operations of the processing pipeline on one buffer of samples, in place, with the current
// processing settings. A sample of exactly 0 is missing: the kernels run with 0 as their missing
// value, and scale, offset and base line leave zeros at 0.
#pragma once

#include <wx/arrstr.h>

class shapeC3D;
class wxPlotCurve;

// Operations 0, 1 and 2: derivative, cumulative integral, low-pass filter.
void ProcessDifferentiate(double* samples, int count, double rate);
void ProcessIntegrate(double* samples, int count, double rate);
void ProcessFilter(double* samples, int count, double rate);
// Operations 3, 4 and 7.
void ProcessScale(double* samples, int count);
void ProcessOffset(double* samples, int count);
void ProcessFillGap(double* samples, int count);
// Operation 5: the mean of the non-zero samples of a window is taken from every non-zero sample.
// With the base_line setting the window is windowStart..windowEnd (a start outside the buffer
// starts at 0, an end before the start ends at the last sample); otherwise the whole buffer.
void ProcessBaseLine(double* samples, int count, int windowStart, int windowEnd);

// Runs every entry in order over the buffer; entries that name no operation are skipped. With a
// curve, the base-line window is its plot's selection counted from the curve's first visible
// sample (samples[0]); with a trial object, the object is marked modified at once, and "Save to
// datafile" writes the curve back into its trial.
void ApplyProcessing(double* samples, int count, double rate, const wxArrayString& entries,
                     wxPlotCurve* curve, shapeC3D* trial);
// ApplyProcessing over the visible samples of a motion curve; other samples keep their values.
// Curves that are not motion curves, or have no samples, are left alone.
void ApplyProcessingToCurve(shapeC3D* trial, wxPlotCurve* curve, const wxArrayString& entries);
