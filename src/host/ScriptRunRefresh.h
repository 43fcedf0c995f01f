// Whether the script runner rebuilds the trial and refreshes its views after a successful run.
// The runner sets it before every run; a script may switch the refresh off for its own run
// (the JavaScript data object's ResetData), for example when it left the trial as it was.
#pragma once

void SetScriptRefreshAfterRun(bool refresh);
bool GetScriptRefreshAfterRun();
