// Helpers the property pages share: reading a colour from a changed property's value, colours
// of 0..1 channels, and a choice property that shows the entry of a stored value.
#pragma once

#include <wx/colour.h>
#include <wx/propgrid/props.h>
#include <wx/variant.h>

#include <initializer_list>

// The colour a colour property's value holds (as a plain colour or with its choice index).
wxColour ColourOf(const wxVariant& value);

// Colours of the scene are channels of 0..1: the grid shows each truncated to a byte (opaque),
// and a colour chosen there is stored as byte / 255.
wxColour ColourOfChannels(const float rgb[3]);
void SetChannels(float rgb[3], const wxColour& colour);

// The texts, translated, as choices numbered from 0.
wxPGChoices TranslatedChoices(std::initializer_list<const char*> texts);

// A drop-down of choices showing the entry whose value is value; a value that no entry has
// shows no entry.
wxEnumProperty* ChoiceProperty(const wxString& label, const wxString& name, wxPGChoices choices,
                               int value);
