// The one reader of doubles from the configuration. Numbers are stored as text; a value written
// with "." reads back right whatever the user's locale, and one written by a locale with another
// decimal separator still reads back in that locale.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// The number stored under key, or defaultValue when the key is missing, empty or not a number.
// A null config answers 0, not the default.
double ReadConfigDouble(wxConfigBase* config, const wxString& key, double defaultValue);
