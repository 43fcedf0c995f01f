/*
 * Splits and joins path texts, and finds files whose names may be spelled in another case. The
 * lookups turn backslashes into '/' first, then go through the sorted regular files of one folder
 * and compare names with EqualNoCase or WildcardMatch. They return the folder's text with the name
 * found, or an empty string. Nothing is cached, so a search reads the folder afresh.
 */
#include "platform/Paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/TextCase.h"

namespace fs = std::filesystem;

namespace platform {

static bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

PathParts SplitPath(const std::string& path) {
  PathParts parts;
  size_t slash = std::string::npos;
  for (size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) {
      slash = i - 1;
      break;
    }
  // The separator stays with the folder, so folder + name + extension gives back the path exactly.
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  parts.folder = path.substr(0, nameStart);
  const std::string file = path.substr(nameStart);
  // Only the last dot of the name counts: "a.tar.gz" gives "a.tar" and ".gz", while ".profile"
  // gives an empty name and the extension ".profile".
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) {
    parts.name = file;
  } else {
    parts.name = file.substr(0, dot);
    parts.extension = file.substr(dot);
  }
  return parts;
}

std::string JoinPath(const std::string& folder, const std::string& name,
                     const std::string& extension) {
  std::string out = folder;
  if (!out.empty() && !IsSeparator(out.back())) out += '/';
  return out + name + extension;
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
  PathParts p = SplitPath(path);
  return p.folder + p.name + ext;
}

std::string NormalizeSeparators(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long FileLength(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

// Regular files of a folder, sorted by name so that the choice does not depend on the order
// the file system happens to list them in.
static std::vector<std::string> SortedFileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  // A folder that cannot be opened, or a failing increment, sets ec and ends the loop without
  // throwing; names gathered so far are kept.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FindFileNoCase(const std::string& rawPath) {
  const std::string path = NormalizeSeparators(rawPath);
  if (FileExists(path)) return path;
  const PathParts p = SplitPath(path);
  const std::string wanted = p.name + p.extension;
  if (wanted.empty()) return std::string();
  // Only the last component is matched without regard to case; the folder part must exist as
  // spelled.
  for (const std::string& name : SortedFileNames(p.folder))
    if (EqualNoCase(name, wanted)) return p.folder + name;
  return std::string();
}

bool WildcardMatch(const char* pattern, const char* name) {
  // Iterative match with back-tracking to the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern && ToLowerAscii(*pattern) == ToLowerAscii(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      // A mismatch lets the last '*' take one more character: "*ab" on "aab" matches the first
      // 'a', fails 'b' against the second, then resumes there and succeeds.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

std::string FindFirstMatching(const std::string& rawFolder, const std::string& pattern) {
  const std::string folder = NormalizeSeparators(rawFolder);
  for (const std::string& name : SortedFileNames(folder))
    if (WildcardMatch(pattern.c_str(), name.c_str())) return JoinPath(folder, name);
  return std::string();
}

}  // namespace platform
