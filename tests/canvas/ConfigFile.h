// A local configuration file in /tmp for the settings tests, removed afterwards.
#pragma once

#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>

#include <cstdio>
#include <memory>
#include <string>

namespace canvastest {

class ConfigFile {
 public:
  ConfigFile() {
    char templ[] = "/tmp/varodyn-config-XXXXXX";
    const int fd = mkstemp(templ);
    if (fd >= 0) close(fd);
    path_ = templ;
  }
  ~ConfigFile() { std::remove(path_.c_str()); }
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // A configuration on the file alone (no global file); it is written when it is destroyed.
  std::unique_ptr<wxFileConfig> Open() const {
    return std::make_unique<wxFileConfig>(wxString(), wxString(), wxString(path_), wxString(),
                                          wxCONFIG_USE_LOCAL_FILE);
  }
  std::string Text() const {
    wxFFile file(path_, "rb");
    wxString text;
    file.ReadAll(&text);
    return std::string(text.utf8_str());
  }

 private:
  std::string path_;
};

}  // namespace canvastest
