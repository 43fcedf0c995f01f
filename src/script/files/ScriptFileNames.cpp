/*
 * Converts the separators of a script's file name except on Windows, and joins folder and name by
 * plain concatenation.
 */
#include "script/files/ScriptFileNames.h"

#include <wx/filename.h>

#include "platform/Paths.h"

std::string LocalFileName(const std::string& name) {
#ifdef _WIN32
  return name;
#else
  return platform::NormalizeSeparators(name);
#endif
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
  return folder + static_cast<char>(wxFileName::GetPathSeparator()) + name;
}
