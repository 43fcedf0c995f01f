// The main frame as a motion view sees it. The view sends it command ids as command events that
// it handles at once, inside the view's call, and asks it to bring its menus, tree, plot cursors
// and time line up to date through Update. The application's main frame derives from it; the
// status bar, time text, slider and gauge the frame hands to a view are plain wx controls.
#pragma once

#include <wx/frame.h>

class ViewFrame : public wxFrame {
 public:
  using wxFrame::wxFrame;
  // The frame's window update; the main frame adds its menu state, tree selection, plot cursors
  // and time line.
  void Update() override { wxFrame::Update(); }
};
