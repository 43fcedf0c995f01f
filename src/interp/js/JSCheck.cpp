#include "interp/js/JSCheck.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "interp/js/JSFunctionScan.h"
#include "interp/js/JSGlobals.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"

namespace {

bool ReadLines(const std::string& path, wxTextFile& file) {
  const wxString name = wxString::FromUTF8(path);
  wxLogNull quiet;  // a file that cannot be read adds nothing, it is no error of the check
  return wxFileExists(name) && file.Open(name);
}

void AddFunctionEntries(const std::string& path, wxArrayString& list) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<JSTopFunction> functions = ScanJSTopFunctions(text.str());
  const wxString file = wxString::FromUTF8(path);
  for (size_t k = 0; k < functions.size(); ++k) {
    const JSTopFunction& f = functions[k];
    if (!f.name.empty())
      list.Add(
          wxString::Format("%s,%d,%s,%d", wxString::FromUTF8(f.name), f.parameters, file, f.line));
    if (k == 0) CollectJSPrototypeMethods(path, list);
  }
}

// Compiles one file (the interpreter's loader compiles, it does not run); false on an error,
// which is captured.
bool CompileForCheck(js_State* J, const std::string& path, wxArrayString* list) {
  const int top = js_gettop(J);
  const bool ok = js_ploadfile(J, path.c_str()) == 0;
  if (!ok) ReportJSUncaught(J, true, false);
  js_pop(J, js_gettop(J) - top);
  if (ok && list) AddFunctionEntries(path, *list);
  return ok;
}

}  // namespace

bool CheckJSScript(js_State* J, const char* path, wxArrayString* functionList) {
  // C++ objects live across the compiles: the watchdog must not jump out of them. Compiling
  // always ends, and a Stop raised inside is caught by the loader.
  ++jsguard::hostDepth;
  std::vector<std::string> modules;
  CollectJSRequires(path, modules);
  bool failed = false;
  for (auto module = modules.rbegin(); module != modules.rend() && !failed; ++module)
    failed = !CompileForCheck(J, *module, functionList);
  if (!failed) failed = !CompileForCheck(J, path, functionList);
  --jsguard::hostDepth;
  return failed;
}

void CollectJSRequires(const std::string& path, std::vector<std::string>& modules) {
  wxTextFile file;
  if (path.empty() || !ReadLines(path, file)) return;
  for (size_t n = 0; n < file.GetLineCount(); ++n) {
    const wxString& line = file[n];
    if (line.length() < 13 || !line.Contains("require(")) continue;
    // require("name") names the module between the quotes.
    const wxString call = line.Mid(line.Find("require")).BeforeFirst(')') + ")";
    if (call.length() < 11) continue;
    const std::string name = (call.Mid(9, call.length() - 11) + ".js").utf8_string();
    const std::string resolved = FindJSScript(name);
    if (!wxFileExists(wxString::FromUTF8(resolved)) ||
        std::find(modules.begin(), modules.end(), resolved) != modules.end())
      continue;
    modules.push_back(resolved);
    CollectJSRequires(resolved, modules);
  }
}

void CollectJSPrototypeMethods(const std::string& path, wxArrayString& list) {
  wxTextFile file;
  if (!ReadLines(path, file)) return;
  static const wxString kPrototype = ".prototype.";
  const wxString name = wxString::FromUTF8(path);
  for (size_t n = 0; n < file.GetLineCount(); ++n) {
    const wxString& line = file[n];
    const int at = line.Find(kPrototype);
    if (at == wxNOT_FOUND) continue;
    wxString owner = line.Left(at);
    owner = owner.AfterLast(' ').AfterLast('\t').Trim(true).Trim(false);
    // The method is the member assigned to: what follows ".prototype." up to the "=".
    const wxString rest = line.Mid(at + kPrototype.length());
    const int equals = rest.Find('=');
    if (equals == wxNOT_FOUND || rest.Mid(equals + 1).StartsWith("=")) continue;
    wxString method = rest.Left(equals);
    method.Trim(true).Trim(false);
    list.Add(wxString::Format("%s.%s,0,%s,%d", owner, method, name, int(n + 1)));
  }
}
