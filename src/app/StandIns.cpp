// STAND-INS (see StandIns.h): what later parts of the shell replace, each recorded when called.
#include "app/StandIns.h"

#include <wx/aui/auibar.h>
#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stdpaths.h>

#include <clocale>

#include "app/MyApp.h"
#include "app/MyFrame.h"

StandInRecord& StandInCalls() {
  static StandInRecord record;
  return record;
}

void RecordStandIn(const wxString& call) {
  StandInRecord& record = StandInCalls();
  record.calls.Add(call);
  if (record.watcher) record.watcher(call);
}

PendingOptions& PendingProgramOptions() {
  static PendingOptions options;
  return options;
}

// ---- Script host ----
void InitScriptHost(const wxString& installDir) {
  RecordStandIn("InitScriptHost " + installDir);
}
void HostSetMainFrame(MyFrame*) {
  RecordStandIn("HostSetMainFrame");
}
void CloseScriptHost() {
  RecordStandIn("CloseScriptHost");
}

// ---- Extension tables ----
void InitCExtensions() {
  RecordStandIn("InitCExtensions");
}
void InitJSExtensions() {
  RecordStandIn("InitJSExtensions");
}
void CloseCExtensions() {
  RecordStandIn("CloseCExtensions");
}
void CloseJSExtensions() {
  RecordStandIn("CloseJSExtensions");
}
void MyFrame::LoadScriptExtensions() {
  RecordStandIn("LoadScriptExtensions");
}
void MyFrame::LoadCExtensions() {
  RecordStandIn("LoadCExtensions");
}
void MyFrame::LoadJSExtensions() {
  RecordStandIn("LoadJSExtensions");
}

// ---- Pages and drop target ----
wxIMPLEMENT_CLASS(wxSTEditorSafe, wxPanel);
wxIMPLEMENT_CLASS(MyHtmlWindow, wxPanel);

wxSTEditorSafe::wxSTEditorSafe(wxWindow* parent, const wxString& fileName)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "wxSTEditor"),
      m_fileName(fileName) {}

MyHtmlWindow::MyHtmlWindow(wxWindow* parent, const wxString& fileName)
    : wxPanel(parent, wxID_ANY), m_fileName(fileName) {}

bool MyFrameDnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
  for (const wxString& file : files) RecordStandIn("drop " + file);
  return true;
}

// ---- Frame: menus, toolbars, panes, property pages, housekeeping ----
void MyFrame::UpdateMenuState() {
  RecordStandIn("UpdateMenuState");
}

void MyFrame::CreatePreferences() {
  RecordStandIn("CreatePreferences");
}
void MyFrame::Create3DWorkspaceProperties() {
  RecordStandIn("Create3DWorkspaceProperties");
}
void MyFrame::CreateScriptProperties() {
  RecordStandIn("CreateScriptProperties");
}
void MyFrame::CreateCScriptProperties() {
  RecordStandIn("CreateCScriptProperties");
}
void MyFrame::DeleteTempFiles() {
  RecordStandIn("DeleteTempFiles");
}

// ---- Application start-up ----
bool MyApp::OnInit() {
  RecordStandIn("MyApp::OnInit");
  // The user's locale for texts, the C locale for numbers: numbers are read and written with
  // "." everywhere in the program.
  std::setlocale(LC_ALL, "");
  if (!wxString(std::setlocale(LC_CTYPE, nullptr)).Upper().Contains("UTF"))
    std::setlocale(LC_CTYPE, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
  wxInitAllImageHandlers();

  SetAppName("Varodyn");
  SetVendorName("Corvenna");
  // The settings file in the user's configuration folder ($XDG_CONFIG_HOME/Varodyn.conf).
  wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
  auto* config =
      new wxFileConfig("Varodyn", "Corvenna", wxString(), wxString(), wxCONFIG_USE_LOCAL_FILE);
  config->SetRecordDefaults(true);
  delete wxConfigBase::Set(config);

  ApplicationInstallDir() = GetProgramDirectory();
  m_frame =
      new MyFrame(&m_locale, "Varodyn", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  auto* help = new wxHelpControllerHelpProvider;
  help->SetHelpController(&m_frame->m_helpController);
  delete wxHelpProvider::Set(help);
  m_frame->Show(true);
  SetTopWindow(m_frame);
  m_frame->UpdateTitle();
  return true;
}

int MyApp::OnExit() {
  RecordStandIn("MyApp::OnExit");
  delete wxConfigBase::Set(nullptr);  // written to its file here
  delete wxHelpProvider::Set(nullptr);
  return wxGLApp::OnExit();
}
