#include "plot/commands/ProcessingSettings.h"

#include <wx/intl.h>

ProcessingSettings& CurrentProcessingSettings() {
  static ProcessingSettings settings;
  return settings;
}

const char* const ProcessingOperationNames[kProcessingOperationCount] = {
    wxTRANSLATE("Differentiate"), wxTRANSLATE("Integration"), wxTRANSLATE("Filter"),
    wxTRANSLATE("Scale Factor"),  wxTRANSLATE("Add Offset"),  wxTRANSLATE("Base Line"),
    wxTRANSLATE("Clear data"),    wxTRANSLATE("Fill Gap"),    wxTRANSLATE("Save to datafile"),
};

ProcessingOperation FindProcessingOperation(const wxString& entry) {
  if (entry.empty()) return kProcessNone;
  for (int k = 0; k < kProcessingOperationCount; ++k) {
    const char* name = ProcessingOperationNames[k];
    if (entry.IsSameAs(name, false) || entry.IsSameAs(wxGetTranslation(name), false))
      return ProcessingOperation(k);
  }
  return kProcessNone;
}
