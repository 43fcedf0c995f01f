#include "interp/js/JSGlobals.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstring>
#include <iostream>
#include <vector>

#include "interp/js/JSExtension.h"
#include "interp/js/JSFrame.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSPrompts.h"
#include "interp/js/JSRunner.h"
#include "interp/js/JSText.h"

namespace {

std::vector<std::string> g_loadedFiles;
// The path load is about to run; a global, so that no C++ object lives in load's frame while
// the loaded file runs (the watchdog may jump out of it).
std::string g_loadPath;
// The latest answer of prompt, kept whole (for the same reason a global).
std::string g_promptAnswer;

wxString Text(js_State* J, int index) {
  return JSTextToWx(js_tostring(J, index));
}

JSFrame* Console(js_State* J) {
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  return context ? context->frame : nullptr;
}

// The arguments' texts, one after the other; a line end after them for print and writeln.
void Output(js_State* J, bool endLine) {
  const int top = js_gettop(J);
  // Converting may run script code that raises: done before any C++ object exists.
  for (int i = 1; i < top; ++i) js_tostring(J, i);
  JSFrame* console = Console(J);
  {
    std::string text;
    for (int i = 1; i < top; ++i) text += js_tostring(J, i);
    if (console) {
      if (endLine) text += '\n';
      if (!text.empty()) console->WriteJSConsole(JSTextToWx(text.c_str()));
      console->ShowJSConsoleEnd();
    } else {
      std::cout << text;
      if (endLine) std::cout << std::endl;
    }
  }
  if (console) JSYieldNow(J);
  js_pushundefined(J);
}

void Print(js_State* J) {
  Output(J, true);
}
void Write(js_State* J) {
  Output(J, false);
}

// A modal question takes the user's time, not the script's: the run counts as progressing.
void Alert(js_State* J) {
  js_tostring(J, 1);  // may raise: before any C++ object exists
  JSMessagePrompt()(Text(J, 1), "Vd JavaScript", wxOK | wxCENTRE);
  JSCheckPoint(J);
  js_pushundefined(J);
}

void Confirm(js_State* J) {
  js_tostring(J, 1);
  const bool yes = JSMessagePrompt()(Text(J, 1), "Varodyn", wxYES_NO | wxICON_QUESTION) == wxYES;
  JSCheckPoint(J);
  js_pushboolean(J, yes);
}

void Prompt(js_State* J) {
  js_tostring(J, 1);
  js_tostring(J, 2);
  g_promptAnswer = JSTextPrompt()(Text(J, 1), "Varodyn", Text(J, 2)).utf8_string();
  JSCheckPoint(J);
  js_pushstring(J, g_promptAnswer.c_str());
}

void Gc(js_State* J) {
  js_gc(J, js_toboolean(J, 1));
  js_pushundefined(J);
}

bool IsLoaded(const std::string& path) {
  for (const std::string& loaded : g_loadedFiles)
    if (loaded == path) return true;
  return false;
}

// Not behind JSGuarded: the loaded file runs with no host function counted as active, so the
// watchdog can still end an endless loop in it. C++ work is counted as active by hand.
void Load(js_State* J) {
  JSCheckPoint(J);
  js_tostring(J, 1);
  ++jsguard::hostDepth;
  g_loadPath = FindJSScript(js_tostring(J, 1));
  const bool again = IsLoaded(g_loadPath);
  if (!again) g_loadedFiles.push_back(g_loadPath);
  --jsguard::hostDepth;
  if (again) {
    js_pushundefined(J);
    return;
  }
  js_pushstring(J, g_loadPath.c_str());
  const int top = js_gettop(J);
  bool ok = false;
  if (js_ploadfile(J, js_tostring(J, top - 1)) == 0) {
    js_pushundefined(J);
    ok = js_pcall(J, 0) == 0;
  }
  if (!ok) {
    ++jsguard::hostDepth;
    ReportJSUncaught(J, true, true);
    --jsguard::hostDepth;
  }
  js_pop(J, js_gettop(J) - top);
  js_pushboolean(J, ok);
}

void LoadLibrary(js_State* J) {
  if (js_isstring(J, 1) && !LoadJSExtensionByName(js_tostring(J, 1)))
    js_error(J, "loadlibrary: '%s' is not a library name (no folder, no extension)",
             js_tostring(J, 1));
  js_pushundefined(J);
}

struct GlobalFunction {
  const char* name;
  js_CFunction function;
  int length;
};

}  // namespace

void RegisterJSGlobalFunctions(js_State* J) {
  const GlobalFunction functions[] = {
      {"gc", JSGuarded<Gc>, 0},
      {"load", Load, 1},
      {"print", JSGuarded<Print>, 1},
      {"write", JSGuarded<Write>, 0},
      {"writeln", JSGuarded<Print>, 0},
      {"alert", JSGuarded<Alert>, 1},
      {"prompt", JSGuarded<Prompt>, 2},
      {"confirm", JSGuarded<Confirm>, 1},
      {"loadlibrary", JSGuarded<LoadLibrary>, 1},
  };
  for (const GlobalFunction& f : functions) {
    js_newcfunction(J, f.function, f.name, f.length);
    js_defglobal(J, f.name, JS_DONTENUM);
  }
}

void ResetJSLoadedFiles() {
  g_loadedFiles.clear();
}

std::string FindJSScript(const std::string& name) {
  const wxString given = wxString::FromUTF8(name);
  const wxArrayString* folders = GetJSLibraryFolders();
  if (!folders || wxFileExists(given)) return name;
  const wxString part = wxFileName(given).GetFullName();
  if (part.empty()) return name;
  for (const wxString& folder : *folders) {
    const wxString candidate = folder + "/" + part;
    if (wxFileExists(candidate)) return candidate.utf8_string();
  }
  return name;
}

bool LoadJSExtensionByName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return false;
  const wxString candidate = wxString::FromUTF8(name) + ".so";
  if (wxFileExists(candidate)) {
    wxFileName here(candidate);
    here.MakeAbsolute();
    LoadJSExtension(here.GetFullPath());
    return true;
  }
  const wxArrayString* folders = GetJSExtensionFolders();
  if (!folders) return true;
  for (const wxString& folder : *folders) {
    wxFileName path(folder + "/" + candidate);
    if (!path.FileExists()) continue;
    path.MakeAbsolute();
    if (FindJSExtension(path.GetFullPath()) >= 0) return true;
    if (LoadJSExtension(path.GetFullPath()) >= 0) return true;
  }
  return true;
}
