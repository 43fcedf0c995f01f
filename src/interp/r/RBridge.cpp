/*
 * Opening runs in three stages, each relying on the one before: the library is found and loaded,
 * its entry points are looked up into a table indexed by REntry, and R is started through that
 * table. Evaluation then depends on m_open, which becomes true only when all three succeed. The
 * started flag, the version text and the ending function belong to the process, so a further
 * bridge loads and binds for itself but skips the start.
 */
#include "interp/r/RBridge.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>

#include "platform/PathVariable.h"
#include "platform/ProcessLocale.h"
#include "platform/TempFolder.h"

namespace {

// R lives once per process: once started, its library stays loaded and R ends at exit.
bool g_rStarted = false;
std::string g_rVersion;
// Kept outside the bridges because an exit handler receives no argument through which to reach
// one.
REndEmbeddedFn g_rEnd = nullptr;

void EndR() {
  if (g_rEnd) g_rEnd(0);
}

// The command's answer counts only with exit status 0 and a first line that is not blank. The
// result may still name a folder that does not exist; LoadLibrary checks that.
wxString FindRHome() {
  wxString home;
  if (wxGetEnv("R_HOME", &home) && !home.empty()) return home;
  wxLogNull quiet;
  wxArrayString output, errors;
  if (wxExecute("R RHOME", output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS) == 0 && !output.empty() &&
      !output[0].Strip(wxString::both).empty())
    return output[0].Strip(wxString::both);
  return "/usr/lib/R";
}

}  // namespace

RBridge::RBridge(bool open, std::ostream& console) : m_console(console), m_startFolder(wxGetCwd()) {
  if (open) Open();
}

RBridge::~RBridge() {
  Close();
  // A sourced script can change the process's working directory, so the folder noted at
  // construction is put back.
  wxSetWorkingDirectory(m_startFolder);
  // A started R keeps using its library until it ends at exit.
  if (g_rStarted)
    m_library.Detach();
  else
    m_library.Unload();
}

bool RBridge::Open() {
  if (m_open) return true;
  m_open = LoadLibrary() && Bind() && Start();
  return m_open;
}

bool RBridge::LoadLibrary() {
  if (m_library.IsLoaded()) return true;
  const wxString home = FindRHome();
  if (!wxDirExists(home)) {
    m_console << "<R> Failed to find the R library\n" << std::flush;
    return false;
  }
  m_libraryFolder = home + "/lib";
  const wxString file = m_libraryFolder + "/libR.so";
  if (!wxFileExists(file)) {
    m_console << "<R> Failed to find the R library : " << file.utf8_string() << "\n" << std::flush;
    return false;
  }
  platform::AppendToPathVariable(m_libraryFolder);
  // R reads its home from the environment when it starts.
  wxSetEnv("R_HOME", home);
  wxLogNull quiet;
  // Global symbols let R packages that are loaded later as shared objects resolve against this
  // library.
  if (!m_library.Load(file, wxDL_DEFAULT | wxDL_GLOBAL)) {
    m_console << "<R> Error loding R library\n" << std::flush;
    return false;
  }
  return true;
}

void* RBridge::GetSymbol(const char* name) {
  if (!m_library.IsLoaded()) return nullptr;
  wxLogNull quiet;
  void* symbol = m_library.GetSymbol(name);
  if (!symbol) m_console << "<R> Unable to find symbol : " << name << "\n" << std::flush;
  return symbol;
}

bool RBridge::Bind() {
  if (!m_library.IsLoaded()) return false;
  bool complete = true;
  // A miss does not end the loop, so one attempt reports each missing name. An optional entry
  // stays null without failing the bind.
  for (int entry = 0; entry < kREntryCount; ++entry) {
    m_entries[entry] = GetSymbol(kREntryNames[entry].name);
    if (!m_entries[entry] && kREntryNames[entry].required) complete = false;
  }
  if (!complete) {
    m_console << "<R> Error loading R library\n" << std::flush;
    return false;
  }
  return true;
}

bool RBridge::Start() {
  if (g_rStarted) return true;
  // Without these two options a non-interactive R ends the program; its own signal handlers
  // would take the program's.
  static char arguments[3][16] = {"Rtest", "--no-save", "--silent"};
  char* argv[] = {arguments[0], arguments[1], arguments[2], nullptr};
  *static_cast<int*>(m_entries[kRSignalHandlers]) = 0;
  const int started = Entry<RInitEmbeddedFn>(kRInitEmbedded)(3, argv);
  // R's start-up sets the process locale, so this comes before the result is tested and covers a
  // failed start too.
  platform::KeepNumbersAndTextLocale();
  if (!started) {
    m_console << "<R> Error loading R library\n" << std::flush;
    return false;
  }
  g_rStarted = true;
  g_rEnd = Entry<REndEmbeddedFn>(kREndEmbedded);
  // TheRBridge's static object is complete before Open can be called on it, so at exit this
  // handler runs before that object's destructor.
  std::atexit(EndR);
  // The lookup goes on from the global environment to base, which holds R.version.string. A
  // failure leaves the version empty, but the start still counts.
  int error = 0;
  const RValue version =
      Entry<RTryEvalFn>(kRTryEval)(Entry<RInstallFn>(kRInstall)("R.version.string"),
                                   *static_cast<RValue*>(m_entries[kRGlobalEnv]), &error);
  if (!error && version) {
    const char* text = Entry<RCharTextFn>(kRCharText)(Entry<RAsCharFn>(kRAsChar)(version));
    g_rVersion = text ? text : "";
  }
  return true;
}

const std::string& RBridge::GetVersion() const {
  return g_rVersion;
}

bool RBridge::WriteScript(const std::string& script) {
  if (!m_open) return false;
  if (m_scriptFile.empty()) m_scriptFile = platform::MakeProgramTempFile("r-script-");
  if (m_scriptFile.empty()) return false;
  std::ofstream file(m_scriptFile.utf8_string(), std::ios::binary | std::ios::trunc);
  file << script << "\n";
  // Closing flushes the buffer before the state is tested, so a full disk fails here instead of
  // handing R a cut-off script.
  file.close();
  return bool(file);
}

bool RBridge::Eval(const std::string& script) {
  if (!m_open) return false;
  if (!WriteScript(script)) {
    m_console << "<R> Error load script\n" << std::flush;
    return false;
  }
  // R's collector may run at any allocation, so the path must be protected while the call is
  // built, and the call while it runs. An error only sets the flag and returns, so the unprotect
  // of these two values is still reached.
  const auto protect = Entry<RProtectFn>(kRProtect);
  const RValue path = protect(Entry<RMakeStringFn>(kRMakeString)(m_scriptFile.utf8_str()));
  const RValue call =
      protect(Entry<RLang2Fn>(kRLang2)(Entry<RInstallFn>(kRInstall)("source"), path));
  int error = 0;
  Entry<RTryEvalFn>(kRTryEval)(call, *static_cast<RValue*>(m_entries[kRGlobalEnv]), &error);
  Entry<RUnprotectFn>(kRUnprotect)(2);
  // A script may set the locale; the program's numbers keep their ".".
  platform::KeepNumbersAndTextLocale();
  return error == 0;
}

void RBridge::Close() {
  if (!m_scriptFile.empty() && wxFileExists(m_scriptFile)) wxRemoveFile(m_scriptFile);
  m_scriptFile.clear();
  m_open = false;
  // The table then holds stale pointers, but Open binds again before anything uses them.
  if (!g_rStarted) m_library.Unload();
}

// Built on first use but not opened: until Open succeeds, Eval returns false without a message.
RBridge& TheRBridge() {
  static RBridge bridge;
  return bridge;
}
