#include "platform/ConfigDouble.h"

#include <wx/confbase.h>

#include "platform/Numbers.h"

double ReadConfigDouble(wxConfigBase* config, const wxString& key, double defaultValue) {
  if (!config) return 0.0;
  // Reading with a default writes the empty text back when the configuration records defaults.
  wxString text;
  config->Read(key, &text, wxString());
  double value = 0.0;
  // First as written by this program ("." whatever the locale), then in the user's locale.
  if (text.ToCDouble(&value) || text.ToDouble(&value)) return value;
  return defaultValue;
}

void WriteConfigDouble(wxConfigBase* config, const wxString& key, double value) {
  config->Write(key, wxString(platform::FormatC("%g", value)));
}
