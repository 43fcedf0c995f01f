// The choice lists the body-model pages share, read from the trial shown. Names come from the
// trial's 8-bit texts, so a Latin-1 label shows as its characters.
#pragma once

#include <wx/propgrid/property.h>

class C3DModel;
class TC3DData;
class shapeC3D;

// One entry per marker of the trial object's marker list, valued by its 0-based index; with a
// head, that entry first with value -1.
wxPGChoices MarkerChoices(shapeC3D* object, const wxString& head = wxString());

// "none" with value noneValue, then each channel whose label the trial can give, valued by its
// 1-based number plus numberShift (0 for 1-based values, -1 for 0-based ones). An unlabelled
// channel is left out and the later ones keep their numbers.
wxPGChoices ChannelChoices(TC3DData* trial, int noneValue, int numberShift);

// "Ext. contact" (translated) with value -1, then every segment's name valued by its index.
wxPGChoices SegmentChoices(C3DModel* model);

// "X", "Y", "Z" valued 0, 1, 2.
wxPGChoices AxisChoices();
