// The docking layout of the main window: the views book of document pages in the centre, the
// data-settings book on the right with the workspace book below it, and the message book at the
// bottom, each side book made of fold-panel bars or property grids; and the standard streams
// shown in the message book from here until the frame is destroyed.
#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iostream>

#include "app/panes/CTimeLine.h"
#include "app/frame/CommandIds.h"
#include "app/panes/ErrorList.h"
#include "app/panes/FoldPanelBar.h"
#include "app/panes/GridLabelFit.h"
#include "app/frame/MyFrame.h"
#include "app/panes/PaneSizes.h"
#include "app/panes/TextCtrlStreamBuf.h"
#include "app/pictures/TreePictures.h"
#include "app/tree/UnsortedTreeStore.h"

namespace {

constexpr long kBookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                            wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_MIDDLE_CLICK_CLOSE | wxNO_BORDER;

// A side notebook with the simple tab art, created at `where` and placed by the docking manager.
wxAuiNotebook* SideBook(wxWindow* parent, const wxPoint& where, const wxSize& size) {
  auto* book = new wxAuiNotebook(parent, wxID_ANY, where, size, kBookStyle);
  book->SetArtProvider(new wxAuiSimpleTabArt);
  // The frame keeps pointers to the controls of these pages, and the standard streams write
  // into two of them: a page of a side book is never closed.
  book->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, [](wxAuiNotebookEvent& event) { event.Veto(); });
  return book;
}

wxDataViewTreeCtrl* Tree(wxWindow* parent, int id, const wxSize& size, bool multiple,
                         TreePictures pictures) {
  auto* tree = new wxDataViewTreeCtrl(
      parent, id, wxDefaultPosition, size,
      wxDV_NO_HEADER | wxDV_ROW_LINES | (multiple ? wxDV_MULTIPLE : wxDV_SINGLE));
  auto* store = new UnsortedTreeStore;
  tree->AssociateModel(store);
  store->DecRef();
  tree->AssignImageList(MakeTreeImages(pictures));
  return tree;
}

wxPropertyGrid* Grid(wxWindow* parent, int id, const wxSize& size, long style = 0) {
  auto* grid = new wxPropertyGrid(parent, id, wxDefaultPosition, size, style | wxSUNKEN_BORDER,
                                  "wxPropertyGrid");
  grid->SetCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
  KeepLabelsFitted(grid);
  return grid;
}

wxChoice* Choice(wxWindow* parent, int id) {
  const wxString none[] = {"None"};
  return new wxChoice(parent, id, wxDefaultPosition, wxSize(200, -1), 1, none, 0,
                      wxDefaultValidator, "choice");
}

wxTextCtrl* TextPage(wxWindow* parent) {
  return new wxTextCtrl(parent, wxID_ANY, wxString(), wxPoint(0, 0), wxDefaultSize,
                        wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH | wxNO_BORDER,
                        wxDefaultValidator, "text");
}

// A bar's fold panels get their windows in two spacings: trees, grids and lists with 10 pixels
// above, left and right; choices, buttons and the values grid with 8 above, 5 left, 10 right.
void AddWide(wxFoldPanelBar* bar, wxCollapsiblePane* panel, wxWindow* window) {
  bar->AddFoldPanelWindow(panel, window, 10, 10, 10);
}
void AddNarrow(wxFoldPanelBar* bar, wxCollapsiblePane* panel, wxWindow* window) {
  bar->AddFoldPanelWindow(panel, window, 8, 5, 10);
}

void AddButtons(wxFoldPanelBar* bar, const wxString& caption,
                std::initializer_list<std::pair<int, const char*>> buttons) {
  wxCollapsiblePane* panel = bar->AddFoldPanel(caption);
  for (const auto& [id, label] : buttons)
    AddNarrow(bar, panel,
              new wxButton(panel->GetPane(), id, wxGetTranslation(label), wxDefaultPosition,
                           wxDefaultSize, 0, wxDefaultValidator, "button"));
}

}  // namespace

int MyFrame::DataPaneWidth() const {
  // The tree's widest group row two levels in, after its expanders and pictures; the drawing
  // page's longest label beside the widest name its colour row offers, after the swatch.
  const int tree = GetTextExtent(_("Analog Data") + " [128] [1000Hz]").x + 85;
  int colour = 0;
  for (const char* name : {"Custom", "Fuchsia", "Maroon"})
    colour = std::max(colour, GetTextExtent(wxGetTranslation(name)).x);
  return std::max(tree, GetTextExtent(_("Default segment color")).x + colour + 96);
}

int MyFrame::WorkspacePaneWidth() const {
  // The longest label ("Show selected trajectories") beside a value as long: an eighth of a
  // screen of 1600 pixels cut both.
  return 2 * GetTextExtent(_("Show selected trajectories")).x + 40;
}

void MyFrame::CreatePanes() {
  const PaneSizes sizes = PaneSizesFor(wxGetDisplaySize(), WorkspacePaneWidth(), DataPaneWidth());
  // Every notebook starts outside the visible area; the docking manager places it.
  const wxPoint corner(GetClientSize().x, GetClientSize().y);
  m_auiManager.SetDockSizeConstraint(kSidePaneShare / 100.0, 0.2);

  // The data-settings book.
  m_settingsBook = SideBook(this, corner, sizes.settingsBook);
  m_dataBar = new wxFoldPanelBar(m_settingsBook, kIdDataBar, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxNO_BORDER, wxFPB_COLLAPSE_TO_BOTTOM);
  wxCollapsiblePane* panel = m_dataBar->AddFoldPanel(_("Tree"));
  m_dataTree = Tree(panel->GetPane(), kIdDataTree, sizes.tree, true, TreePictures::Data);
  AddWide(m_dataBar, panel, m_dataTree);
  panel = m_dataBar->AddFoldPanel(_("Properties"));
  m_dataGrid = Grid(panel->GetPane(), kIdDrawingProperties, sizes.tree);
  AddWide(m_dataBar, panel, m_dataGrid);
  panel = m_dataBar->AddFoldPanel(_("Marker Set"));
  m_markerSetChoice = Choice(panel->GetPane(), kIdMarkerSetChoice);
  AddNarrow(m_dataBar, panel, m_markerSetChoice);

  m_modelBar = new wxFoldPanelBar(m_settingsBook, kIdModelBar);
  panel = m_modelBar->AddFoldPanel(_("Tree"));
  m_modelTree = Tree(panel->GetPane(), kIdModelTree, sizes.tree, true, TreePictures::Model);
  AddWide(m_modelBar, panel, m_modelTree);
  panel = m_modelBar->AddFoldPanel(_("Properties"));
  m_modelGrid = Grid(panel->GetPane(), kIdModelProperties, sizes.tree);
  AddWide(m_modelBar, panel, m_modelGrid);
  panel = m_modelBar->AddFoldPanel(_("Current Model"));
  m_modelChoice = Choice(panel->GetPane(), kIdModelChoice);
  AddNarrow(m_modelBar, panel, m_modelChoice);

  m_scriptBar = new wxFoldPanelBar(m_settingsBook, kIdScriptBar);
  panel = m_scriptBar->AddFoldPanel(_("Functions"));
  m_functionTree =
      Tree(panel->GetPane(), kIdFunctionTree, sizes.functionTree, false, TreePictures::Functions);
  AddWide(m_scriptBar, panel, m_functionTree);
  panel = m_scriptBar->AddFoldPanel(_("Properties"));
  m_scriptGrid = Grid(panel->GetPane(), kIdScriptProperties, sizes.tree);
  AddWide(m_scriptBar, panel, m_scriptGrid);

  m_cScriptBar = new wxFoldPanelBar(m_settingsBook, kIdCScriptBar);
  panel = m_cScriptBar->AddFoldPanel(_("Libraries"));
  m_cLibraryTree =
      Tree(panel->GetPane(), kIdCLibraryTree, sizes.tree, false, TreePictures::Libraries);
  AddWide(m_cScriptBar, panel, m_cLibraryTree);
  AddButtons(m_cScriptBar, _("Function"),
             {{kIdAddCSource, "Add C-Source"},
              {kIdRemoveCSource, "Remove C-Source"},
              {kIdOpenCLib, "Open C-Source"},
              {kIdCHelp, "Help"}});
  panel = m_cScriptBar->AddFoldPanel(_("Properties"));
  m_cScriptGrid = Grid(panel->GetPane(), kIdCScriptProperties, sizes.cScriptGrid);
  AddWide(m_cScriptBar, panel, m_cScriptGrid);

  m_jsBar = new wxFoldPanelBar(m_settingsBook, kIdJSBar);
  panel = m_jsBar->AddFoldPanel(_("Libraries"));
  m_jsLibraryTree =
      Tree(panel->GetPane(), kIdLibraryTree, sizes.javaScriptTree, false, TreePictures::Libraries);
  AddWide(m_jsBar, panel, m_jsLibraryTree);
  AddButtons(m_jsBar, _("Function"), {{kIdJSHelp, "Help"}});

  m_settingsBook->AddPage(m_dataBar, _("3D Data"), false);
  m_settingsBook->AddPage(m_modelBar, _("Model"), false);
  m_settingsBook->AddPage(m_scriptBar, _("Zelt Script"), false);
  m_settingsBook->AddPage(m_cScriptBar, _("C Script"), false);
  m_settingsBook->AddPage(m_jsBar, _("JavaScript"), false);

  // The workspace book.
  m_workspaceBook = SideBook(this, corner, sizes.workspaceBook);
  m_appGrid = Grid(m_workspaceBook, kIdAppProperties, wxDefaultSize, wxTAB_TRAVERSAL);
  m_appGrid->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
  m_workspaceGrid = Grid(m_workspaceBook, kId3DViewProperties, wxDefaultSize, wxTAB_TRAVERSAL);
  m_workspaceGrid->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);

  m_plotBar = new wxFoldPanelBar(m_workspaceBook, kIdPlotBar);
  panel = m_plotBar->AddFoldPanel(_("Properties"));
  m_graphGrid = Grid(panel->GetPane(), kIdGraphProperties, sizes.tree);
  AddWide(m_plotBar, panel, m_graphGrid);
  panel = m_plotBar->AddFoldPanel(_("Selected Values"));
  m_valuesGrid = new wxGrid(panel->GetPane(), kIdValuesGrid, wxDefaultPosition, sizes.valuesGrid,
                            wxWANTS_CHARS, "grid");
  m_valuesGrid->CreateGrid(9, 9, wxGrid::wxGridSelectCells);
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 9; ++col) m_valuesGrid->SetReadOnly(row, col);
  AddNarrow(m_plotBar, panel, m_valuesGrid);
  AddButtons(m_plotBar, _("Function"),
             {{kIdDeleteValue, "Remove"}, {kIdSaveValue, "Save"}, {kIdClearValues, "Clear"}});

  m_calcBar = new wxFoldPanelBar(m_workspaceBook, kIdCalcBar);
  panel = m_calcBar->AddFoldPanel(_("Properties"));
  m_calcGrid = Grid(panel->GetPane(), kIdCalcProperties, sizes.tree);
  AddWide(m_calcBar, panel, m_calcGrid);
  panel = m_calcBar->AddFoldPanel(_("Selected Functions"));
  m_pipelineList =
      new wxListBox(panel->GetPane(), kIdPipelineList, wxDefaultPosition, sizes.functionList, 0,
                    nullptr, wxLB_SINGLE, wxDefaultValidator, "listBox");
  AddWide(m_calcBar, panel, m_pipelineList);
  AddButtons(m_calcBar, _("Function"),
             {{kIdCalcApply, "Apply"},
              {kIdCalcAdd, "Add"},
              {kIdCalcRemove, "Remove"},
              {kIdCalcClear, "Clear"},
              {kIdSavePipeline, "Save"},
              {kIdLoadPipeline, "Load"},
              {kIdEditUserFunctions, "User Function"}});

  m_workspaceBook->AddPage(m_appGrid, _("App"), false);
  m_workspaceBook->AddPage(m_workspaceGrid, _("3D View"), false);
  m_workspaceBook->AddPage(m_plotBar, _("Plot"), false);
  m_workspaceBook->AddPage(m_calcBar, _("Calc"), false);

  // The message book, its tabs at the bottom.
  m_messageBook = SideBook(this, corner, wxSize(430, 100));
  m_messageBook->SetWindowStyleFlag((m_messageBook->GetWindowStyleFlag() & ~wxAUI_NB_TOP) |
                                    wxAUI_NB_BOTTOM);
  m_logText = TextPage(m_messageBook);
  m_debugText = TextPage(m_messageBook);
  m_runTimeErrorText = TextPage(m_messageBook);
  m_timeLine =
      new CTimeLine(m_messageBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
  m_timeLine->SetOwnerFrame(this);

  m_savedCout = std::cout.rdbuf();
  m_savedCerr = std::cerr.rdbuf();
  m_coutBuffer = new TextCtrlStreamBuf(m_logText, m_savedCout);
  m_cerrBuffer = new TextCtrlStreamBuf(m_runTimeErrorText, m_savedCerr);
  std::cout.rdbuf(m_coutBuffer);
  std::cerr.rdbuf(m_cerrBuffer);

  m_errorList = new ErrorList(m_messageBook, kIdErrorList);
  m_errorImages = new wxImageList(16, 16, true, 3);
  for (const char* art : {wxART_ERROR, wxART_WARNING, wxART_INFORMATION})
    m_errorImages->Add(wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(16, 16)));
  m_errorList->SetImageList(m_errorImages, wxIMAGE_LIST_SMALL);
  ClearErrorList();

  m_messageBook->AddPage(m_timeLine, _("Time Line"), false);
  m_messageBook->AddPage(m_logText, _("Log"), false);
  m_messageBook->AddPage(m_errorList, _("Errors"), false);
  m_messageBook->AddPage(m_debugText, _("Debugger"), false);
  m_messageBook->AddPage(m_runTimeErrorText, _("RunTime Errors"), false);

  // The views book.
  m_viewsBook = new wxAuiNotebook(this, kIdViewsBook, corner, wxSize(430, 200),
                                  kBookStyle | wxAUI_NB_TAB_EXTERNAL_MOVE |
                                      wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ACTIVE_TAB);

  m_auiManager.AddPane(m_viewsBook,
                       wxAuiPaneInfo().Name("main_book").CenterPane().PaneBorder(false));
  m_auiManager.AddPane(m_settingsBook, wxAuiPaneInfo()
                                           .Name("file_settings")
                                           .Caption(_("Data Settings"))
                                           .Right()
                                           .Layer(1)
                                           .Position(1)
                                           .CloseButton(true)
                                           .MaximizeButton(true));
  m_auiManager.AddPane(m_messageBook,
                       wxAuiPaneInfo().Name("message_pane").Caption(_("Message View")).Bottom());
  // Below the data-settings book in the same dock: one side pane's width leaves the views the
  // larger part of a small screen, where a pane on each side took two thirds of it.
  m_auiManager.AddPane(m_workspaceBook, wxAuiPaneInfo()
                                            .Name("workspace_settings")
                                            .Caption(_("3D Workspace"))
                                            .Right()
                                            .Layer(1)
                                            .Position(2)
                                            .CloseButton(true)
                                            .MaximizeButton(true));
}

void MyFrame::HandBackStreams() {
  // What is still held back reaches its page while the page exists.
  if (m_coutBuffer) std::cout.flush();
  if (m_cerrBuffer) std::cerr.flush();
  if (m_savedCout) std::cout.rdbuf(m_savedCout);
  if (m_savedCerr) std::cerr.rdbuf(m_savedCerr);
  m_savedCout = m_savedCerr = nullptr;
  delete m_coutBuffer;
  delete m_cerrBuffer;
  m_coutBuffer = m_cerrBuffer = nullptr;
}

void MyFrame::ClearErrorList() {
  if (m_errorList) m_errorList->MakeColumns();
}

void MyFrame::ShowMessagePane() {
  wxAuiPaneInfo& pane = m_auiManager.GetPane("message_pane");
  if (pane.IsOk() && !pane.IsShown()) pane.Show();
  m_auiManager.Update();
}
