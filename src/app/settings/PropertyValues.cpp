/*
 * Translates between the values a property grid hands out, wxColour and the scene's float
 * channels, and builds drop-downs whose choices are found by value.
 */
#include "app/settings/PropertyValues.h"

#include <wx/intl.h>
#include <wx/propgrid/advprops.h>

wxColour ColourOf(const wxVariant& value) {
  // The variant's type name tells the two forms apart, since each needs its own extraction.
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
  // Index searches the entries' values, so 7 in a list numbered 0 to 3 leaves the property
  // unspecified.
  if (choices.Index(value) != wxNOT_FOUND)
    property->SetValue(static_cast<long>(value));
  else
    property->SetValueToUnspecified();
  return property;
}

wxColour ColourOfChannels(const float rgb[3]) {
  // 0.5 gives 127.5, cut to 127.
  auto byte = [](float v) { return static_cast<unsigned char>(static_cast<int>(v * 255)); };
  return wxColour(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), 255);
}

void SetChannels(float rgb[3], const wxColour& colour) {
  rgb[0] = colour.Red() / 255.0f;
  rgb[1] = colour.Green() / 255.0f;
  rgb[2] = colour.Blue() / 255.0f;
}

wxPGChoices TranslatedChoices(std::initializer_list<const char*> texts) {
  wxPGChoices choices;
  int value = 0;
  for (const char* text : texts) choices.Add(wxGetTranslation(text), value++);
  return choices;
}
