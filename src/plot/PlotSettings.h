// Values shared by every plot window of the program: the colours a new window starts with and
// the plot options that the building and export code reads (the display switches are static
// members of wxPlotWindow). The main frame loads them from the configuration at start-up and
// saves them at exit; they live for the whole program and are touched on the GUI thread only.
#pragma once
#include <wx/colour.h>

// The colours a new plot window starts with; a window's colour setters write back here, so the
// next window opens with the colour last chosen while open windows keep theirs.
struct PlotColours {
  wxColour background{255, 255, 200};  // "plot/plot_bk_color"
  wxColour event{128, 128, 128};       // "plot/plot_event_color"
  wxColour axis{0, 0, 0};              // "plot/plot_axis_color"
  wxColour label{0, 0, 0};             // "plot/plot_label_color"
  wxColour invalid{196, 196, 196};     // "plot/plot_invalid_color"
  wxColour curve{0, 0, 0};             // "plot/plot_curve_color": both pens of a new curve
  wxColour leftEvent{255, 0, 0};       // "plot/plot_left_event_color": context with "Left"
  wxColour rightEvent{0, 255, 0};      // "plot/plot_right_event_color": context with "Right"
  wxColour generalEvent{0, 0, 255};    // "plot/plot_gen_event_color"
  wxColour selection{0, 0, 255};       // "plot/plot_selection_color"
};

// Program-wide options read by the plot builders and the clipboard export.
struct PlotOptions {
  bool calcNorm = false;    // "plot/plot_calc_norm": velocity/acceleration plots get a norm curve
  bool copyHeader = true;   // "plot/plot_copy_header": copied tables start with the labels
  bool copyTime = false;    // "plot/plot_copy_time": copied tables carry time columns
  bool copyEvents = false;  // "plot/plot_copy_events": copied tables carry an events column
  // The application's Edit Data setting ("File/Use_Edit_Data"): only when it is on does a drag
  // with Alt held edit the samples of a curve. The frame keeps this copy in step with it.
  bool useEditData = false;
};

// The one copy of each record (made on first use, so nothing depends on static start-up order).
PlotColours& PlotClassColours();
PlotOptions& PlotProgramOptions();
