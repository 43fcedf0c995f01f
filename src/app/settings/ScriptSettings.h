// The script engine's settings that the program stores: the number format and the two checks.
// One record holds them so that what is saved at exit is what the user chose, whatever a script
// did to the engine's flags meanwhile; each setter also hands the value to the engine at once.
// "Check arguments" drives the built-ins' own flag (host/ArgumentChecking.h) and "Check
// variables" the engine's debug flag.
// GUI thread only.
#pragma once

// Significant digits of a real turned into text (5 at start).
int GetScriptNumberFormat();
void SetScriptNumberFormat(int format);
// Off at start.
bool GetCheckArguments();
void SetCheckArguments(bool on);
// On at start.
bool GetCheckVariables();
void SetCheckVariables(bool on);
