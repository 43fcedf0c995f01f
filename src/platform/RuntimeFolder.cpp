/*
 * Accepts the folder named by the environment only once IsPrivateFolder has passed it. The first
 * check that fails writes its reason to *why, so why must not be null; on success *why stays
 * untouched.
 */
#include "platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

bool IsPrivateFolder(const std::string& path, std::string* why) {
  if (path.empty() || path[0] != '/') {
    *why = "\"" + path + "\" is not an absolute path";
    return false;
  }
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    *why = "\"" + path + "\": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *why = "\"" + path + "\" is not a folder";
    return false;
  }
  if (info.st_uid != geteuid()) {
    *why = "\"" + path + "\" belongs to another user";
    return false;
  }
  // The mask covers the setuid, setgid and sticky bits too, so 01700 is refused like 0750.
  if ((info.st_mode & 07777) != 0700) {
    *why = "\"" + path + "\" is open to other users (its mode is not 0700)";
    return false;
  }
  return true;
}

std::string UserRuntimeFolder(std::string* why) {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (!set || !*set) {
    *why = "XDG_RUNTIME_DIR is not set";
    return std::string();
  }
  // With a trailing slash lstat would follow a symbolic link, so slashes go before the check.
  std::string folder = set;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return IsPrivateFolder(folder, why) ? folder : std::string();
}

}  // namespace platform
