// The main frame built and torn down, each in a fixed order: later steps rely on what earlier
// ones made (the panes before the layout, the folders before the script host, the settings
// after the panes and before the property pages that show them), and the teardown saves the
// settings while the panes they describe still exist.
#include "app/frame/MyFrame.h"
#include "app/panes/ErrorList.h"
#include "host/ScriptWindow.h"
#include "script/tree/FunctionRegistry.h"

#include <wx/aui/auibook.h>
#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <iostream>
#include <sstream>
#include <string>

#include "app/frame/FrameGeometry.h"
#include "app/frame/MyFrameDnDFile.h"
#include "app/panes/MyStatusBar.h"
#include "app/StandIns.h"
#include "host/HostData.h"
#include "host/ScriptHost.h"
#include "interp/c/CExtensions.h"
#include "interp/js/JSExtension.h"
#include "app/pictures/VarodynIcon.xpm"
#include "canvas/MotionView.h"
#include "canvas/ViewSettings.h"
#include "plot/PlotSettings.h"
#include "shape/TrialSettings.h"

namespace {

wxPrintData* g_printData = nullptr;
wxPageSetupDialogData* g_pageSetupData = nullptr;

// The standard output held for the length of a scope. The standard output is shown in the Log
// page from the creation of the panes; what the frame writes before (the plug-in folders the
// menus announce) is held and written there once the page stands, never on the terminal the
// program was started from.
class HeldOutput {
 public:
  HeldOutput() : m_previous(std::cout.rdbuf(&m_held)) {}
  ~HeldOutput() { std::cout.rdbuf(m_previous); }
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;
  std::string Text() const { return m_held.str(); }

 private:
  std::stringbuf m_held;
  std::streambuf* m_previous;
};

}  // namespace

void InitPrintData() {
  ClosePrintData();
  g_printData = new wxPrintData;
  g_pageSetupData = new wxPageSetupDialogData(*g_printData);
  g_pageSetupData->SetMarginTopLeft(wxPoint(15, 15));
  g_pageSetupData->SetMarginBottomRight(wxPoint(15, 15));
}

void ClosePrintData() {
  delete g_pageSetupData;
  g_pageSetupData = nullptr;
  delete g_printData;
  g_printData = nullptr;
}

wxPrintData* GetPrintData() {
  return g_printData;
}
wxPageSetupDialogData* GetPageSetupData() {
  return g_pageSetupData;
}

MyFrame::MyFrame(wxLocale* locale, const wxString& title, const wxPoint& pos, const wxSize& size,
                 long style)
    : ViewFrame(nullptr, wxID_ANY, title, pos, size, style, "frame"),
      m_locale(locale),
      m_processTimer(this, kProcessTimerId),
      m_playTimer(this, kPlayTimerId) {
  // Nothing the libraries log while the frame is built reaches the user; the previous logging
  // state comes back when the constructor ends, however it ends.
  wxLogNull quiet;

  // New canvases show their cursor-mode buttons unless the settings say otherwise.
  SetDefaultShowButtons(true);
  MakeFolders();
  m_treeCanvas = nullptr;
  m_render_type = 2;
  m_auiManager.SetManagedWindow(this);
  SetIcon(wxIcon(varodyn_icon_xpm));

  std::string announced;
  {
    const HeldOutput held;
    CreateMenus();
    announced = held.Text();
  }
  m_statusBar = new MyStatusBar(this);
  SetStatusBar(m_statusBar);
  SetMinSize(wxSize(800, 600));
  CreateToolbars();
  CreatePanes();
  std::cout << announced << std::flush;

  wxConfigBase* config = wxConfigBase::Get(true);
  if (config) {
    // Every relative key read or written from now on lives under "/MainFrame".
    config->SetPath("/MainFrame");
    RestoreGeometry(config);
  }
  SetDropTarget(new MyFrameDnDFile(this));
  MakeStartupLayout();

  m_load_extension = true;
  InitScriptHost(m_installDir);
  HostSetMainFrame(this);
  if (config) {
    LoadSettings(config);
    m_auiManager.Update();
  }

  CreatePreferences();
  Create3DWorkspaceProperties();
  CreateScriptProperties();
  CreateCScriptProperties();
  RefreshGraphProperties();
  CreateCalcProperties();

  InitCExtensions();
  InitJSExtensions();
  if (m_load_extension) {
    LoadScriptExtensions();
    LoadCExtensions();
    LoadJSExtensions();
  }
  UpdateTitle();
  InitPrintData();
  RouteEditorPrompts();
}

MyFrame::~MyFrame() {
  if (m_functionDlg) {
    m_functionDlg->Destroy();
    m_functionDlg = nullptr;
  }
  if (m_playTimer.IsRunning()) m_playTimer.Stop();
  // Children still running end after the frame: their processes must not take themselves off
  // a list that is gone.
  for (size_t i = 0; i < m_processes.size(); ++i) m_processes[i]->ForgetHost();
  m_processes = MyProcessesArray();
  m_processTimer.Stop();
  // The window built-ins must not reach the frame once it is gone.
  if (GetScriptMainWindow() == this) SetScriptMainWindow(nullptr);
  DestroyScriptGauge();
  CloseScriptHost();
  DeleteFuncList();

  if (wxConfigBase* config = wxConfigBase::Get(true)) {
    SaveSettings(config);
    StoreGeometry(config);
  }
  m_auiManager.UnInit();
  // The consoles die with the window: the streams must not point at them any more.
  HandBackStreams();
  // The errors list goes with the window after this: it must not keep the frame's images.
  if (m_errorList) m_errorList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
  delete m_errorImages;
  m_errorImages = nullptr;
  CloseCExtensions();
  CloseJSExtensions();
  ClosePrintData();
  DeleteTempFiles();
}

void MyFrame::UpdateTitle() {
  const wxString product = CurrentTrialSettings().useEditData ? "Varedit" : "Varodyn";
  SetTitle(product + " 1.9");
}

void MyFrame::SetPlotValuesText(const wxString& text) {
  if (m_plotValuesText) m_plotValuesText->SetValue(text);
}

void MyFrame::RestoreGeometry(wxConfigBase* config) {
  FrameGeometry saved;
  saved.x = config->ReadLong("x", saved.x);
  saved.y = config->ReadLong("y", saved.y);
  saved.w = config->ReadLong("w", saved.w);
  saved.h = config->ReadLong("h", saved.h);
  saved.maximized = config->ReadLong("IsMaximized", 1) == 1;
  const FrameGeometry fitted = FitFrameGeometry(saved, DisplayArea());
  Move(fitted.x, fitted.y);
  SetClientSize(fitted.w, fitted.h);
  if (fitted.maximized) {
    // Without a window manager nothing maximises the window: it covers the display's work
    // area itself, so that the first layout of the panes is made for the whole screen.
    SetSize(WorkAreaAt(fitted.x, fitted.y));
    Maximize(true);
  }
}

void MyFrame::StoreGeometry(wxConfigBase* config) {
  // A minimised window has no useful geometry: the last one stays.
  if (IsIconized()) return;
  const wxPoint position = GetPosition();
  const wxSize client = GetClientSize();
  config->Write("/MainFrame/x", static_cast<long>(position.x));
  config->Write("/MainFrame/y", static_cast<long>(position.y));
  config->Write("/MainFrame/w", static_cast<long>(client.x));
  config->Write("/MainFrame/h", static_cast<long>(client.y));
  config->Write("/MainFrame/IsMaximized", IsMaximized() ? 1L : 0L);
}

void MyFrame::MakeStartupLayout() {
  const wxString allPanes = m_auiManager.SavePerspective();
  wxAuiPaneInfoArray& panes = m_auiManager.GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i)
    if (!panes[i].IsToolbar()) panes[i].Hide();
  m_auiManager.GetPane("file_settings").Show().Right().Position(0);
  m_auiManager.GetPane("workspace_settings").Show().Right().Position(1);
  m_auiManager.GetPane("main_book").Show();
  m_auiManager.GetPane("message_pane").Show();
  m_perspectives.Add(m_auiManager.SavePerspective());
  m_perspectives.Add(allPanes);
  m_auiManager.SetFlags(m_auiManager.GetFlags() | wxAUI_MGR_TRANSPARENT_DRAG);
  m_auiManager.Update();
}
