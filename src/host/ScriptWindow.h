// What the user-interface built-ins act on besides the console: the main window, which the
// script runner hands over before each run and each compile check, and the progress dialog
// (the script gauge) that a script may leave open, which the runner destroys after each run;
// and whether the user cancelled the script's last question. GUI thread only.
#pragma once

class wxTopLevelWindow;

// The window that HideWindow .. MinimizeWindow act on; null (the start) makes them do nothing.
// Not owned: whoever destroys the window sets null first.
void SetScriptMainWindow(wxTopLevelWindow* window);
wxTopLevelWindow* GetScriptMainWindow();
// Destroys the gauge of CreateGauge, when there is one.
void DestroyScriptGauge();
// Whether the user cancelled the last question a script asked (GetMessage's text box, a
// MessageBox's Cancel or close): set by
// each question, so that whoever runs a script can tell a question the user gave up from a run
// that ended without what it should leave. Cleared before such a run.
bool ScriptQuestionCancelled();
void ClearScriptQuestionCancelled();
