// The display server's view of the program's windows, for the tests that need what no toolkit
// call gives: a window manager of their own on the test's display, and the toolkit's native
// dialogs (message boxes) found by their title, placed and closed as a window manager would.
#pragma once

#include <wx/gdicmn.h>

#include <string>
#include <vector>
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

// The program started as a new user starts it on the test's display: a home of its own, none of
// the test's XDG folders nor its choice for the toolkit, the arguments given, and its standard
// output written to the file standardOutput and its standard error to standardError (each kept
// as the test's when empty). The process id, or -1 when it cannot be started.
pid_t StartAsNewUser(const std::string& program, const std::string& home,
                     const std::vector<std::string>& arguments,
                     const std::string& standardOutput = std::string(),
                     const std::string& standardError = std::string());

// Whether a window manager has announced itself on the display's root window.
bool WindowManagerAnnounced();

// The screen rectangle of the mapped top-level window whose title is `title` (its client area,
// without a manager's frame), empty when there is none.
wxRect TitledWindowRect(const std::string& title);
// The titles of the mapped top-level windows, the top of the stack first (a manager's frame
// stands for the window inside it).
std::vector<std::string> StackedTitles();
// A key typed or a click, with the pointer at `at`, as a user gives them: through the display
// server (xdotool) and asynchronously, while the caller goes on pumping events. False when
// xdotool cannot be started.
bool AnswerOnScreen(const wxPoint& at, const char* key);
// Asks that window to close, as a manager's close button does; false when there is none.
bool CloseTitledWindow(const std::string& title);

}  // namespace apptest
