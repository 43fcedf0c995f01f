/*
 * Runs or merely checks one script in a fresh interpreter state and reports how it ended.
 * RunJSScript sets the shared run data, moves to the script's folder, opens the state with the
 * host's globals and passes RunBody to the guard. A finished state is closed normally, while an
 * abandoned one only has its memory released. One run is allowed at a time, because the folders,
 * the frame and the name list are process-wide.
 */
#include "interp/js/JSRunner.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "interp/js/JSCheck.h"
#include "interp/js/JSData.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSExtension.h"
#include "interp/js/JSFile.h"
#include "interp/js/JSFrame.h"
#include "interp/js/JSGlobals.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSMatLabObject.h"
#include "interp/js/JSProcess.h"
#include "interp/js/JSRObject.h"
#include "interp/js/JSVector.h"

namespace {

const wxArrayString* g_libraryFolders = nullptr;
const wxArrayString* g_extensionFolders = nullptr;
JSFrame* g_frame = nullptr;
// Filled by AddJSMethod while a state is opened and kept after the run, until the next run clears
// it.
wxArrayString g_functionNames;
bool g_running = false;

// The exports object enters the cache before the module's code runs, so modules that require each
// other get the partly filled object instead of recursing without end. The cache has no prototype,
// so a module named "toString" is not mistaken for a cached one.
const char kPrelude[] =
    "function require(name) {\nvar cache = require.cache;\nif (name in cache) return "
    "cache[name];\nvar exports = {};\ncache[name] = exports;\nFunction('exports', "
    "load(name+'.js'))(exports);\nreturn exports;\n}\nrequire.cache = Object.create(null);\n";

void WriteErrors(JSFrame* frame, const std::string& text) {
  if (frame)
    frame->WriteJSErrors(wxString::FromUTF8(text));
  else
    std::cerr << text << std::flush;
}

void Report(js_State* J, const char* message) {
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  WriteErrors(context ? context->frame : nullptr, std::string(message) + "\n");
}

}  // namespace

// Reading the value may run script code (getters, toString), so it is read inside a try and
// the C++ strings are built only afterwards.
void ReportJSUncaught(js_State* J, bool capture, bool write) {
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  JSFrame* const frame = context ? context->frame : nullptr;
  // Set between the try and a possible jump back to it.
  const char* volatile text = nullptr;
  const char* volatile message = nullptr;
  const char* volatile trace = nullptr;
  volatile bool isError = false;
  // The value's type is noted before the try, while it is still on top of the stack.
  const bool plainText = js_isstring(J, -1);
  const bool object = js_isobject(J, -1);
  if (JS_HOST_TRY(J)) {
    // Drops the second error, raised while the first was being read.
    js_pop(J, 1);
    text = "uncaught exception";
    message = trace = nullptr;
  } else {
    if (object) {
      js_getproperty(J, -1, "message");
      js_getproperty(J, -2, "stackTrace");
      // With both properties pushed, the trace is at -1, the message at -2 and the thrown value at
      // -3. Any object with a defined message counts as an error, whatever its constructor.
      isError = js_isdefined(J, -2);
      message = isError ? js_tostring(J, -2) : nullptr;
      trace = js_isstring(J, -1) ? js_tostring(J, -1) : nullptr;
    }
    // A value that cannot be turned into text gives "(value)". The pushed properties stay on the
    // stack, which keeps the text pointers valid; RunBody pops them later.
    text = js_trystring(J, object ? -3 : -1, "(value)");
    js_endtry(J);
  }
  std::string out;
  // The interpreter throws these two as plain texts, not as Error objects.
  if (plainText && text && (std::string(text) == "stack overflow"))
    out = "Run time error : stack overflow!\n";
  else if (plainText && text && std::string(text) == "out of memory")
    out = "Run time error : out of memory\n";
  else
    out = std::string(text ? text : "") + (trace ? trace : "") + "\n";
  if (isError && capture) CaptureJSError(message, trace);
  if (write) WriteErrors(frame, out);
}

namespace {

struct RunJob {
  const char* path;
  bool run;
  wxArrayString* functionList;
  bool failed;
};

// Runs under the guard: no C++ object with a destructor may live here across interpreter calls.
void RunBody(js_State* J, void* data) {
  auto* job = static_cast<RunJob*>(data);
  const int top = js_gettop(J);
  // Without a path nothing is run and the job does not count as failed.
  if (!job->path) return;
  if (!job->run) {
    job->failed = CheckJSScript(J, job->path, job->functionList);
  } else if (js_ploadfile(J, job->path)) {
    JSEndCheckPoints(J);
    ReportJSUncaught(J, true, true);
    job->failed = true;
  } else {
    // The this value for the loaded script, which js_pcall expects above the function.
    js_pushundefined(J);
    if (js_pcall(J, 0)) {
      JSEndCheckPoints(J);
      ReportJSUncaught(J, true, true);
      job->failed = true;
    }
  }
  // Drops whatever the chosen branch left, be it a result, an error or its properties.
  js_pop(J, js_gettop(J) - top);
}

// Restores the process's current folder on every way out of a run.
class CurrentFolderKeeper {
 public:
  explicit CurrentFolderKeeper(const char* path) : m_saved(wxGetCwd()) {
    if (!path) return;
    // "/a/b/run.js" makes "/a/b" the current folder; a bare "run.js" has no folder part and
    // changes nothing.
    const wxString folder = wxFileName(wxString::FromUTF8(path)).GetPath(wxPATH_GET_VOLUME);
    if (!folder.empty()) wxSetWorkingDirectory(folder);
  }
  ~CurrentFolderKeeper() { wxSetWorkingDirectory(m_saved); }

 private:
  wxString m_saved;
};

}  // namespace

js_State* OpenJSHostState(JSFrame* frame, const char* file) {
  auto* context = new JSRunContext;
  context->frame = frame;
  context->file = file ? file : "";
  js_State* J = js_newstate(JSGuardedAlloc, context, JS_STRICT);
  if (!J) {
    delete context;
    return nullptr;
  }
  // JSHostRealloc and JSHostFree find the arena through this context, so it must be set before any
  // host object is made.
  js_setcontext(J, context);
  js_setreport(J, Report);
  // Registering allocates and may raise; the half-built state is then closed and the caller gets
  // null.
  if (JS_HOST_TRY(J)) {
    CloseJSHostState(J);
    return nullptr;
  }
  // The host's globals, in their order, none enumerable; the extensions' last, so that one
  // named like a host global replaces it.
  RegisterJSFileConstructor(J);
  RegisterJSVectorConstructors(J);
  RegisterJSProcessConstructor(J);
  RegisterJSGlobalFunctions(J);
  RegisterJSDataObject(J);
  RegisterJSRObject(J);
  RegisterJSMatLabObject(J);
  js_endtry(J);
  RegisterJSExtensions(J);
  js_dostring(J, kPrelude);
  return J;
}

void CloseJSHostState(js_State* J) {
  if (!J) return;
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  // Must come before the delete: finalisers and the allocator still use the context's arena.
  js_freestate(J);  // runs the finalisers of the host objects
  delete context;
}

bool RunJSScript(const char* path, bool run, const wxArrayString* libraryFolders,
                 const wxArrayString* extensionFolders, wxArrayString* functionList,
                 JSFrame* frame) {
  // A nested call returns before it touches the shared data of the run in progress.
  if (g_running) {
    WriteErrors(frame, "Unable to run a script while another one runs\n");
    return false;
  }
  g_running = true;
  g_extensionFolders = extensionFolders;
  g_frame = frame;
  g_libraryFolders = nullptr;
  ResetJSErrors();
  ResetJSLoadedFiles();
  g_functionNames.clear();
  g_libraryFolders = libraryFolders;

  bool failed = false;
  {
    // Changed before the state opens and restored after it is gone, at the end of this block.
    CurrentFolderKeeper folder(path);
    js_State* J = OpenJSHostState(frame, path);
    if (!J) {
      WriteErrors(frame, "Run time error : out of memory\n");
      failed = true;
    } else {
      // Fetched before the run, since an abandoned J may not even be asked for its context.
      auto* context = static_cast<JSRunContext*>(js_getcontext(J));
      RunJob job{path, run, functionList, false};
      const JSGuardOutcome outcome = RunJSGuarded(J, path ? path : "", RunBody, &job);
      failed = job.failed;
      if (outcome == JSGuardOutcome::Abandoned) {
        // The state was interrupted anywhere inside the interpreter: release its memory
        // without touching it.
        char text[96];
        // With the default limit of 10 this reads "Script stopped: no progress for 10 s".
        std::snprintf(text, sizeof text, "Script stopped: no progress for %g s",
                      GetJSRunLimits().watchdogSeconds);
        SetJSLastErrorMessage(text);
        WriteErrors(frame, std::string(text) + "\n");
        // The arena's destructor frees every block the state allocated. No finaliser runs on this
        // path.
        delete context;
        failed = true;
      } else {
        js_gc(J, 0);
        CloseJSHostState(J);
      }
    }
  }
  g_frame = nullptr;
  g_extensionFolders = nullptr;
  // Called once the state no longer exists, and while g_running still refuses another run.
  CleanupJSExtensions();
  g_running = false;
  return !failed;
}

const wxArrayString& GetJSFunctionNames() { return g_functionNames; }
const wxArrayString* GetJSLibraryFolders() { return g_libraryFolders; }
const wxArrayString* GetJSExtensionFolders() { return g_extensionFolders; }
JSFrame* GetJSFrame() { return g_frame; }

void AddJSMethod(js_State* J, const char* name, js_CFunction function, int length, bool listed) {
  if (listed) g_functionNames.Add(wxString::FromUTF8(name));
  js_newcfunction(J, function, name, length);
  // The function was pushed above the object, which is why the object is at -2. Defining the
  // property pops the function, so the object is on top again for the next call.
  js_defproperty(J, -2, name, JS_DONTENUM);
}
