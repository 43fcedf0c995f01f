/*
 * Holds the one set of processing settings, created at the first call and handed out by reference,
 * and maps pipeline entries to operations.
 */
#include "plot/commands/ProcessingSettings.h"

#include <wx/intl.h>

#include <string>

#include "platform/Text8.h"
#include "platform/TextCase.h"

ProcessingSettings& CurrentProcessingSettings() {
  static ProcessingSettings settings;
  return settings;
}

// The order must match the ProcessingOperation values, because a name's index is cast to the
// operation. wxTRANSLATE only marks the texts for the message catalogue; the translation happens
// at comparison.
const char* const ProcessingOperationNames[kProcessingOperationCount] = {
    wxTRANSLATE("Differentiate"), wxTRANSLATE("Integration"), wxTRANSLATE("Filter"),
    wxTRANSLATE("Scale Factor"),  wxTRANSLATE("Add Offset"),  wxTRANSLATE("Base Line"),
    wxTRANSLATE("Clear data"),    wxTRANSLATE("Fill Gap"),    wxTRANSLATE("Save to datafile"),
};

ProcessingOperation FindProcessingOperation(const wxString& entry) {
  if (entry.empty()) return kProcessNone;
  // The untranslated names compare in ASCII, whatever the locale's case rules (a Turkish
  // locale would not fold "FILTER" onto "Filter").
  const std::string text = platform::FromWx(entry);
  for (int k = 0; k < kProcessingOperationCount; ++k) {
    const char* name = ProcessingOperationNames[k];
    if (platform::EqualNoCase(text.c_str(), name) ||
        entry.IsSameAs(wxGetTranslation(name), false))
      return ProcessingOperation(k);
  }
  return kProcessNone;
}
