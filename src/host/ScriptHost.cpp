/*
 * Starts and stops the script engine's built-in library. The start registers the function sets
 * before it empties the engine's tables, and keeps the program folder in a function-local static
 * that the getter reads.
 */
#include "host/ScriptHost.h"

#include "host/BuiltinSets.h"
#include "host/HostData.h"
#include "plot/PlotBufferHook.h"
#include "script/ext/ExtLibraries.h"
#include "script/files/ScriptFiles.h"
#include "script/files/ZeltPaths.h"

namespace {

wxString& ProgramFolder() {
  static wxString folder;
  return folder;
}

}  // namespace

void InitScriptHost(const wxString& programPath) {
  RegisterCoreFunctions();
  RegisterDataFunctions();
  RegisterFileFunctions();
  RegisterOleFunctions();
  RegisterGuiFunctions();
  // An empty path leaves the kept folder and the engine's paths untouched.
  if (!programPath.empty()) {
    ProgramFolder() = programPath;
    InitZeltPath(programPath);
  }
  InitFileTable();
  InitIncludeList();
  InitExtension();
  SetPlotBufferHook(&HostSetPlotBuffer);
}

void CloseScriptHost() {
  CloseIncludeList();
  CloseExtension(false);
}

wxString GetScriptProgramFolder() {
  return ProgramFolder();
}

double GetScriptVersionNumber() {
  return 5.1;
}
