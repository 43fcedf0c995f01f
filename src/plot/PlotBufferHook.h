// The samples of the selected curve, published to whoever reads them (the script host installs
// its receiver at start; without one, publishing does nothing). x is null for a time curve;
// first and last are the frame range the receiver reports with them.
#pragma once

using PlotBufferHook = void (*)(const double* x, const double* y, int count, int first, int last);

// Installs the receiver (null: none) and answers the previous one.
PlotBufferHook SetPlotBufferHook(PlotBufferHook hook);
// Hands the samples to the receiver, when one is installed.
void PublishPlotBuffer(const double* x, const double* y, int count, int first, int last);
