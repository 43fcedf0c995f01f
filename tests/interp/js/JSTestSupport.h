// Helpers of the JavaScript host's tests: a recording frame and script files in a folder of
// their own.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <fstream>
#include <string>

#include "interp/js/JSFrame.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"

class RecordingJSFrame : public JSFrame {
 public:
  void WriteJSConsole(const wxString& text) override { console += text; }
  void ShowJSConsoleEnd() override { ++scrolls; }
  void WriteJSErrors(const wxString& text) override {
    errors += text;
    folderAtError = wxGetCwd();
  }
  wxString console, errors, folderAtError;
  int scrolls = 0;
};

// A temporary folder removed with its files at the end of the test.
class ScriptFolder {
 public:
  ScriptFolder() {
    char pattern[] = "/tmp/varodyn-js-XXXXXX";
    m_path = mkdtemp(pattern) ? pattern : "";
  }
  ~ScriptFolder() {
    if (!m_path.empty()) wxFileName::Rmdir(wxString::FromUTF8(m_path), wxPATH_RMDIR_RECURSIVE);
  }
  const std::string& Path() const { return m_path; }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = m_path + "/" + name;
    std::ofstream(file) << text;
    return file;
  }

 private:
  std::string m_path;
};

// Runs the source (r declared) on the state; gives String(r), or "error: <text>".
inline std::string RunJSSource(js_State* J, const std::string& source) {
  if (js_ploadstring(J, "[test]", ("var r;\n" + source).c_str()))
    return std::string("error: ") + js_trystring(J, -1, "?");
  js_pushundefined(J);
  if (js_pcall(J, 0)) return std::string("error: ") + js_trystring(J, -1, "?");
  js_getglobal(J, "r");
  return js_trystring(J, -1, "?");
}

// The same on a fresh host state of its own.
inline std::string EvalJSSource(const std::string& source, JSFrame* frame = nullptr) {
  js_State* J = OpenJSHostState(frame, "test");
  const std::string out = RunJSSource(J, source);
  CloseJSHostState(J);
  return out;
}

// Short run limits while it lives.
class QuickWatchdog {
 public:
  explicit QuickWatchdog(double seconds) : m_saved(GetJSRunLimits()) {
    JSRunLimits limits;
    limits.watchdogSeconds = seconds;
    limits.windowDelaySeconds = 0.05;
    limits.yieldIntervalSeconds = 0.01;
    SetJSRunLimits(limits);
  }
  ~QuickWatchdog() { SetJSRunLimits(m_saved); }

 private:
  JSRunLimits m_saved;
};

// No window and no yield: for runs in a child process, whose display connection is the parent's.
inline void NoWindowsInThisProcess() {
  JSRunLimits calm;
  calm.windowDelaySeconds = calm.yieldIntervalSeconds = 1e9;
  SetJSRunLimits(calm);
}
