/*
 * Builds the label and value lists from which the model pages make their choice rows. Each value
 * is the number the model stores, so a row can select its entry straight from a field. A null
 * trial or model leaves just the fixed entries.
 */
#include "app/model/ModelChoices.h"

#include <wx/intl.h>

#include "C3DFile/C3DData.h"
#include "model/gl/C3DModel.h"
#include "platform/Text8.h"
#include "shape/MarkerDisplay.h"
#include "shape/trial/ShapeC3D.h"

wxPGChoices MarkerChoices(shapeC3D* object, const wxString& head) {
  wxPGChoices choices;
  if (!head.empty()) choices.Add(head, -1);
  if (!object || !object->markers) return choices;
  for (int m = 0; m < object->markerCount; ++m) choices.Add(object->markers[m].name, m);
  return choices;
}

wxPGChoices ChannelChoices(TC3DData* trial, int noneValue, int numberShift) {
  wxPGChoices choices;
  choices.Add("none", noneValue);
  if (!trial) return choices;
  char label[TC3DData::kTextSize];
  // With a shift of -1, channel 5 is valued 4, even if channel 3 was skipped.
  for (int channel = 1; channel <= trial->GetChannelCount(); ++channel)
    if (trial->GetChannelLabel(label, channel))
      choices.Add(platform::ToWx(label), channel + numberShift);
  return choices;
}

wxPGChoices SegmentChoices(C3DModel* model) {
  wxPGChoices choices;
  choices.Add(_("Ext. contact"), -1);
  if (!model) return choices;
  for (int s = 0; s < model->SegmentCount && s < TKelvraModel::kMaxSegments; ++s) {
    const TModelBody* body = model->Bodies[s];
    // An empty slot still gets a blank entry, so every value stays equal to its segment index.
    choices.Add(body ? platform::ToWx(body->Name) : wxString(), s);
  }
  return choices;
}

wxPGChoices AxisChoices() {
  wxPGChoices choices;
  choices.Add("X", 0);
  choices.Add("Y", 1);
  choices.Add("Z", 2);
  return choices;
}
