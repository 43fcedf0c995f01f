// The one reader and writer of doubles in the configuration. Numbers are stored as text; a value
// written with "." reads back right whatever the user's locale, and one written by a locale with
// another decimal separator still reads back in that locale.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// The number stored under key, or defaultValue when the key is missing, empty or not a number.
// A null config answers 0, not the default.
double ReadConfigDouble(wxConfigBase* config, const wxString& key, double defaultValue);

// Stores value as "%g" text in the C locale: wx's own double writer follows the process locale
// ("1,5" under a decimal-comma locale), which a reader in another locale cannot take back.
void WriteConfigDouble(wxConfigBase* config, const wxString& key, double value);
