/*
 * Keeps a single receiver for the whole program in a function-local static; publishing calls it
 * directly, before PublishPlotBuffer returns.
 */
#include "plot/PlotBufferHook.h"

namespace {
PlotBufferHook& Receiver() {
  static PlotBufferHook hook = nullptr;
  return hook;
}
}  // namespace

PlotBufferHook SetPlotBufferHook(PlotBufferHook hook) {
  const PlotBufferHook previous = Receiver();
  Receiver() = hook;
  return previous;
}

void PublishPlotBuffer(const double* x, const double* y, int count, int first, int last) {
  if (Receiver()) Receiver()(x, y, count, first, last);
}
