// The sizes of the workspace panes' controls, all from the screen size (integer division): an
// eighth of the screen wide, but never narrower than the width their labels and values need,
// unless two such panes would take more than half the screen from the views; and a third of it
// high for most of them. The workspace book alone may be as wide as its labels and values need up
// to what the docking manager lets a side pane take: its choices' texts are the longest shown.
#pragma once

#include <wx/gdicmn.h>

struct PaneSizes {
  wxSize settingsBook;    // the data-settings notebook
  wxSize workspaceBook;   // the workspace notebook, 400 high
  wxSize tree;            // data, model and C library trees, and the property grids in bars
  wxSize functionTree;    // Zelt function tree: two thirds of a tree
  wxSize javaScriptTree;  // JavaScript library tree: two trees high
  wxSize cScriptGrid;     // 100 high
  wxSize valuesGrid;      // half a tree high
  wxSize functionList;    // a third of a tree high
};

// The data-settings book likewise takes what its tree rows and its grid's values need
// (dataWidth), up to what the docking manager lets a side pane take.
PaneSizes PaneSizesFor(const wxSize& screen, int minimumWidth = 0, int dataWidth = 0);

// The share of the frame's width the docking manager lets a side pane take, in percent (its dock
// size constraint).
constexpr int kSidePaneShare = 39;
