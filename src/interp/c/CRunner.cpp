#include "interp/c/CRunner.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "interp/c/CConsole.h"
#include "interp/c/CExtensions.h"
#include "interp/c/CGuard.h"
#include "interp/c/CHostCalls.h"
#include "interp/c/CPlatform.h"
#include "interp/c/CScriptError.h"
#include "interp/c/CScriptHeap.h"
#include "interp/js/JSGuard.h"

namespace {

bool g_running = false;

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

// The file name as a C string literal for the #line line that precedes each source.
std::string Quoted(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

// One run: the sources read so far (to show an error's line) and the first error.
class CRun {
 public:
  void OnDiagnostic(const char* text) {
    const CDiagnostic d = ParseCDiagnostic(text ? text : "");
    if (!d.error || m_failed) return;  // the first error is the one to show
    m_failed = true;
    SetLastCScriptError(d.file, d.line, d.text + "\n");
    if (!d.file.empty()) PrintPosition(d.file, d.line);
    std::fputs(LastCScriptError().message, stdout);  // the interpreter's own output
  }

  // A failure without a position (a file that cannot be read, no main).
  void Fail(const std::string& message) {
    if (m_failed) return;
    m_failed = true;
    SetLastCScriptError("", 0, message);
  }

  // Reads the file the run takes for name and compiles it; false after an error.
  bool Scan(CEngine& engine, const char* name) {
    const std::string path = ResolveCSourceName(name);
    std::string text, message;
    if (!ReadCSourceFile(path, &text, &message)) {
      Fail(message);
      return false;
    }
    if (!engine.Compile(path, "#line 1 " + Quoted(path) + "\n" + text)) {
      Fail("error in " + path + "\n");  // a back-end that did not say why
      return false;
    }
    m_sources[path] = std::move(text);
    return true;
  }

  // The run's result after a failure: the exit line, and 1.
  static int Failed() {
    PutConsoleExitLine(1);
    return 1;
  }

 private:
  // The offending line, a caret under its first character after the indentation, and the
  // position; the column is always 0 (the compiler gives none).
  void PrintPosition(const std::string& file, int line) {
    std::string source;
    const auto known = m_sources.find(file);
    if (known != m_sources.end()) {
      source = known->second;
    } else if (std::ifstream in{file}) {  // an included file
      source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (source.empty()) {
      PutConsoleText("       ");  // no text: the width of the interactive prompt
    } else {
      size_t start = 0;
      for (int n = 1; n < line && start != std::string::npos; ++n) {
        start = source.find('\n', start);
        if (start != std::string::npos) ++start;
      }
      if (start == std::string::npos) start = source.size();
      size_t end = source.find('\n', start);
      if (end == std::string::npos) end = source.size();
      PutConsoleBytes(source.data() + start, end - start);
      PutConsoleChar('\n');
      for (size_t i = start; i < end && (source[i] == ' ' || source[i] == '\t'); ++i)
        PutConsoleChar(source[i] == '\t' ? '\t' : ' ');
    }
    PutConsoleText("^\n");
    const std::string where = file + ":" + std::to_string(line) + ":0 ";
    PutConsoleBytes(where.data(), where.size());
  }

  bool m_failed = false;
  std::map<std::string, std::string> m_sources;
};

// Why the run ended, in the Log as in the error record.
void PutConsoleReason(const char* text) {
  PutConsoleText("\n");
  PutConsoleText(text);
  PutConsoleText("\n");
}

int Run(const char* const* files, int count, int stackSize, bool callMain) {
  if (g_running) {  // a yield of a running script must not start another
    SetLastCScriptError("", 0, "a C script is already running\n");
    return 1;
  }
  ClearLastCScriptError();
  CRun run;
  CEngineSetup setup;
  setup.stackSize = size_t(stackSize < kMinimumCStackSize ? kMinimumCStackSize : stackSize);
  setup.includeFolders = GetCLibPaths();
  setup.includeFolders.insert(setup.includeFolders.end(), GetCIncludePaths().begin(), GetCIncludePaths().end());
  setup.symbols = CConsoleHostSymbols();
  for (const CHostSymbol& symbol : CScriptHeapSymbols()) setup.symbols.push_back(symbol);
  setup.symbols.insert(setup.symbols.end(), GetCHostApiSymbols().begin(), GetCHostApiSymbols().end());
  setup.sink = [&run](const char* text) { run.OnDiagnostic(text); };
  CRunHeaders headers;  // "vdAPI.h" and the extensions' headers, for this run only
  std::string message;
  if (!headers.Prepare(setup, &message)) {
    run.Fail(message);
    return CRun::Failed();
  }

  std::unique_ptr<CEngine> engine = MakeCEngine();
  if (!engine->Start(setup)) return CRun::Failed();
  headers.Setup(engine.get());
  std::string first;
  for (int i = 0; i < count; ++i) {
    if (!files[i]) continue;
    if (first.empty()) first = files[i];
    if (!run.Scan(*engine, files[i])) return CRun::Failed();
  }
  if (!engine->Link()) {
    run.Fail("the C script could not be linked\n");  // when the back-end did not say why
    return CRun::Failed();
  }
  if (!callMain) return 0;
  const CMainFunction main = engine->Main();
  if (!main) {
    run.Fail("main() is not defined\n");
    return CRun::Failed();
  }

  g_running = true;
  OpenCScriptHeap();
  const CRunOutcome outcome = RunCGuarded(main, engine->Code(), first);
  // The code stays while a thread of the script may still run it.
  CloseCScriptHeap(outcome.end != CRunEnd::Fault, engine->GiveUpCode());
  g_running = false;
  switch (outcome.end) {
    case CRunEnd::Returned:
    case CRunEnd::Exited:  // exit wrote its line
      return outcome.value;
    case CRunEnd::Fault: {
      char text[128];
      std::snprintf(text, sizeof text, "the C script was stopped by signal %d (%s)", outcome.signal,
                    SignalName(outcome.signal));
      SetLastCScriptError("", 0, text);
      PutConsoleText("\n");
      PutConsoleText(text);
      PutConsoleText(": save your data now, the program's memory may be damaged\n");
      break;
    }
    case CRunEnd::Watchdog: {
      char text[96];
      std::snprintf(text, sizeof text, "Script stopped: no progress for %g s", GetJSRunLimits().watchdogSeconds);
      SetLastCScriptError("", 0, text);
      PutConsoleReason(text);
      break;
    }
    case CRunEnd::Stopped:
      SetLastCScriptError("", 0, "Script stopped by the user");
      PutConsoleReason("Script stopped by the user");
      break;
    case CRunEnd::OutOfMemory: {
      char text[128];
      if (outcome.size == 0)
        std::snprintf(text, sizeof text, "Not enough memory to complete a call of the C script to the program");
      else if (outcome.count == 1)
        std::snprintf(text, sizeof text, "Not enough memory to allocate %zu bytes", outcome.size);
      else
        std::snprintf(text, sizeof text, "Not enough memory to allocate %zu x %zu bytes", outcome.count,
                      outcome.size);
      SetLastCScriptError("", 0, text);
      PutConsoleReason(text);
      break;
    }
  }
  return CRun::Failed();
}

}  // namespace

int PicocRunFiles(const char* const* files, int count, int stackSize, int callMain) {
  if (!files || count < 1) return -1;
  return Run(files, count, stackSize, callMain != 0);
}

int PicocRunFile(const char* file, int stackSize, int callMain) {
  if (!file) return -1;
  return Run(&file, 1, stackSize, callMain != 0);
}
