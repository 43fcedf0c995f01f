// STAND-INS (see StandIns.h): what later parts of the shell replace, each recorded when called.
#include "app/StandIns.h"

#include <wx/aui/auibook.h>
#include <wx/aui/auibar.h>
#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/fileconf.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <clocale>
#include <iostream>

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

namespace {

wxNotebook* NamedPages(wxWindow* parent, std::initializer_list<const char*> names) {
  auto* book = new wxNotebook(parent, wxID_ANY);
  for (const char* name : names) book->AddPage(new wxPanel(book), wxGetTranslation(name));
  return book;
}

wxTextCtrl* Console(wxWindow* parent) {
  return new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                        wxTE_MULTILINE | wxTE_READONLY);
}

}  // namespace

// The Graph properties grid above the selected values with their three buttons.
void MyFrame::AddPlotPanes(wxWindow* page) {
  m_graphGrid = new wxPropertyGrid(page, 447);
  m_valuesGrid = new wxGrid(page, 1212, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
  m_valuesGrid->CreateGrid(9, 9);
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 9; ++col) m_valuesGrid->SetReadOnly(row, col);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(page, 6921, _("Remove")));
  buttons->Add(new wxButton(page, 6922, _("Save")));
  buttons->Add(new wxButton(page, 6923, _("Clear")));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_graphGrid, 2, wxEXPAND);
  sizer->Add(m_valuesGrid, 1, wxEXPAND);
  sizer->Add(buttons);
  page->SetSizer(sizer);
}

void MyFrame::CreatePanes() {
  RecordStandIn("CreatePanes");
  m_viewsBook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_CLOSE_ON_ALL_TABS);
  m_auiManager.AddPane(m_viewsBook, wxAuiPaneInfo().Name("main_book").CenterPane());

  m_messageBook = new wxNotebook(this, wxID_ANY);
  m_messageBook->AddPage(new wxPanel(m_messageBook), _("Time Line"));
  m_logText = Console(m_messageBook);
  m_messageBook->AddPage(m_logText, _("Log"));
  m_runTimeErrorText = Console(m_messageBook);
  m_messageBook->AddPage(m_runTimeErrorText, _("RunTime Errors"));
  m_auiManager.AddPane(
      m_messageBook,
      wxAuiPaneInfo().Name("message_pane").Caption(_("Messages")).Bottom().BestSize(600, 160));

  m_settingsBook = NamedPages(this, {"3D Data", "Model", "Zelt Script", "C Script", "JavaScript"});
  m_auiManager.AddPane(
      m_settingsBook,
      wxAuiPaneInfo().Name("file_settings").Caption(_("Settings")).Right().BestSize(260, 400));
  m_workspaceBook = NamedPages(this, {"App", "3D View", "Plot", "Calc"});
  AddPlotPanes(m_workspaceBook->GetPage(2));
  wxWindow* calcPage = m_workspaceBook->GetPage(3);
  m_calcGrid = new wxPropertyGrid(calcPage, 450);
  m_pipelineList = new wxListBox(calcPage, 1214, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_SINGLE, wxDefaultValidator, "listBox");
  auto* calcSizer = new wxBoxSizer(wxVERTICAL);
  calcSizer->Add(m_calcGrid, 1, wxEXPAND);
  calcSizer->Add(m_pipelineList, 1, wxEXPAND);
  calcPage->SetSizer(calcSizer);
  m_auiManager.AddPane(
      m_workspaceBook,
      wxAuiPaneInfo().Name("workspace_settings").Caption(_("Workspace")).Left().BestSize(260, 400));

  m_savedCout = std::cout.rdbuf(m_logText);
  m_savedCerr = std::cerr.rdbuf(m_runTimeErrorText);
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
