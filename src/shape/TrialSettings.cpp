/*
 * Builds the settings on first use and hands out that one record.
 */
#include "shape/TrialSettings.h"

TrialSettings& CurrentTrialSettings() {
  static TrialSettings settings;
  return settings;
}
