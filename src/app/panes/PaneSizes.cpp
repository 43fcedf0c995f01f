#include "app/panes/PaneSizes.h"

#include <algorithm>

namespace {

// A pane's border within the share the docking manager lets it take.
constexpr int kPaneBorder = 4;

}  // namespace

PaneSizes PaneSizesFor(const wxSize& screen, int minimumWidth, int dataWidth) {
  const int dockMost = screen.x * kSidePaneShare / 100 - kPaneBorder;
  const int w = std::min(std::max(screen.x / 8, minimumWidth), dockMost), h = screen.y / 3;
  // The dock is as wide as its widest pane: both books take that width.
  const int side = std::max(w, std::min(dataWidth, dockMost));
  PaneSizes sizes;
  sizes.settingsBook = {side, h};
  sizes.workspaceBook = {side, 400};
  sizes.tree = {w, h};
  sizes.functionTree = {w, 2 * h / 3};
  sizes.javaScriptTree = {w, 2 * h};
  sizes.cScriptGrid = {w, 100};
  sizes.valuesGrid = {w, h / 2};
  sizes.functionList = {w, h / 3};
  return sizes;
}
