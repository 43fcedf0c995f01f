// The built-in function library of the script host: started once by the main frame's
// constructor (every built-in set registered, the engine's host-side tables emptied, its paths
// set from the program folder) and stopped by its destructor. Registrations stay for the life
// of the process.
#pragma once

#include <wx/string.h>

// Registers the five built-in sets in order (core, data, files, OLE, user interface); with a
// program path, keeps it as the program folder and sets the engine's paths from it; then
// empties the scripts' file table, the include list and the extension table, and makes the
// host receive the samples of the selected plot curve.
void InitScriptHost(const wxString& programPath);
// Deletes the include list and calls each loaded extension's close entry (libraries stay).
void CloseScriptHost();
// The program folder given to InitScriptHost; empty until then or when it was empty.
wxString GetScriptProgramFolder();
// The version number of the script language.
double GetScriptVersionNumber();
