// Writing the settings file: through the safe writer, so that a full disk or a read-only folder
// leaves the old settings whole and the error says why, rather than the configuration class's
// own message, which gives no reason.
#pragma once

#include <wx/string.h>

class wxFileConfig;

namespace platform {

// Writes config to path (its folder made when missing) unless the file holds the same already.
// Afterwards the configuration no longer counts as changed, whether the write succeeded or
// not, so that its destructor does not write (and complain) a second time. False with error
// set to "Unable to save <file>: <reason>" on failure.
bool SaveConfigFile(wxFileConfig& config, const wxString& path, wxString* error);

// Saves the configuration wxConfigBase holds, when it is a file configuration, to its local
// file; a failure is logged as an error.
void SaveCurrentConfigFile();

}  // namespace platform
