#include "platform/ConfigFileSave.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

#include "platform/SafeFile.h"

namespace platform {

bool SaveConfigFile(wxFileConfig& config, const wxString& path, wxString* error) {
  // This is the configuration's one write: its destructor must not try again through the
  // toolkit's own temporary file, whatever happens below.
  config.DisableAutoSave();
  wxMemoryOutputStream bytes;
  if (!config.Save(bytes)) {
    if (error) *error = "Unable to save " + path + ": the settings could not be written out";
    return false;
  }
  const wxString folder = wxFileName(path).GetPath();
  if (!folder.empty() && !wxFileName::DirExists(folder)) {
    wxLogNull quiet;  // the save below says why when the folder cannot be made
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
  }
  const size_t size = size_t(bytes.GetLength());
  std::string data(size, '\0');
  if (size) bytes.CopyTo(&data[0], size);
  std::string old;
  if (ReadWholeFile(path.utf8_string(), old) && old == data) return true;  // nothing changed
  std::string reason;
  if (!WriteWholeFile(path.utf8_string(), data, &reason)) {
    if (error) *error = wxString::FromUTF8(reason);
    return false;
  }
  return true;
}

void SaveCurrentConfigFile() {
  auto* config = dynamic_cast<wxFileConfig*>(wxConfigBase::Get(false));
  if (!config) return;
  const wxString path = wxFileConfig::GetLocalFileName(config->GetAppName(), wxCONFIG_USE_LOCAL_FILE);
  wxString error;
  if (!SaveConfigFile(*config, path, &error)) wxLogError("%s", error);
}

}  // namespace platform
