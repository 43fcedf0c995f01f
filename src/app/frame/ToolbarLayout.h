// Where the nine toolbars dock on a first start, by the width of the primary display: a wide
// screen holds two top bands (File, Edit, Model, Plot, Graph; then Script, Help), a narrower one
// three (File, Edit, Graph; Model, Plot; Script, Help). Play and Time share the bottom band.
// Panes of one direction and layer form one band in the order they are added; layer 10 lies
// outermost.
#pragma once

#include <vector>

struct ToolbarPlace {
  const char* name;  // the pane name, the key of the saved docking layout
  bool bottom;       // docked at the bottom, else at the top
  int layer;
};

// The screen widths above this one get the two-band arrangement.
constexpr int kNarrowScreenWidth = 1440;

// The nine panes in the order they are added.
std::vector<ToolbarPlace> ToolbarPlaces(int screenWidth);

// The Time toolbar's time box and frame slider, widths in pixels.
struct TimeBarWidths {
  int box;
  int slider;
  bool fits;  // the box shows the text whole
};

// The slider never gives up more than this.
constexpr int kMinTimeSliderWidth = 150;

// For a text needed pixels wide in a box of width box beside a slider of width slider: the box
// grows by what it lacks and the slider narrows by as much, down to kMinTimeSliderWidth, so that
// the bar keeps its width and the bars beside it their places. A box never narrows.
TimeBarWidths FitTimeBox(int needed, int box, int slider);
