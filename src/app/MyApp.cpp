#include "app/MyApp.h"

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include <iostream>

#include "app/desktop/AppStartUp.h"
#include "app/dialogs/DialogsOnScreen.h"
#include "app/dialogs/WholeTitles.h"
#include "app/frame/FirstShow.h"
#include "app/frame/MyFrame.h"
#include "app/desktop/SingleInstance.h"
#include "platform/ConfigFileSave.h"
#include "platform/LargeBlocks.h"
#include "platform/ProcessLocale.h"
#include "platform/gui/KeptCheckBoxes.h"
#include "platform/TempFolder.h"

namespace {

// How long the box of a launch whose file the running window did not take stays up unanswered.
constexpr int kBusyBoxMilliseconds = 10000;

// The box of a launch whose file the running window did not take. It closes by itself after a
// while: a launch started by a file manager or a script, with nobody at the screen, ends all
// the same instead of waiting on it for ever. The toolkit's own box, not the desktop's: the
// desktop's cannot be closed from here.
void ShowBusyBox() {
  wxGenericMessageDialog box(nullptr, BusyInstanceMessage(), "Varodyn", wxOK | wxICON_INFORMATION);
  wxTimer closing;
  closing.Bind(wxEVT_TIMER, [&box](wxTimerEvent&) {
    if (box.IsModal()) box.EndModal(wxID_OK);
  });
  closing.StartOnce(kBusyBoxMilliseconds);
  box.ShowModal();
}

}  // namespace

MyApp::MyApp() {
  // Made before the toolkit starts, so before any large block: from here on every block of a
  // megabyte and more, a trial's above all, goes back to the system when it is freed.
  platform::KeepLargeBlocksInOwnMappings();
}
MyApp::~MyApp() = default;

wxString MyApp::GetProgramDirectory() {
  return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

wxString& ApplicationInstallDir() {
  static wxString folder;
  return folder;
}

void MyApp::OnInitCmdLine(wxCmdLineParser& parser) {
  DeclareCommandLine(parser);
}

bool MyApp::OnCmdLineParsed(wxCmdLineParser&) {
  return true;
}

void MyApp::OnFatalException() {
  GenerateReport(wxDebugReport::Context_Exception);
}

bool MyApp::OnInit() {
  if (!wxGLApp::OnInit()) return false;
  auto* help = new wxHelpControllerHelpProvider;
  delete wxHelpProvider::Set(help);

  wxArrayString arguments = argv.GetArguments();
  if (!arguments.empty()) arguments.RemoveAt(0);
  const wxString input = FirstExistingFile(arguments);
  // Names the toolkit could not decode are not lost silently: a later launch hands the first
  // to the running window, which logs it; a window of its own logs them all below.
  const std::vector<std::string> undecodable = UndecodableArguments();
  const std::string handed =
      !input.empty() || undecodable.empty() ? input.utf8_string() : undecodable.front();

  SetVendorName("Corvenna");
  SetAppName("Varodyn");
  // The settings file in the user's configuration folder ($XDG_CONFIG_HOME/Varodyn.conf).
  wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
  auto* config =
      new wxFileConfig("Varodyn", "Corvenna", wxString(), wxString(), wxCONFIG_USE_LOCAL_FILE);
  config->SetRecordDefaults(true);
  delete wxConfigBase::Set(config);

  bool refused = false;
  const auto busy = [&refused] {
    refused = true;
    // Said on the standard error as well: a launcher or a shell sees no message box.
    std::cerr << "Varodyn: " << BusyInstanceMessage().utf8_string() << std::endl;
    ShowBusyBox();
  };
  wxString unguarded;
  if (!KeepSingleInstance(config, handed, &m_instance, busy, &unguarded)) {
    // No window was made: the configuration goes without writing anything.
    delete wxConfigBase::Set(nullptr);
    delete wxHelpProvider::Set(nullptr);
    EndAtStartUp(refused ? 1 : 0);
    return false;
  }
  wxHandleFatalExceptions(true);
  // Undo snapshots of earlier runs that ended without closing would stay forever.
  platform::RemoveStaleProgramTempDirs();

  wxInitAllImageHandlers();
  // The property pages' check boxes are drawn from kept pictures, not from the theme's icon
  // each time: the window's first paint waited on them.
  KeepCheckBoxPictures();
  KeepDialogsOnScreen();
  KeepTitlesWhole();
  InitProgramLocale(m_locale);
  ApplicationInstallDir() = GetProgramDirectory();
  m_frame =
      new MyFrame(&m_locale, "Varodyn", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  help->SetHelpController(&m_frame->m_helpController);
  ShowAtItsSize(m_frame);
  SetTopWindow(m_frame);
  // The Log page stands now: a launch without a single-instance guard says why there.
  if (!unguarded.empty()) std::cout << unguarded.utf8_string() << std::endl;
  for (const std::string& name : undecodable) wxLogWarning("%s", UndecodableArgumentMessage(name));
  wxSafeYield();

  ShowSplash(m_frame, ApplicationInstallDir());
  // The trial the user asked for is loaded and drawn before any start-up question.
  if (!input.empty()) {
    m_frame->OpenFile(input, 0);
    m_frame->Update();
    wxSafeYield();
  }
  CheckAssociationsAtStartUp();
  return true;
}

int MyApp::OnExit() {
  m_instance.reset();
  // Written here so that a failure says why; the configuration then has nothing left to write.
  platform::SaveCurrentConfigFile();
  delete wxConfigBase::Set(nullptr);
  delete wxHelpProvider::Set(nullptr);
  return 0;
}
