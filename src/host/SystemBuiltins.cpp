// The system built-ins: dates and clocks, waiting, other programs and commands, the
// environment, the script's arguments, ending the run or the program, the engine's checking
// switch, and the language's credits and version. All but Wait and GetTickCount belong to the
// core set; those two are registered with the files set.
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/BuiltinCall.h"
#include "host/CoreBuiltins.h"
#include "host/FileBuiltins.h"
#include "host/HostFrame.h"
#include "host/HostState.h"
#include "host/ScriptHost.h"
#include "platform/Text8.h"
#include "script/RunTimeError.h"
#include "script/values/Values.h"

namespace {

// The identifier of this program among the hosts of the language.
constexpr int kHostIdentifier = 10;
// The longest date text the reader is given; the rest of a longer text is not read.
constexpr size_t kDateTextSize = 255;
// The longest texts of quit's run-time error and of stop's notice.
constexpr int kQuitTextSize = 80;
constexpr int kStopTextSize = 255;

const char* const kVersionBanner = "     Zelt script language, version 5.0\n\n";

void SetNumber(XUserFunction* f, int v) {
  *builtin::Result<CLong>(f, kTypeNumber) = v;
}

void SetText(XUserFunction* f, const std::string& text) {
  *builtin::Result<CString>(f, kTypeString) = text.c_str();
}

void Replace(XUserFunction* f, CType* v) {
  delete f->value;
  f->value = v;
}

// The argument of quit and stop: a missing one counts as Nil.
CType* OptionalArg(XUserFunction* f) {
  return f->Args() > 0 ? f->Arg(0) : nullptr;
}

bool IsNil(const CType* v) {
  return !v || v->type() == kTypeNil;
}

std::string Printed(const CType& v, int size) {
  std::vector<char> text(size_t(size), '\0');
  v.printstr(text.data(), size);
  text.back() = '\0';
  return text.data();
}

bool IsProgramFile(const wxString& path) {
  return wxFileName::IsFileExecutable(path) && !wxDirExists(path);
}

// The file exec starts: a name with a folder as it stands, else the first folder of PATH that
// holds an executable file of that name; empty when there is none. Looking first matters: an
// asynchronous start of a missing program still answers a process identifier.
wxString FindProgram(const wxString& program) {
  if (program.empty()) return wxString();
  if (program.Contains("/")) return IsProgramFile(program) ? program : wxString();
  wxString path;
  if (!wxGetEnv("PATH", &path)) return wxString();
  for (const wxString& folder : wxSplit(path, ':', '\0')) {
    const wxString candidate = wxFileName(folder.empty() ? "." : folder, program).GetFullPath();
    if (IsProgramFile(candidate)) return candidate;
  }
  return wxString();
}

// The exit code of a command run by the shell: its own code, 128 plus the signal that ended it
// (as the shell reports it), or -1 when the shell could not be started.
int ExitCode(int status) {
  if (status == -1) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

namespace core_builtins {

int ArgV(XUserFunction* f) {
  CType* n = builtin::Arg(f, 0, kTypeNumber);
  if (!n) return 1;
  const int i = int(static_cast<CLong&>(*n));
  const bool inside = XUserFunction::Argv && i >= 0 && i < XUserFunction::Argc;
  SetText(f, inside && XUserFunction::Argv[i] ? XUserFunction::Argv[i] : "");
  return 0;
}

int ArgC(XUserFunction* f) {
  SetNumber(f, XUserFunction::Argc);
  return 0;
}

int GetEnv(XUserFunction* f) {
  CType* name = builtin::Arg(f, 0, kTypeString);
  if (!name) return 1;
  const char* value = std::getenv(builtin::Text(name).c_str());
  SetText(f, value ? value : "");
  return 0;
}

// Ending the program is the main frame's own closing, after the run: modified documents are
// asked about and the settings saved, as when the user closes the window.
int Quit(XUserFunction* f) {
  builtin::ProcedureResult(f);
  const CType* v = OptionalArg(f);
  if (!IsNil(v)) {
    RunTimeError(platform::ToWx(Printed(*v, kQuitTextSize)));
    return 1;
  }
  UserStop(nullptr);
  if (HostFrame* frame = host_detail::State().frame) frame->RequestQuit();
  return 0;
}

int Stop(XUserFunction* f) {
  builtin::ProcedureResult(f);
  const CType* v = OptionalArg(f);
  const std::string text =
      IsNil(v) ? platform::FromWx(wxGetTranslation("User Stop")) : Printed(*v, kStopTextSize);
  UserStop(text.c_str());
  return 0;
}

int CheckOn(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* flag = builtin::Arg(f, 0, kTypeBool);
  if (!flag) return 1;
  SetDebug(flag->value() != 0);
  return 0;
}

// A Date read from a text or a day number; any other value gives today's date.
int Date(XUserFunction* f) {
  CType* v = builtin::AnyArg(f, 0);
  if (!v) return 1;
  auto* date = new CDate();
  if (v->type() == kTypeString)
    date->read(builtin::Text(v).substr(0, kDateTextSize).c_str());
  else if (v->type() == kTypeNumber)
    date->set(int32_t(static_cast<CLong&>(*v)));
  Replace(f, date);
  return 0;
}

int GetDateTime(XUserFunction* f) {
  char text[kDateTimeTextSize] = {};
  CDate().GetTime(text);
  SetText(f, text);
  return 0;
}

int System(XUserFunction* f) {
  CType* command = builtin::Arg(f, 0, kTypeString);
  if (!command) return 1;
  SetNumber(f, ExitCode(std::system(builtin::Text(command).c_str())));
  return 0;
}

// The program as found, then the arguments split as a shell would split them, but never given
// to a shell: the program's own path is never split at a blank.
int Exec(XUserFunction* f) {
  CType* program = builtin::Arg(f, 0, kTypeString);
  if (!program) return 1;
  CType* arguments = builtin::Arg(f, 1, kTypeString);
  if (!arguments) return 1;
  if (!builtin::Arg(f, 2, kTypeBool)) return 1;
  long pid = 0;
  const wxString found = FindProgram(platform::ToWx(builtin::Text(program)));
  if (!found.empty()) {
    wxArrayString words = wxCmdLineParser::ConvertStringToArgs(
        platform::ToWx(builtin::Text(arguments)), wxCMD_LINE_SPLIT_UNIX);
    words.Insert(found, 0);
    std::vector<const wchar_t*> argv;
    for (const wxString& w : words) argv.push_back(w.wc_str());
    argv.push_back(nullptr);
    pid = wxExecute(argv.data(), wxEXEC_ASYNC);
  }
  *builtin::Result<CBool>(f, kTypeBool) = int(pid);
  return 0;
}

int Credits(XUserFunction* f) {
  builtin::ProcedureResult(f);
  std::cout << std::string(kVersionBanner) +
                   "The script engine grew from a class library of expression trees.\n"
                   "Its parser is generated with Berkeley YACC.\n"
            << std::flush;
  return 0;
}

int GetVersion(XUserFunction* f) {
  SetText(f, kVersionBanner);
  return 0;
}

int GetVersionNumber(XUserFunction* f) {
  *builtin::Result<CDouble>(f, kTypeReal) = GetScriptVersionNumber();
  return 0;
}

int GetHost(XUserFunction* f) {
  SetNumber(f, kHostIdentifier);
  return 0;
}

}  // namespace core_builtins

namespace file_builtins {

int GetTickCount(XUserFunction* f) {
  *builtin::Result<CDouble>(f, kTypeReal) = wxGetLocalTimeMillis().ToDouble();
  return 0;
}

// Busy, but the window goes on drawing and its timers run; input stays off meanwhile. The
// elapsed time is read from a steady clock, so that a change of the system time cannot make the
// wait endless.
int Wait(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* n = builtin::Arg(f, 0, kTypeNumber);
  if (!n) return 1;
  const int ms = int(static_cast<CLong&>(*n));
  if (ms <= 0) return 0;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end)
    if (wxTheApp) wxSafeYield(nullptr, false);
  return 0;
}

}  // namespace file_builtins
