// What the plot commands of the main frame (the processing pipeline and the XY graph) need of
// the frame: its current page lookups, the plot-page upkeep, the side-panel controls and the
// views book that new plot pages join. The main frame implements it; tests use a stand-in.
#pragma once

#include <wx/string.h>

class MyPlotC3D;
class myGLCanvas;
class shapeC3D;
class wxAuiNotebook;
class wxListBox;

// The number in the title of the next plot page ("walk01:Plot 3"): 1 at program start, raised by
// every new plot page and never reset.
extern int PlotPageNumber;

class PlotFrameCalls {
 public:
  virtual ~PlotFrameCalls() = default;

  // ---- Page lookup ----
  // The canvas of the current page, its main trial object when that is a motion trial, and the
  // selected page when it is a plot page; null when there is none.
  virtual myGLCanvas* GetCurrentCanvas() = 0;
  virtual shapeC3D* GetCurrentMotion() = 0;
  virtual MyPlotC3D* GetSelectedPlot() = 0;

  // ---- Plot pages ----
  // Every plot page bound to the canvas rebuilds its curves from the data.
  virtual void ReloadPlotsOf(myGLCanvas* canvas) = 0;
  // The central notebook that new plot pages are appended to; null before it exists.
  virtual wxAuiNotebook* GetViewsBook() = 0;
  virtual void UpdateMenuState() = 0;
  // The Graph properties page shows the plot.
  virtual void ShowGraphProperties(MyPlotC3D* plot) = 0;
  // The cursor-value text of the plot toolbar.
  virtual void SetPlotValuesText(const wxString& text) = 0;

  // ---- Processing pipeline ----
  // The folder pipeline files are saved to and loaded from; may be empty.
  virtual wxString GetPipelineDir() = 0;
  // The side panel's "Selected Functions" list, which holds the pipeline; null without it.
  virtual wxListBox* GetPipelineList() = 0;
};
