// The file filters of the open dialogs: every motion and mesh format the canvases read (the open
// command and the add-data command share it), and the analog-data import.
#pragma once

#include <wx/string.h>

// Motion data, mesh files, then each mesh format alone, then all files; the same text on every
// call.
const wxString& GetOpenFileWildcard();
// Analog data files (".txt", ".trt"), then all files.
const wxString& GetAnalogDataWildcard();
