/*
 * Holds process-wide view settings in file-local variables; the index setter drops values outside
 * the table, so the rate lookup can fall back on the stored index without checking it.
 */
#include "canvas/ViewSettings.h"

#include <wx/fileconf.h>

namespace {

constexpr double kTimecodeRates[] = {23.976, 24, 25, 29.97, 30, 50, 59.94, 60};
constexpr int kRateCount = sizeof(kTimecodeRates) / sizeof(kTimecodeRates[0]);

int rateIndex = 4;
bool timecodeDisplay = false;
bool defaultShowButtons = true;

}  // namespace

double GetTimecodeRate(int index) {
  if (index < 0 || index >= kRateCount) index = rateIndex;
  return kTimecodeRates[index];
}

int GetTimecodeRateIndex() {
  return rateIndex;
}

void SetTimecodeRateIndex(int index) {
  if (index >= 0 && index < kRateCount) rateIndex = index;
}

bool GetTimecodeDisplay() {
  return timecodeDisplay;
}

void SetTimecodeDisplay(bool on) {
  timecodeDisplay = on;
}

bool GetDefaultShowButtons() {
  return defaultShowButtons;
}

void SetDefaultShowButtons(bool show) {
  defaultShowButtons = show;
}

wxConfigBase* InstallApplicationConfig(const wxString& localFile) {
  auto* config =
      new wxFileConfig("Varodyn", "Corvenna", localFile, wxString(), wxCONFIG_USE_LOCAL_FILE);
  // Reading a missing key with a default also writes that default into the configuration, so the
  // file comes to list the settings in use.
  config->SetRecordDefaults(true);
  return wxConfigBase::Set(config);
}
