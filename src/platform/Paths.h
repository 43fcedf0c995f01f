// File-name helpers shared by every reader. Data sets made on Windows name their side files in
// any case and with either separator, so side files are looked up tolerantly.
#pragma once
#include <string>

namespace platform {

struct PathParts {
  std::string folder;     // with its trailing separator, or empty
  std::string name;       // without extension
  std::string extension;  // from the last dot of the name, dot included, or empty
};

// Splits a path; both '/' and '\\' count as separators.
PathParts SplitPath(const std::string& path);
// folder + name + extension, with a separator added after a folder that lacks one.
std::string JoinPath(const std::string& folder, const std::string& name,
                     const std::string& extension = std::string());
// The path with its extension (from the last dot of the name) replaced; ext includes the dot.
std::string ReplaceExtension(const std::string& path, const std::string& ext);
// Backslashes turned into '/', so paths written on Windows resolve here.
std::string NormalizeSeparators(const std::string& path);

// The existing file for a constructed name: the exact path if it exists, else the first entry
// (names sorted) of the same folder whose name matches ignoring ASCII case. Empty when none.
std::string FindFileNoCase(const std::string& path);
// The first file (names sorted) in folder whose name matches the wildcard pattern ('*' and '?',
// ASCII case ignored). Does not change the working directory. Empty when none.
std::string FindFirstMatching(const std::string& folder, const std::string& pattern);
// Wildcard match of a whole name, ASCII case ignored.
bool WildcardMatch(const char* pattern, const char* name);

bool FileExists(const std::string& path);
// Length in bytes of a regular file, or -1.
long long FileLength(const std::string& path);

}  // namespace platform
