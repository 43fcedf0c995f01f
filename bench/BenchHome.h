// HOME, the XDG folders, the configuration and the install folder of a benchmark that builds
// the main frame, in a scratch folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The scratch folder, made and set as HOME; empty when it cannot be made.
inline std::string ScratchHome() {
  char templ[] = "/tmp/varodyn-bench-XXXXXX";
  if (!mkdtemp(templ)) return std::string();
  const std::string home = templ;
  for (const char* sub : {".config", ".local/share", "Documents", "install"})
    std::filesystem::create_directories(home + "/" + sub);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  return home;
}
