// Drives a MATLAB engine through its engine library "libeng.so", loaded at run time from a
// folder that the script gives and remembered when the engine closes. One connection at a time;
// commands, and vectors of numbers put into and read from variables. Missing entry points are
// named on the console (the standard output stream, the "Log" page).
#pragma once

#include <wx/dynlib.h>
#include <wx/string.h>

#include <iostream>
#include <memory>
#include <string>

#include "interp/matlab/MatlabEntryPoints.h"

class MatlabBridge {
 public:
  explicit MatlabBridge(std::ostream& console = std::cout);
  ~MatlabBridge();
  MatlabBridge(const MatlabBridge&) = delete;
  MatlabBridge& operator=(const MatlabBridge&) = delete;

  // True at once when open. A non-empty folder replaces the remembered one; then loads the
  // library from it, starts a connection and binds the other four entry points.
  bool Open(const wxString& folder);
  // False when not open; otherwise ends the connection and unloads the library.
  bool Close();
  bool IsOpen() const { return m_open; }
  const wxString& GetFolder() const { return m_folder; }

  // The engine's result, -1 when not bound.
  int Eval(const std::string& command);
  // Puts the values into the variable name as a column of count rows; -1 when not bound.
  int PutVector(const double* values, int count, const std::string& name);
  // The values of the variable's first column and their count; null with count 0 when not
  // bound or when the engine cannot give the variable.
  std::unique_ptr<double[]> GetVector(int* count, const std::string& name);

 private:
  bool LoadLibrary();
  void* GetSymbol(const char* name);
  void EndConnection();

  std::ostream& m_console;
  wxDynamicLibrary m_library;
  bool m_open = false;
  wxString m_folder;
  MatlabEngine m_engine = nullptr;
  MatlabOpenFn m_engOpen = nullptr;
  MatlabCloseFn m_engClose = nullptr;
  MatlabPutFullFn m_engPutFull = nullptr;
  MatlabGetFullFn m_engGetFull = nullptr;
  MatlabEvalStringFn m_engEvalString = nullptr;
};

// The program's one bridge, serving every script.
MatlabBridge& TheMatlabBridge();
