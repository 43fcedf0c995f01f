// Finding and loading the extension libraries of a script language at start-up: every shared
// library ("*.so") of each extension folder and of its sub-folders is handed to the language's
// loader, and each one is reported on a stream. Shared by the loaders of the three languages,
// which differ only in their load function and their texts.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <ostream>

// The full paths of every "*.so" file in folder and, recursively, in its sub-folders, hidden
// ones included, in the order the listings give them. Symbolic links to folders are not entered,
// so a link loop cannot make the scan endless. Empty when the folder cannot be opened.
wxArrayString FindExtensionLibraries(const wxString& folder);

// Answers the slot of the library at a full path (an already loaded one of the same name keeps
// its slot), or -1 when it is not loaded.
using ExtensionLoadFunction = std::function<int(const wxString& path)>;

// For each folder in order (a missing one is skipped), loads every library found there with load
// and writes one line per file to out: loadedText followed by the path when it loaded, else
// failedText followed by the path, or nothing when failedText is empty.
void LoadExtensionLibraries(const wxArrayString& folders, const ExtensionLoadFunction& load,
                            const wxString& loadedText, const wxString& failedText,
                            std::ostream& out);
