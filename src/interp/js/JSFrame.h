// What the JavaScript host needs of the main frame: its console (the "Log" page) and its error
// stream (the "RunTime Errors" page). The main frame implements it; the host's tests use a
// recording fake, so that scripts run without the frame.
#pragma once

#include <wx/string.h>

class ProcessHost;
class wxTextCtrl;

class JSFrame {
 public:
  // Appends text to the console.
  virtual void WriteJSConsole(const wxString& text) = 0;
  // Scrolls the console so that its end is visible.
  virtual void ShowJSConsoleEnd() = 0;
  // Appends text to the error stream: uncaught values with their trace, interpreter failures.
  virtual void WriteJSErrors(const wxString& text) = 0;
  // Where the processes that scripts start are listed for polling, and the console their lines
  // go to; without them a process is not polled, or its lines go to the standard output stream.
  virtual ProcessHost* GetProcessHost() { return nullptr; }
  virtual wxTextCtrl* GetProcessConsole() { return nullptr; }

 protected:
  ~JSFrame() = default;
};
