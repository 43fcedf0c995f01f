// The global object Vd: the current trial, its samples, markers, channels, events and force
// plates through the host data API, and a few file, folder and timing services. Every method
// is a check point of the run guard and is listed in GetJSFunctionNames.
#pragma once

#include <mujs.h>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

// Defines Vd, not enumerable, in the state's global object.
void RegisterJSDataObject(js_State* J);

// The folder and file dialogs of Vd, replaceable so that tests answer them. Each returns the
// chosen paths, none when cancelled.
struct JSFileQuestion {
  wxString message;  // folder dialog message or file dialog title
  wxString folder;   // start folder, empty for none
  wxString filter;   // file dialogs only
  bool several = false;
};
using JSPathQuestion = std::function<wxArrayString(const JSFileQuestion& question)>;
JSPathQuestion& JSDirectoryPrompt();
JSPathQuestion& JSFilePrompt();
