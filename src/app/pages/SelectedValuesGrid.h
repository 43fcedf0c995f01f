// The selected-values panel: the grid that shows SelectedValues and the text its Save writes.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

// The fields of one value line: cut at tabs, runs of tabs counting as one, no empty field.
wxArrayString ValueFields(const wxString& line);

// The saved form of the lines: "\n" between lines, none after the last. With csv every field is
// followed by ";"; otherwise each line is written as it stands, tabs included.
wxString ValuesFileText(const wxArrayString& lines, bool csv);

// Asks where to save the values; an empty text when cancelled. Tests replace it.
using ValuesSavePrompt = std::function<wxString(wxWindow* parent)>;
ValuesSavePrompt& ValuesSavePath();
