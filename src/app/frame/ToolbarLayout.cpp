#include "app/frame/ToolbarLayout.h"

#include <algorithm>

std::vector<ToolbarPlace> ToolbarPlaces(int screenWidth) {
  if (screenWidth > kNarrowScreenWidth)
    return {{"tbFile", false, 10}, {"tbEdit", false, 10},  {"tbModel", false, 10},
            {"tbPlot", false, 10}, {"tbGraph", false, 10}, {"tbScipt", false, 1},
            {"tbHelp", false, 1},  {"tbPlay", true, 10},   {"tbTime", true, 10}};
  // Model, Plot and Graph together are wider than a window of 1024 pixels, which would show
  // the Graph bar's zoom tools past its edge, out of reach: Graph joins the short first band.
  return {{"tbFile", false, 10}, {"tbEdit", false, 10}, {"tbGraph", false, 10},
          {"tbScipt", false, 1}, {"tbHelp", false, 1},  {"tbModel", false, 2},
          {"tbPlot", false, 2},  {"tbPlay", true, 10},  {"tbTime", true, 10}};
}

TimeBarWidths FitTimeBox(int needed, int box, int slider) {
  if (needed <= box) return {box, slider, true};
  const int given = std::clamp(needed - box, 0, std::max(0, slider - kMinTimeSliderWidth));
  return {box + given, slider - given, box + given >= needed};
}
