// The sizes of the workspace panes' controls, all from the screen size (integer division): an
// eighth of the screen wide, but never narrower than the width their labels and values need,
// up to what the docking manager lets the side dock take; and a third of it high for most of
// them. The two side books share one dock beside the views, one above the other, so that the
// views keep the rest of the width: both are as wide as the wider of them needs (the workspace
// book's choices' texts are the longest shown) up to the dock's share.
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
// (dataWidth), up to what the docking manager lets the side dock take.
PaneSizes PaneSizesFor(const wxSize& screen, int minimumWidth = 0, int dataWidth = 0);

// The share of the frame's width the docking manager lets the side dock take, in percent (its
// dock size constraint): the views keep the larger part of the window at any size.
constexpr int kSidePaneShare = 39;
