// The texts and scales the plot page takes from a trial for its curves: point and channel labels
// as window text, the label suffixes of marker components, and a point's scale.
#pragma once

#include <wx/string.h>

class TC3DData;

namespace trial_labels {

// The label of a 0-based point, or of a 1-based channel; empty when the trial has none.
wxString PointLabel(TC3DData* trial, int point);
wxString ChannelLabel(TC3DData* trial, int channel);
// ".x", ".y", ".z", ".n" (position), ".vx"... (order 1) or ".ax"... (order 2) for component 0
// to 3; orders other than 1 and 2 take the position suffixes.
const char* MarkerSuffix(int order, int component);
// What a point's values are divided by to give metres: its own units per metre, or 1 for a
// computed point (an angle, a force...), which has no length unit.
double PointScale(TC3DData* trial, int point);

}  // namespace trial_labels
