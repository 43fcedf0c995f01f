// While a Zelt script runs in the window: every yield interval the engine calls back at its next
// loop pass or call, and the toolkit runs its pending events with input to every window but the
// "Running <file>" window disabled. That window, shown once the run is older than the window
// delay (the limits of the other languages' runs), has the Stop button that ends the run with
// "Script stopped by the user".
#pragma once

#include <wx/string.h>

class wxWindow;

class ZeltStopGuard {
 public:
  explicit ZeltStopGuard(const wxString& file);
  ~ZeltStopGuard();
  ZeltStopGuard(const ZeltStopGuard&) = delete;
  ZeltStopGuard& operator=(const ZeltStopGuard&) = delete;

  // The window of the running script, null before it is shown or outside a run.
  static wxWindow* Window();
};
