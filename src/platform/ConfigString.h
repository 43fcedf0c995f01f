// The reader of texts from a configuration, beside the reader of numbers.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// The text stored under key, or defaultValue (empty when null) when the key is missing. A null
// config answers the default.
wxString ReadConfigString(wxConfigBase* config, const wxString& key, const char* defaultValue);
