// Helpers the property pages share: reading a colour from a changed property's value, and a
// choice property that shows the entry of a stored value.
#pragma once

#include <wx/colour.h>
#include <wx/propgrid/props.h>
#include <wx/variant.h>

// The colour a colour property's value holds (as a plain colour or with its choice index).
wxColour ColourOf(const wxVariant& value);

// A drop-down of choices showing the entry whose value is value; a value that no entry has
// shows no entry.
wxEnumProperty* ChoiceProperty(const wxString& label, const wxString& name, wxPGChoices choices,
                               int value);
