/*
 * Converts between property grid values and plain ones.
 */
#include "app/PropertyValues.h"

#include <wx/propgrid/advprops.h>

wxColour ColourOf(const wxVariant& value) {
  // This variant type wraps the colour together with its choice index, so it needs its own
  // extraction.
  if (value.GetType() == "wxColourPropertyValue") {
    wxColourPropertyValue held;
    held << value;
    return held.m_colour;
  }
  wxColour colour;
  colour << value;
  return colour;
}

wxEnumProperty* ChoiceProperty(const wxString& label, const wxString& name, wxPGChoices choices,
                               int value) {
  auto* property = new wxEnumProperty(label, name, choices);
  // Looks up by value, not position: with entries valued 1, 2 and 4, a 3 selects nothing.
  if (choices.Index(value) != wxNOT_FOUND)
    property->SetValue(static_cast<long>(value));
  else
    property->SetValueToUnspecified();
  return property;
}
