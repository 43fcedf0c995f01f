// What the three drop-down arrows of the Plot toolbar offer: the items of each menu as a function
// of what is selected at the moment the arrow is pressed, and the body-model quantity each model
// command plots. The frame gathers the selection (MyFramePlotMenus.cpp) and pops the menu up.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

#include "plot/commands/PlotPagePictures.h"

class wxMenu;
class wxPoint;
class wxWindow;

// What the menus read of the selection.
struct PlotSelectionFacts {
  int markers = 0;   // selected markers of every trial of the current canvas
  int joints = 0;    // selected joints of the trial's model
  int segments = 0;  // selected segments, the CoM included; more than two count as none
  bool segmentKinematics = false;  // the model's segment results are computed
  bool jointResults = false;       // the model's joint results are computed
  bool comAlone = false;           // the one selected segment is the centre of mass
  wxString jointName;              // the object name of the first selected joint
  wxString segmentName;            // one segment's object name, or "first picked - other" for two
  int points = 0;                  // points and channels selected in the data tree
  int channels = 0;
};

// One item of a menu; a separator has id 0. Items without a picture have hasPicture false.
struct PlotMenuItem {
  int id;
  wxString label;
  bool hasPicture;
  PlotPicture picture;
};
using PlotMenuItems = std::vector<PlotMenuItem>;

// The menus of the tools 6866 (model quantities or marker plots), 6874 (new multi-plot) and
// 6888 (add curves); an empty list shows no menu.
PlotMenuItems NewPlotMenuItems(const PlotSelectionFacts& facts);
PlotMenuItems MultiPlotMenuItems(const PlotSelectionFacts& facts);
PlotMenuItems AddCurveMenuItems(const PlotSelectionFacts& facts);

// A popup menu of the items, with their pictures and empty help texts; the caller owns it.
wxMenu* MakePlotMenu(const PlotMenuItems& items);

// The body-model quantity code (0-26) a model command id plots; -1 for another id.
int ModelQuantityOfCommand(int id);

// Shows the menu at the point of the window (its client coordinates) and returns once it is
// closed; the chosen item reaches the window as a menu command. Replaceable for tests; the
// default is the window's PopupMenu.
using PlotMenuPopup = std::function<void(wxWindow* window, wxMenu* menu, const wxPoint& at)>;
PlotMenuPopup& PlotMenuPopupPrompt();
