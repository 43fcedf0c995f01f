// Values every motion view shares, loaded and saved by the shell: the timecode display rates
// with their current index, whether the time display shows a timecode, and whether new views
// show their cursor-mode buttons. Also the application configuration the views read.
// GUI thread only.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// Rate of the timecode table at index (0 to 7); any other index gives the current rate.
double GetTimecodeRate(int index);
int GetTimecodeRateIndex();
// Indexes outside 0 to 7 are ignored.
void SetTimecodeRateIndex(int index);

// The time display shows hours:minutes:seconds:frames instead of seconds.
bool GetTimecodeDisplay();
void SetTimecodeDisplay(bool on);

// Whether views created from now on show their cursor-mode buttons (on at start).
bool GetDefaultShowButtons();
void SetDefaultShowButtons(bool show);

// Installs a configuration on the local file alone (vendor "Corvenna", application "Varodyn",
// defaults recorded) as the global one that wxConfigBase::Get answers; returns the previous
// global configuration, which the caller owns again.
wxConfigBase* InstallApplicationConfig(const wxString& localFile);
