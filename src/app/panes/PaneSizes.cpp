#include "app/panes/PaneSizes.h"

#include <algorithm>

namespace {

// The borders and sashes of the two side panes and the views between them.
constexpr int kSideFrames = 24;
// A pane's border within the share the docking manager lets it take.
constexpr int kPaneBorder = 4;

}  // namespace

PaneSizes PaneSizesFor(const wxSize& screen, int minimumWidth, int dataWidth) {
  // The two side panes together leave the views at least half the screen.
  const int widest = (screen.x / 2 - kSideFrames) / 2;
  const int w = std::min(std::max(screen.x / 8, minimumWidth), widest), h = screen.y / 3;
  PaneSizes sizes;
  const int dockMost = screen.x * kSidePaneShare / 100 - kPaneBorder;
  sizes.settingsBook = {std::max(w, std::min(dataWidth, dockMost)), h};
  sizes.workspaceBook = {std::max(w, std::min(minimumWidth, dockMost)), 400};
  sizes.tree = {w, h};
  sizes.functionTree = {w, 2 * h / 3};
  sizes.javaScriptTree = {w, 2 * h};
  sizes.cScriptGrid = {w, 100};
  sizes.valuesGrid = {w, h / 2};
  sizes.functionList = {w, h / 3};
  return sizes;
}
