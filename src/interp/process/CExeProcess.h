// A program started with piped standard streams: its lines are fed one at a time to the child's
// standard input, and what it writes is shown in the console while the frame polls it.
//
// Lifetime: the object belongs to whoever created it until Release. The child's end is told by
// the toolkit (OnTerminate) whenever it comes, also long after Stop, since stopping only stops
// reporting and never ends the child; so a released object whose child still runs waits for
// that notice and deletes itself then. Neither the notice nor the frame's list ever reaches a
// deleted object: the frame's list drops it at Stop or at the child's end, whichever is first.
#pragma once

#include "interp/process/MyPipedProcess.h"

class CExeProcess : public MyPipedProcess {
 public:
  // Startable when the executable is found: with a folder, an executable file; without one,
  // the first such file along PATH. The child is not started yet.
  CExeProcess(ProcessHost* host, wxTextCtrl* console, const wxString& executable,
              const wxString& arguments);

  bool ResolveCommand(const wxString& executable, const wxString& arguments);
  // The folder along PATH holding an executable file of that name; true when found.
  bool LookupAppPath(const wxString& executable);

  // Starts the child; with a host it is listed for polling and running. Returns whether it
  // started with a host (a child that ended at once is then already stopped).
  bool Start();
  // Writes the text and "\n" to the child's standard input while running; returns running.
  bool SendLine(const wxString& text);
  // While running: reads what is left, leaves the host's list and announces the end. The
  // child goes on.
  void Stop();
  bool IsRunning() const { return m_running; }
  long GetProcessId() const { return m_processId; }

  // The creator lets go: deleted now, or at the child's end when it still runs.
  void Release();

  void OnTerminate(int pid, int status) override;
  // Without a console the line goes to the standard output stream.
  void AddLine(const wxString& text, bool isError) override;

 private:
  ~CExeProcess() override = default;  // only through Release or the child's end

  long m_processId = -1;
  wxString m_folder;
  wxString m_arguments;
  bool m_running = false;
  bool m_childAlive = false;
  bool m_released = false;
  wxString m_lastLine;
};
