// What the page on the data grid was built for. The pages hold snapshots only; the change
// handler reads this to know which point, plate, link, movie, event and trial object an edit of
// the page on screen belongs to. Each field keeps its value until the next page of its kind.
#pragma once

#include <wx/string.h>

class myGLCanvas;

struct DataPageState {
  // The canvas whose trial the page shows: an edit made while another canvas is current (a plot
  // or movie page of another trial selected since) must not land in that other trial.
  myGLCanvas* canvas = nullptr;  // compared, never used
  int pointIndex = -1;  // the point page's 0-based point; -1 after a channel page
  int drawingMarker = -1;  // the drawing page's 0-based marker; -1 when it shows none
  int plateIndex = -1;  // the force-plate page's 0-based plate
  int linkIndex = -1;   // the link page's link or the movie page's movie, whichever came last
  // The trial object of the point and drawing pages within the current canvas (empty: the
  // main one), so that a page built for an added trial edits that trial.
  wxString fileName;
  // The event page's event: edits act on it wherever the canvas has moved since.
  wxString eventName;
  int eventFrame = -1;
};
