// How one marker of a trial is shown in the 3D scene. The trial object owns one record per
// marker, in point order; the stick structure reads them to draw the spheres of its points.
// The member initialisers are the values every reset of the trial's display gives a record,
// apart from the name, which the reset takes from the marker's label.
#pragma once

#include <wx/string.h>

struct MarkerDisplay {
  float red = 1, green = 1, blue = 0;  // 0 to 1: yellow
  int selectionOrder = 0;              // 0 = not selected, else place in the selection order
  bool highlighted = false;            // drawn with its stippled box and its name
  float size = 0.015f;                 // sphere radius in metres
  wxString name;
  bool visible = true;
  bool showName = false;
  bool showNumber = false;  // 1-based number beside the marker (with the name when both)
  float zoom = 3.0f;        // handles and box relative to size
  bool trajectory = false;  // path drawn around the current frame
  float trajectoryWidth = 2.0f;
  int before = 0;  // frames of path after the current frame; -1 = to the last frame
  int after = 0;   // frames of path before the current frame; -1 = from the first frame
  double position[3] = {0, 0, 0};  // metres, at the current frame
  bool editable = false;           // moves when the selection is dragged
};
