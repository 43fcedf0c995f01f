// Starting wx once for the benchmarks that measure real windows (run them under xvfb-run).
#pragma once

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Starts wx on the first call with `name` as the program name; later calls answer the first
// result. False when there is no display.
inline bool StartWx(const char* name) {
  static const bool started = [name] {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return false;
    wxTheApp->CallOnInit();
    return true;
  }();
  return started;
}

// HOME, the configuration and the install folder in a scratch folder of the benchmark, for the
// benchmarks that build the main frame (it makes the user's folders). Empty on failure.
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
