// The post-run refresh switch of the script runner: true at the start of every run; a script
// may clear it (Vd.ResetData(false)) so that the trial is not rebuilt after a successful run.
#pragma once

void HostSetRefreshAfterRun(bool refresh);
bool HostRefreshAfterRun();
