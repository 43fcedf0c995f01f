/*
 * Prepares the process before the toolkit starts, and supplies the steps the application takes
 * while starting: reading file names from the command line, showing the splash picture and setting
 * the language. PrepareProgramProcess has to run before wxEntry, because the toolkit picks up the
 * environment variables as it initialises. A status left by EndAtStartUp is picked up by
 * ProgramExitStatus after the toolkit has returned.
 */
#include "app/desktop/AppStartUp.h"

#include <wx/bitmap.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/splash.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/MyApp.h"
#include "app/desktop/FileAssociations.h"
#include "app/desktop/HandOverMessage.h"
#include "platform/FileSizeSignal.h"
#include "platform/ProcessLocale.h"

void UseScreenVisualForWindows() {
  // The final 0 means do not overwrite, so a value the user has set wins.
  setenv("GDK_GL", "disable", 0);
}

namespace {

bool OnPath(const std::string& program) {
  const char* path = getenv("PATH");
  std::istringstream folders(path ? path : "");
  // Empty PATH entries are skipped, and an unset PATH gives no folders at all.
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

// Switches to the in-memory backend only when no sign of a session bus is found: no address, no
// socket in the runtime folder and no dbus-launch to start one. A backend chosen by the user is
// left alone.
void KeepToolkitSettingsInMemoryWithoutABus() {
  if (getenv("GSETTINGS_BACKEND") || getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
  if (OnPath("dbus-launch")) return;
  setenv("GSETTINGS_BACKEND", "memory", 0);
}

void PrepareProgramProcess() {
  platform::UseUserTextLocale();
  platform::FailWritesPastFileSizeLimit();
  UseScreenVisualForWindows();
  KeepToolkitSettingsInMemoryWithoutABus();
}

namespace {

// Set once, by start-up, in a process that ends before its event loop: the toolkit deletes the
// application object before main gets its status back.
int endedAtStartUp = -1;

}  // namespace

void EndAtStartUp(int status) {
  endedAtStartUp = status;
}

int ProgramExitStatus(int toolkitStatus) {
  // The initial -1 means no early end, so a status of 0 from EndAtStartUp still replaces the
  // toolkit's.
  return endedAtStartUp >= 0 ? endedAtStartUp : toolkitStatus;
}

void DeclareCommandLine(wxCmdLineParser& parser) {
  parser.AddParam(_("Input File"), wxCMD_LINE_VAL_STRING,
                  wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

wxString FirstExistingFile(const wxArrayString& arguments) {
  for (const wxString& argument : arguments) {
    if (!wxFileName::FileExists(argument)) continue;
    // A launch hands the name to a running window whose working folder is another one.
    if (wxIsAbsolutePath(argument)) return argument;
    return wxGetCwd() + wxFILE_SEP_PATH + argument;
  }
  return wxString();
}

// Collects the arguments that are not valid UTF-8, as raw bytes. A null pointer makes it read the
// process's own command line; otherwise the given text is used, with arguments separated by zero
// bytes.
std::vector<std::string> UndecodableArguments(const std::string* cmdline) {
  std::string text;
  if (cmdline) {
    text = *cmdline;
  } else {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> undecodable;
  size_t start = text.find('\0');  // past the program's name
  // For "prog", "a" and "b", each ended by a zero byte, start goes 4, 6, 8; at 8 nothing follows
  // and the loop ends.
  while (start != std::string::npos && start + 1 < text.size()) {
    const size_t end = text.find('\0', start + 1);
    const std::string argument =
        text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    // FromUTF8 returns an empty string for invalid bytes, so empty arguments must be ruled out
    // first.
    if (!argument.empty() && wxString::FromUTF8(argument.data(), argument.size()).empty())
      undecodable.push_back(argument);
    start = end;
  }
  return undecodable;
}

wxString UndecodableArgumentMessage(const std::string& bytes) {
  return wxString::Format(
      _("Unable to open the file named on the command line: its name is not UTF-8 text (%s)."),
      wxString::FromUTF8(EscapedBytes(bytes)));
}

wxSplashScreen* ShowSplash(wxWindow* parent, const wxString& installDir) {
  const wxString path = installDir + wxFileName::GetPathSeparator() + "header.png";
  if (!wxFileName::FileExists(path)) return nullptr;
  // Silences the toolkit's error messages, so a damaged picture just means no splash.
  wxLogNull quiet;
  wxImage picture;
  if (!picture.LoadFile(path, wxBITMAP_TYPE_PNG) || !picture.IsOk()) return nullptr;
  // The splash window closes and destroys itself after 6000 milliseconds.
  return new wxSplashScreen(wxBitmap(picture), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 6000,
                            parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxSIMPLE_BORDER | wxSTAY_ON_TOP);
}

void CheckAssociationsAtStartUp() {
  if (GetCheckAssociations()) MyApp::CheckAssociations();
}

void InitProgramLocale(wxLocale& locale) {
  {
    wxLogNull quiet;
    if (!locale.Init(wxLANGUAGE_DEFAULT))
      std::fputs("This language is not supported by the system.\n", stdout);
  }
  // The lookup folder must be added before AddCatalog, which searches as it is called.
  wxLocale::AddCatalogLookupPathPrefix(".");
  locale.AddCatalog("Varodyn");
  // Comes after Init, because Init changes the process's C locale.
  platform::KeepNumbersAndTextLocale();
}
