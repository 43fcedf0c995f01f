// What the user-interface built-ins act on besides the console: the main window, which the
// script runner hands over before each run and each compile check, and the progress dialog
// (the script gauge) that a script may leave open, which the runner destroys after each run.
// GUI thread only.
#pragma once

class wxTopLevelWindow;

// The window that HideWindow .. MinimizeWindow act on; null (the start) makes them do nothing.
// Not owned: whoever destroys the window sets null first.
void SetScriptMainWindow(wxTopLevelWindow* window);
wxTopLevelWindow* GetScriptMainWindow();
// Destroys the gauge of CreateGauge, when there is one.
void DestroyScriptGauge();
