// Drives an R runtime embedded in the program's own process. R's library is found from R_HOME,
// else from what "R RHOME" prints, else in /usr/lib/R, and loaded at run time; its entry points
// are bound by name. R starts at most once per process (it cannot start again after it ended)
// and ends when the program exits; closing the bridge only stops using it. A script text is
// evaluated by sourcing it from a private temporary file in R's global environment, so that
// what one evaluation assigns the next one sees. What R prints goes to the process's own output;
// the bridge's messages go to its console (the standard output stream, the "Log" page).
#pragma once

#include <wx/dynlib.h>
#include <wx/string.h>

#include <iostream>
#include <string>

#include "interp/r/REntryPoints.h"

class RBridge {
 public:
  // With open true, opens as Open does.
  explicit RBridge(bool open = false, std::ostream& console = std::cout);
  ~RBridge();
  RBridge(const RBridge&) = delete;
  RBridge& operator=(const RBridge&) = delete;

  // Loads, binds and starts R unless open; a failed bind keeps the library for the next try.
  bool Open();
  bool IsOpen() const { return m_open; }
  // True when R evaluated the whole text without an error.
  bool Eval(const std::string& script);
  // Deletes the script file and stops using R; R itself keeps running.
  void Close();
  // R.version.string, read when R started.
  const std::string& GetVersion() const;
  // The script file of the evaluations; empty before the first one and after Close.
  const wxString& GetScriptFile() const { return m_scriptFile; }

 private:
  bool LoadLibrary();
  bool Bind();
  bool Start();
  void* GetSymbol(const char* name);
  bool WriteScript(const std::string& script);
  template <class Function>
  Function Entry(REntry entry) const {
    return reinterpret_cast<Function>(m_entries[entry]);
  }

  std::ostream& m_console;
  bool m_open = false;
  wxDynamicLibrary m_library;
  wxString m_startFolder;
  wxString m_libraryFolder;
  wxString m_scriptFile;
  void* m_entries[kREntryCount] = {};
};

// The program's one bridge, serving every script.
RBridge& TheRBridge();
