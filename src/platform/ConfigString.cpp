/*
 * Reads a text setting; a key stored with an empty text answers that empty text, not the default.
 */
#include "platform/ConfigString.h"

#include <wx/confbase.h>

#include "platform/Text8.h"

wxString ReadConfigString(wxConfigBase* config, const wxString& key, const char* defaultValue) {
  const wxString fallback = defaultValue ? platform::ToWx(defaultValue) : wxString();
  if (!config) return fallback;
  wxString text;
  if (!config->Read(key, &text)) return fallback;
  return text;
}
