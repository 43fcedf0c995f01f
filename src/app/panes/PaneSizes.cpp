#include "app/panes/PaneSizes.h"

#include <algorithm>

PaneSizes PaneSizesFor(const wxSize& screen, int minimumWidth) {
  const int w = std::max(screen.x / 8, minimumWidth), h = screen.y / 3;
  PaneSizes sizes;
  sizes.settingsBook = {w, h};
  sizes.tree = {w, h};
  sizes.functionTree = {w, 2 * h / 3};
  sizes.javaScriptTree = {w, 2 * h};
  sizes.cScriptGrid = {w, 100};
  sizes.valuesGrid = {w, h / 2};
  sizes.functionList = {w, h / 3};
  return sizes;
}
