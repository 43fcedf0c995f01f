// A polled process whose child's three standard streams are pipes. Each line the child writes
// goes to the console (the "Log" text control), blue for its standard output and red for its
// standard error, and its end is announced in light grey. Reading never blocks: HasInput takes
// what the pipes hold and keeps a line without its end until the end arrives or the child ends.
#pragma once

#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <string>

#include "host/MyProcess.h"

class ProcessHost;

class MyPipedProcess : public MyProcess {
 public:
  // kind: 0 for a plain process, 3 for an executable one. Host and console may be null; the
  // console is followed weakly, so a closed "Log" page is never written to.
  MyPipedProcess(ProcessHost* host, wxTextCtrl* console, int kind);

  // Reads what the pipes hold now: whole lines go to AddLine. True when anything was read.
  bool HasInput() override;
  void ForgetHost() override { m_host = nullptr; }
  virtual void AddLine(const wxString& text, bool isError);

  const wxString& GetCommand() const { return m_name; }
  int GetKind() const { return m_kind; }
  bool IsOk() const { return m_startable; }

 protected:
  // Reads what is left (bounded, in case a grandchild keeps writing into the pipes) and hands
  // over the last lines without their ends.
  void Drain();
  // "<name> : done." in light grey when announce is set.
  void Announce();

  ProcessHost* m_host;
  wxWeakRef<wxTextCtrl> m_console;
  wxString m_commandLine;
  wxString m_name;
  bool m_startable = false;
  bool m_announce = true;

 private:
  bool ReadStream(wxInputStream* stream, std::string& pending, bool isError);
  void FlushPending(std::string& pending, bool isError);

  int m_kind;
  std::string m_pendingOutput;
  std::string m_pendingErrors;
};
