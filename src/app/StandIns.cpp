// STAND-INS (see StandIns.h): what later parts of the shell replace, each recorded when called.
#include "app/StandIns.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/filedlg.h>
#include <wx/fileconf.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stdpaths.h>

#include <clocale>

#include "C3DFile/DataFile.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "app/SettingsVisitor.h"
#include "app/ShellPrompts.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"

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
namespace {
struct ScriptHostOptions {
  int numberFormat = 5;
  bool checkArguments = false;
  bool checkVariables = true;
};
ScriptHostOptions& HostOptions() {
  static ScriptHostOptions options;
  return options;
}
}  // namespace

void InitScriptHost(const wxString& installDir) {
  RecordStandIn("InitScriptHost " + installDir);
}
void HostSetMainFrame(MyFrame*) {
  RecordStandIn("HostSetMainFrame");
}
void CloseScriptHost() {
  RecordStandIn("CloseScriptHost");
}
int GetScriptNumberFormat() {
  return HostOptions().numberFormat;
}
void SetScriptNumberFormat(int format) {
  HostOptions().numberFormat = format;
}
bool GetCheckArguments() {
  return HostOptions().checkArguments;
}
void SetCheckArguments(bool on) {
  HostOptions().checkArguments = on;
}
bool GetCheckVariables() {
  return HostOptions().checkVariables;
}
void SetCheckVariables(bool on) {
  HostOptions().checkVariables = on;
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

// ---- Event dialog, backward step, frame range, video pages ----

ExtendedEventDlg::ExtendedEventDlg(wxWindow* parent, TDataFile* trial, wxWindowID id,
                                   const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style, "dialog") {
  wxArrayString contexts, icons;
  if (trial && trial->contextLabels)
    for (int i = 0; i < trial->contextLabels->count; ++i) {
      contexts.Add(platform::ToWx(trial->contextLabels->GetItem(i)->name));
      icons.Add(wxString::Format(_("Id %d"), i));
    }
  eventNameText = new wxTextCtrl(this, 10001, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "text");
  contextChoice = new wxChoice(this, 10002, wxDefaultPosition, wxDefaultSize, contexts);
  iconChoice = new wxChoice(this, 10003, wxDefaultPosition, wxDefaultSize, icons);
  if (!contexts.empty()) {
    contextChoice->SetSelection(0);
    iconChoice->SetSelection(0);
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  for (wxWindow* control : {static_cast<wxWindow*>(eventNameText),
                            static_cast<wxWindow*>(contextChoice),
                            static_cast<wxWindow*>(iconChoice)})
    sizer->Add(control, 0, wxALL | wxEXPAND, 5);
  sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL, 5);
  SetSizerAndFit(sizer);
}

void MyFrame::StepBackward(double step, bool refreshUi) {
  RecordStandIn("StepBackward");
  if (!m_viewsBook) return;
  StepCanvases(step, false);
  UpdatePlotCursors();
  if (refreshUi) {
    UpdateMenuState();
    UpdateCurrentCanvas();
  }
}

void MyFrame::SetCurrentFirstFrame(int frame) {
  RecordStandIn(wxString::Format("SetCurrentFirstFrame %d", frame));
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->SetFirstFrame(frame);
}

void MyFrame::SetCurrentLastFrame(int frame) {
  RecordStandIn(wxString::Format("SetCurrentLastFrame %d", frame));
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->SetLastFrame(frame);
}

void MyFrame::OpenVideoFiles(const wxString& path) {
  RecordStandIn("OpenVideoFiles " + path);
}

// ---- Frame calls that the open dispatcher and the panes fill in ----
void MyFrame::UpdateCurrentCanvas() {
  SetCurrentCanvas(GetSelectedCanvas(), false);
}
void MyFrame::SetCurrentCanvas(myGLCanvas* canvas, bool) {
  RecordStandIn("SetCurrentCanvas");
  if (m_viewsBook)
    for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
      if (myGLCanvas* page = GetCanvasPage(static_cast<int>(i))) page->SetCurrent(page == canvas);
}
void MyFrame::RefreshCurrentData(bool refreshPanes) {
  RecordStandIn(wxString::Format("RefreshCurrentData %d", refreshPanes));
}
void MyFrame::UpdateDataTree(myGLCanvas*, int marker) {
  RecordStandIn(wxString::Format("UpdateDataTree %d", marker));
}
void MyFrame::ShowDrawingProperties(int marker, const wxString& file) {
  RecordStandIn(wxString::Format("ShowDrawingProperties %d %s", marker, file));
}
void MyFrame::FillModelPage() {
  RecordStandIn("FillModelPage");
}
void MyFrame::UpdateModelTree() {
  RecordStandIn("UpdateModelTree");
}
void MyFrame::UpdateMoviePages() {
  RecordStandIn("UpdateMoviePages");
}
// The toolkit's file chooser.
ShellFileQuestion& ShellFilePrompt() {
  static ShellFileQuestion prompt = [](const wxString& message, const wxString& folder,
                                       const wxString& file, const wxString& extension,
                                       const wxString& wildcard, int flags, wxWindow* parent) {
    return wxFileSelector(message, folder, file, extension, wildcard, flags, parent);
  };
  return prompt;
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

// Writes every key LoadSettings reads, in the form it reads them.
void MyFrame::SaveSettings(wxConfigBase* config) {
  RecordStandIn("SaveSettings");
  for (const auto& [group, list] :
       {std::pair<const char*, const wxArrayString*>{"/History", &m_fileHistory},
        {"/History_Script", &m_scriptHistory}}) {
    config->DeleteGroup(group);
    config->Write(wxString(group) + "/Count", static_cast<long>(list->GetCount()));
    for (size_t i = 0; i < list->GetCount(); ++i)
      config->Write(wxString::Format("%s/File%zu", group, i), (*list)[i]);
  }
  config->Write("/File/render_path", m_renderDir);
  SettingsWriter writer(config);
  VisitSettings(writer);
  config->Write("View/current_perspective", StoredLayout());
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
