/*
 * Hands out references, so a write through one reaches every later reader.
 */
#include "plot/PlotSettings.h"

PlotColours& PlotClassColours() {
  static PlotColours colours;
  return colours;
}

PlotOptions& PlotProgramOptions() {
  static PlotOptions options;
  return options;
}
