// The plot buffer (a copy of the samples the selected plot curve publishes) and the console
// requests of the host data API.
#include <vector>

#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostState.h"

using host_detail::State;

namespace {

// Both vectors have the same length; two empty ones mean that nothing is published.
struct PlotBuffer {
  std::vector<double> x, y;
  int first = 0;
  int last = 0;
};

PlotBuffer& Plot() {
  static PlotBuffer buffer;
  return buffer;
}

// Serves either vector, since x and y are filled to one length and y's size counts for both. The
// pointer leads into the buffer itself, so it holds only until the next HostSetPlotBuffer.
const double* Published(const std::vector<double>& samples, int* first, int* last, int* count) {
  const PlotBuffer& plot = Plot();
  if (first) *first = plot.first;
  if (last) *last = plot.last;
  if (count) *count = int(plot.y.size());
  return plot.y.empty() ? nullptr : samples.data();
}

}  // namespace

void HostSetPlotBuffer(const double* x, const double* y, int count, int first, int last) {
  PlotBuffer& plot = Plot();
  // Resetting before the test makes a null y or a count of 0 drop the previous curve, first and
  // last included.
  plot = PlotBuffer();
  if (!y || count <= 0) return;
  plot.y.assign(y, y + count);
  plot.x.resize(size_t(count));
  // Without x the sample index stands in: three samples get 0, 1 and 2.
  for (int i = 0; i < count; ++i) plot.x[size_t(i)] = x ? x[i] : double(i);
  plot.first = first;
  plot.last = last;
}

const double* HostGetPlotYBuffer(int* first, int* last, int* count) {
  return Published(Plot().y, first, last, count);
}

const double* HostGetPlotXBuffer(int* first, int* last, int* count) {
  return Published(Plot().x, first, last, count);
}

int HostGetPlotFirst() {
  return Plot().first;
}

int HostGetPlotLast() {
  return Plot().last;
}

void HostClearOutput() {
  if (State().frame) State().frame->ClearLog();
}

void HostCopyOutput() {
  if (State().frame) State().frame->CopyLog();
}

void HostSaveOutput(const wxString& path) {
  // Stored before SaveLog runs, and kept even without a frame.
  State().outputFileName = path;
  if (State().frame) State().frame->SaveLog(false);
}

wxString HostGetOutputFileName() {
  return State().outputFileName;
}
