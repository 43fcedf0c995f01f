#include "platform/TempFolder.h"

#include <unistd.h>
#include <wx/filename.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {
namespace {

wxString& CurrentDir() {
  static wxString dir;
  return dir;
}

}  // namespace

wxString ProgramTempDir() {
  wxString& dir = CurrentDir();
  if (!dir.empty() && wxFileName::DirExists(dir)) return dir;
  // mkdtemp makes a new folder of mode 0700 under a name nobody can have taken before.
  std::string pattern = (wxFileName::GetTempDir() + wxFILE_SEP_PATH).utf8_string() + "varodyn-" +
                        std::to_string(getpid()) + "-XXXXXX";
  dir = mkdtemp(pattern.data()) ? wxString::FromUTF8(pattern) : wxString();
  return dir;
}

wxString MakeProgramTempFile(const wxString& prefix) {
  const wxString dir = ProgramTempDir();
  if (dir.empty()) return wxString();
  return wxFileName::CreateTempFileName(dir + wxFILE_SEP_PATH + prefix);
}

void RemoveProgramTempDir() {
  wxString& dir = CurrentDir();
  if (dir.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(dir.utf8_string()), ignored);
  dir.clear();
}

}  // namespace platform
