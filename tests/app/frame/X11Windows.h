// The display server's view of the program's windows, for the tests that need what no toolkit
// call gives: a window manager of their own on the test's display, and the toolkit's native
// dialogs (message boxes) found by their title, placed and closed as a window manager would.
#pragma once

#include <wx/gdicmn.h>

#include <string>
#include <sys/types.h>

namespace apptest {

// openbox on the current display, started and ended by the test. Start() answers false with
// the reason in why() when it cannot run (not installed, another manager already there).
class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager() { Stop(); }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Start();
  void Stop();
  const std::string& why() const { return m_why; }

 private:
  pid_t m_pid = -1;
  std::string m_why;
};

// Whether a window manager has announced itself on the display's root window.
bool WindowManagerAnnounced();

// The screen rectangle of the mapped top-level window whose title is `title` (its client area,
// without a manager's frame), empty when there is none.
wxRect TitledWindowRect(const std::string& title);
// Asks that window to close, as a manager's close button does; false when there is none.
bool CloseTitledWindow(const std::string& title);

}  // namespace apptest
