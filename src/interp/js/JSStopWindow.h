// The small "Running <file>" window with its Stop button, live during the safe yields of a
// script's run (JavaScript, C and Zelt).
//
// The window floats over the main window, not over every window: a question, refusal or
// message the script shows afterwards comes above it and can be answered, with a window
// manager and without one, and a dialog already shown (the script's gauge) is raised over it.
// While it stands, the program's other windows but the script's dialogs take no input; they
// are disabled once when it shows and enabled again when it is destroyed, so that a yield
// repaints nothing that did not change.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <string>
#include <vector>

class wxButton;

class JSStopWindow : public wxFrame {
 public:
  // Titled for the script's language; as wide as a window manager needs to show the whole title.
  JSStopWindow(const wxString& title, const std::string& file, std::function<void()> onStop);
  ~JSStopWindow() override;
  wxButton* GetStopButton() const { return m_stop; }
  // Gives the other windows their input back at once (the window itself goes later).
  bool Destroy() override;

  // Whether a toolkit application runs that can show windows and yield.
  static bool CanShow();
  // Lets pending events run. With the window (may be null) up, input reaches only it and the
  // script's dialogs; before, only paints and size changes run and input waits for the end of
  // the run. Idle processing is left out: it would refresh menus and tools of windows that
  // cannot change while the script holds the program.
  static void SafeYield(JSStopWindow* window);

 private:
  void DisableOthers();
  void EnableOthers();

  wxButton* m_stop = nullptr;
  std::function<void()> m_onStop;
  std::vector<wxWindow*> m_disabled;
};
