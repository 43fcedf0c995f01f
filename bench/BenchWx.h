// Starting wx once for the benchmarks that measure real windows (run them under xvfb-run).
#pragma once

#include <wx/app.h>
#include <wx/init.h>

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
