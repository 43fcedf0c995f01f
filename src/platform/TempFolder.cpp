#include "platform/TempFolder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {
namespace {

wxString& CurrentDir() {
  static wxString dir;
  return dir;
}

constexpr char kPrefix[] = "varodyn-";

// The process id of a name varodyn-<pid>-XXXXXX, or 0 when the name is not one.
pid_t PidOfName(const std::string& name) {
  const size_t start = sizeof kPrefix - 1;
  if (name.compare(0, start, kPrefix) != 0) return 0;
  size_t end = start;
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
  if (end == start || end - start > 9 || end >= name.size() || name[end] != '-') return 0;
  if (name.size() - end - 1 != 6) return 0;  // mkdtemp's six characters
  return pid_t(std::stol(name.substr(start, end - start)));
}

}  // namespace

wxString ProgramTempDir() {
  wxString& dir = CurrentDir();
  if (!dir.empty() && wxFileName::DirExists(dir)) return dir;
  // mkdtemp makes a new folder of mode 0700 under a name nobody can have taken before.
  std::string pattern = (wxFileName::GetTempDir() + wxFILE_SEP_PATH).utf8_string() + kPrefix +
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

int RemoveStaleProgramTempDirs(const wxString& parent) {
  namespace fs = std::filesystem;
  const fs::path folder((parent.empty() ? wxFileName::GetTempDir() : parent).utf8_string());
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : entries) {
    const pid_t pid = PidOfName(entry.path().filename().string());
    if (pid <= 0 || pid == getpid()) continue;
    // lstat: a link named like our folder is never followed.
    struct stat info;
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid())
      continue;
    // A process that still runs (or that we may not signal: another user's) keeps its folder.
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (fs::remove_all(entry.path(), ignored) > 0 && !ignored) ++removed;
  }
  return removed;
}

}  // namespace platform
