/*
 * Looks for headers on disk, first under the name as written and then through the include paths
 * until one folder has the file, and forms library file names. A failed search leaves the caller's
 * string untouched.
 */
#include "script/lex/DirectiveFiles.h"

#include <wx/arrstr.h>

#include <cstring>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/Text8.h"
#include "script/files/ScriptFileNames.h"
#include "script/files/ZeltPaths.h"

bool SearchIncludeFile(const char* name, std::string* found) {
  if (!name || !*name) return false;
  const std::string local = LocalFileName(name);
  std::string path;
  if (platform::FileExists(local)) {
    path = local;
  } else {
    for (const wxString& folder : GetZeltIncludePaths()) {
      const std::string candidate = JoinFolder(platform::FromWx(folder), local);
      if (platform::FileExists(candidate)) {
        path = candidate;
        break;
      }
    }
  }
  if (path.empty()) return false;
  if (found) {
    // With an error code, a failed conversion does not throw, and the path is then reported as it
    // was found.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    *found = ec ? path : full.lexically_normal().string();
  }
  return true;
}

bool FindIncludeFile(const char* name) {
  return SearchIncludeFile(name);
}

int FindDot(const char* name) {
  const char* dot = name ? std::strchr(name, '.') : nullptr;
  return dot ? static_cast<int>(dot - name) : -1;
}

std::string UseLibraryName(const char* written) {
  std::string name = written ? written : "";
  if (FindDot(name.c_str()) < 0) name += ".dll";
  // The terminator needs the last byte, so 259 characters pass and 260 are refused.
  if (name.size() >= static_cast<size_t>(kMaxUseName)) return std::string();
  return name;
}
