/*
 * Keeps the path settings and the include list in two static objects reached through Settings and
 * IncludeList. Getters return copies, and setters replace the whole value. The include list is
 * emptied by both InitIncludeList and CloseIncludeList, so one run's names don't suppress includes
 * in the next.
 */
#include "script/files/ZeltPaths.h"

#include <wx/filename.h>

#include <string>
#include <vector>

#include "platform/TextCase.h"

namespace {

// Function-local statics: the settings exist before any other static object of the engine asks
// for them and live until the library is unloaded.
struct PathSettings {
  wxString program;
  wxString source;
  wxArrayString include;
  wxArrayString extension;
};

PathSettings& Settings() {
  static PathSettings settings;
  return settings;
}

std::vector<std::string>& IncludeList() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

void InitIncludeList() {
  IncludeList().clear();
}

void CloseIncludeList() {
  IncludeList().clear();
}

bool IsIncludeInList(const char* name) {
  if (!name) return false;
  // Names are compared as text, not as files: "lib.zlh" and "./lib.zlh" count as two entries.
  for (const std::string& entry : IncludeList())
    if (platform::EqualNoCase(entry.c_str(), name)) return true;
  return false;
}

void AddIncludeInList(const char* name) {
  if (name) IncludeList().emplace_back(name);
}

wxString GetZeltPrgmPath() {
  return Settings().program;
}
wxString GetZeltSourcePath() {
  return Settings().source;
}
wxArrayString GetZeltIncludePaths() {
  return Settings().include;
}
wxArrayString GetZeltExtensionPaths() {
  return Settings().extension;
}

void SetZeltPrgmPath(const wxString& path) {
  Settings().program = path;
}
void SetZeltSourcePath(const wxString& path) {
  Settings().source = path;
}
void SetZeltIncludePaths(const wxArrayString& paths) {
  Settings().include = paths;
}
void SetZeltExtensionPaths(const wxArrayString& paths) {
  Settings().extension = paths;
}

void InitZeltPath(const wxString& base) {
  PathSettings& s = Settings();
  // Must come first, as both defaults below are built on the program path. One set earlier wins
  // over base: with "/opt/a" set and base "/opt/b", the include default lies under "/opt/a".
  if (s.program.empty()) s.program = base;
  const wxString separator = wxFileName::GetPathSeparator();
  if (s.include.empty()) s.include.Add(s.program + separator + "include");
  if (!s.extension.empty()) s.extension.Add(s.program + separator + "extension/Zelt");
}
