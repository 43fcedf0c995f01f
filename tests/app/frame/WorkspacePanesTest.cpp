// The docking layout of the main window: its four panes, the pages of each book and every pane
// control found by id and class.
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/textctrl.h>

#include <functional>
#include <tuple>

#include "AppTestSupport.h"
#include "app/panes/CTimeLine.h"
#include "app/panes/ErrorList.h"
#include "app/panes/FoldPanelBar.h"
#include "app/panes/PaneSizes.h"

namespace apptest {
namespace {

std::vector<std::string> PageTitles(wxAuiNotebook* book) {
  std::vector<std::string> titles;
  for (size_t i = 0; i < book->GetPageCount(); ++i)
    titles.push_back(book->GetPageText(i).utf8_string());
  return titles;
}

template <typename T>
std::function<bool(wxWindow*)> Is() {
  return [](wxWindow* window) { return dynamic_cast<T*>(window) != nullptr; };
}

TEST(PaneSizes, FollowTheScreen) {
  const PaneSizes sizes = PaneSizesFor(wxSize(1920, 1080));
  EXPECT_EQ(sizes.tree, wxSize(240, 360));
  EXPECT_EQ(sizes.functionTree, wxSize(240, 240));
  EXPECT_EQ(sizes.javaScriptTree, wxSize(240, 720));
  EXPECT_EQ(sizes.valuesGrid, wxSize(240, 180));
  EXPECT_EQ(sizes.functionList, wxSize(240, 120));
  EXPECT_EQ(sizes.cScriptGrid, wxSize(240, 100));
  EXPECT_EQ(PaneSizesFor(wxSize(1001, 1000)).functionTree, wxSize(125, 222));  // 333 * 2 / 3
  // Never narrower than what the labels need.
  EXPECT_EQ(PaneSizesFor(wxSize(1600, 1000), 290).tree, wxSize(290, 333));
  EXPECT_EQ(PaneSizesFor(wxSize(1920, 1080), 200).tree, wxSize(240, 360));
  // Up to what the side dock may take (39 % of the width, less the pane's border).
  EXPECT_EQ(PaneSizesFor(wxSize(1280, 1024), 384).tree, wxSize(384, 341));
  EXPECT_EQ(PaneSizesFor(wxSize(1024, 768), 10000).tree, wxSize(395, 256));
  // The two books share the dock: both as wide as the wider one needs, the data book's texts
  // or the grids' labels and values.
  for (const auto& [labels, data, width] :
       {std::tuple{384, 0, 384}, std::tuple{384, 300, 384}, std::tuple{200, 300, 300},
        std::tuple{10000, 0, 395}, std::tuple{0, 10000, 395}}) {
    SCOPED_TRACE(testing::Message() << labels << ", " << data);
    const PaneSizes shared = PaneSizesFor(wxSize(1024, 768), labels, data);
    EXPECT_EQ(shared.settingsBook, wxSize(width, 256));
    EXPECT_EQ(shared.workspaceBook, wxSize(width, 400));
  }
  EXPECT_EQ(PaneSizesFor(wxSize(1920, 1080)).workspaceBook, wxSize(240, 400));
}

TEST_F(FrameTest, FourPanesAroundTheViewsBook) {
  MakeFrame();
  wxAuiManager& manager = frame->GetAuiManager();
  struct Pane {
    const char* name;
    const char* caption;
    wxWindow* window;
    int direction;
  } const panes[] = {
      {"main_book", "", frame->m_viewsBook, wxAUI_DOCK_CENTER},
      {"file_settings", "Data Settings", frame->m_settingsBook, wxAUI_DOCK_RIGHT},
      {"message_pane", "Message View", frame->m_messageBook, wxAUI_DOCK_BOTTOM},
      {"workspace_settings", "3D Workspace", frame->m_workspaceBook, wxAUI_DOCK_RIGHT},
  };
  for (const Pane& pane : panes) {
    SCOPED_TRACE(pane.name);
    const wxAuiPaneInfo& info = manager.GetPane(pane.name);
    ASSERT_TRUE(info.IsOk());
    EXPECT_EQ(info.window, pane.window);
    EXPECT_EQ(info.caption, pane.caption);
    EXPECT_EQ(info.dock_direction, pane.direction);
    EXPECT_TRUE(info.IsShown());
  }
  EXPECT_FALSE(manager.GetPane("main_book").HasBorder());
  // The two side books share one dock, the data settings above.
  for (const char* side : {"file_settings", "workspace_settings"}) {
    EXPECT_EQ(manager.GetPane(side).dock_layer, 1);
    EXPECT_EQ(manager.GetPane(side).dock_row, 0);
  }
  EXPECT_LT(manager.GetPane("file_settings").dock_pos,
            manager.GetPane("workspace_settings").dock_pos);
  EXPECT_TRUE(manager.GetPane("file_settings").HasMaximizeButton());
  EXPECT_TRUE(manager.GetPane("workspace_settings").HasCloseButton());

  EXPECT_EQ(
      PageTitles(frame->m_settingsBook),
      (std::vector<std::string>{"3D Data", "Model", "Zelt Script", "C Script", "JavaScript"}));
  EXPECT_EQ(PageTitles(frame->m_workspaceBook),
            (std::vector<std::string>{"App", "3D View", "Plot", "Calc"}));
  EXPECT_EQ(PageTitles(frame->m_messageBook),
            (std::vector<std::string>{"Time Line", "Log", "Errors", "Debugger", "RunTime Errors"}));
  EXPECT_EQ(frame->m_viewsBook->GetPageCount(), 0u);
  EXPECT_EQ(frame->m_messageBook->GetPage(0), frame->m_timeLine);
  EXPECT_EQ(frame->m_timeLine->GetName(), "timeline");
  // Tabs at the bottom in the message book only.
  for (wxAuiNotebook* book :
       {frame->m_viewsBook, frame->m_settingsBook, frame->m_workspaceBook, frame->m_messageBook}) {
    const bool bottom = book == frame->m_messageBook;
    EXPECT_EQ((book->GetWindowStyleFlag() & wxAUI_NB_BOTTOM) != 0, bottom);
    EXPECT_EQ((book->GetWindowStyleFlag() & wxAUI_NB_TOP) != 0, !bottom);
  }
}

// A grid filled after the frame was made fits its label column to the longest label.
TEST_F(FrameTest, PropertyGridLabelsFitOnceFilled) {
  MakeFrame();
  wxPropertyGrid* grid = frame->m_dataGrid;
  grid->SetSize(400, 300);
  grid->Append(new wxBoolProperty("Show markers of a long label", "long", true));
  grid->Append(new wxStringProperty("Description", "description", "x"));
  wxTheApp->ProcessIdle();
  const int width = grid->GetTextExtent("Show markers of a long label").x;
  EXPECT_GE(grid->GetSplitterPosition(), width);
  // Moved by the user, the splitter stays while the content does not change.
  grid->SetSplitterPosition(300);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(grid->GetSplitterPosition(), 300);
}

// A column fitted while the grid was narrow (a page not laid out yet) is fitted again once the
// grid is wide enough; and a page built anew of as many rows, whose rows may well take the
// addresses of those they replace, is fitted to its own labels.
TEST_F(FrameTest, PropertyGridLabelsFitAgainWhenTheGridWidensOrItsRowsAreReplaced) {
  MakeFrame();
  wxPropertyGrid* grid = frame->m_dataGrid;
  grid->SetSize(60, 300);
  grid->Append(new wxBoolProperty("Show markers of a long label", "long", true));
  wxTheApp->ProcessIdle();
  grid->SetSize(400, 300);
  wxTheApp->ProcessIdle();
  EXPECT_GE(grid->GetSplitterPosition(), grid->GetTextExtent("Show markers of a long label").x);

  grid->Clear();
  grid->Append(new wxBoolProperty("Short", "short", true));
  wxTheApp->ProcessIdle();
  grid->Clear();
  grid->Append(new wxBoolProperty("A label longer than the others", "long", true));
  wxTheApp->ProcessIdle();
  EXPECT_GE(grid->GetSplitterPosition(), grid->GetTextExtent("A label longer than the others").x);
}

TEST_F(FrameTest, EveryPaneControlByIdAndClass) {
  MakeFrame();
  struct Control {
    int id;
    std::function<bool(wxWindow*)> is;
    wxWindow* kept;  // the frame's pointer, or null for a button
  } const controls[] = {
      {443, Is<wxAuiNotebook>(), frame->m_viewsBook},
      {444, Is<wxPropertyGrid>(), frame->m_workspaceGrid},
      {445, Is<wxPropertyGrid>(), frame->m_dataGrid},
      {447, Is<wxPropertyGrid>(), frame->m_graphGrid},
      {448, Is<wxPropertyGrid>(), frame->m_scriptGrid},
      {449, Is<wxPropertyGrid>(), frame->m_modelGrid},
      {450, Is<wxPropertyGrid>(), frame->m_calcGrid},
      {451, Is<wxPropertyGrid>(), frame->m_appGrid},
      {452, Is<wxPropertyGrid>(), frame->m_cScriptGrid},
      {1200, Is<wxFoldPanelBar>(), frame->m_dataBar},
      {1201, Is<wxFoldPanelBar>(), frame->m_modelBar},
      {1203, Is<wxFoldPanelBar>(), frame->m_scriptBar},
      {1204, Is<wxFoldPanelBar>(), frame->m_cScriptBar},
      {1205, Is<wxFoldPanelBar>(), frame->m_jsBar},
      {1210, Is<wxDataViewTreeCtrl>(), frame->m_dataTree},
      {1211, Is<wxDataViewTreeCtrl>(), frame->m_modelTree},
      {1212, Is<wxGrid>(), frame->m_valuesGrid},
      {1213, Is<wxFoldPanelBar>(), frame->m_plotBar},
      {1214, Is<wxListBox>(), frame->m_pipelineList},
      {1215, Is<wxFoldPanelBar>(), frame->m_calcBar},
      {1216, Is<wxChoice>(), frame->m_markerSetChoice},
      {1217, Is<wxChoice>(), frame->m_modelChoice},
      {1220, Is<wxDataViewTreeCtrl>(), frame->m_functionTree},
      {1230, Is<wxDataViewTreeCtrl>(), frame->m_cLibraryTree},
      {1232, Is<wxDataViewTreeCtrl>(), frame->m_jsLibraryTree},
      {11113, Is<wxListCtrl>(), frame->m_errorList},
  };
  for (const Control& control : controls) {
    SCOPED_TRACE(control.id);
    wxWindow* found = wxWindow::FindWindowById(control.id, frame);
    ASSERT_TRUE(found);
    EXPECT_TRUE(control.is(found));
    EXPECT_EQ(found, control.kept);
  }
  for (int id :
       {6842, 6843, 6844, 6845, 6846, 6921, 6922, 6923, 6990, 6991, 6992, 6993, 6994, 6995, 6996}) {
    SCOPED_TRACE(id);
    wxWindow* found = wxWindow::FindWindowById(id, frame);
    EXPECT_TRUE(dynamic_cast<wxButton*>(found));
    EXPECT_EQ(found ? found->GetName() : "", "button");
  }

  for (wxChoice* choice : {frame->m_markerSetChoice, frame->m_modelChoice}) {
    ASSERT_EQ(choice->GetCount(), 1u);
    EXPECT_EQ(choice->GetString(0), "None");
  }
  wxGrid* values = frame->m_valuesGrid;
  ASSERT_EQ(values->GetNumberRows(), 9);
  ASSERT_EQ(values->GetNumberCols(), 9);
  int readOnly = 0;
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 9; ++col) readOnly += values->IsReadOnly(row, col);
  EXPECT_EQ(readOnly, 81);

  // Pictures: 28, 5, 3, 4 and 4 in the trees, 3 in the errors list.
  const std::pair<wxDataViewTreeCtrl*, int> trees[] = {{frame->m_dataTree, 28},
                                                       {frame->m_modelTree, 5},
                                                       {frame->m_functionTree, 3},
                                                       {frame->m_cLibraryTree, 4},
                                                       {frame->m_jsLibraryTree, 4}};
  for (const auto& [tree, count] : trees) {
    ASSERT_TRUE(tree->GetImageList());
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), count);
    EXPECT_EQ(tree->GetImageList()->GetSize(), wxSize(16, 16));
  }
  EXPECT_EQ(frame->m_errorList->GetImageList(wxIMAGE_LIST_SMALL), frame->m_errorImages);
  EXPECT_EQ(frame->m_errorImages->GetImageCount(), 3);
  EXPECT_TRUE(frame->m_dataTree->HasFlag(wxDV_MULTIPLE));
  EXPECT_FALSE(frame->m_functionTree->HasFlag(wxDV_MULTIPLE));
}

TEST_F(FrameTest, FoldPanelsStartExpandedAndOnlyTheDataBarFoldsToTheBottom) {
  MakeFrame();
  struct Bar {
    wxFoldPanelBar* bar;
    std::vector<std::string> captions;
  } const bars[] = {
      {frame->m_dataBar, {"Tree", "Properties", "Marker Set"}},
      {frame->m_modelBar, {"Tree", "Properties", "Current Model"}},
      {frame->m_scriptBar, {"Functions", "Properties"}},
      {frame->m_cScriptBar, {"Libraries", "Function", "Properties"}},
      {frame->m_jsBar, {"Libraries", "Function"}},
      {frame->m_plotBar, {"Properties", "Selected Values", "Function"}},
      {frame->m_calcBar, {"Properties", "Selected Functions", "Function"}},
  };
  for (const Bar& bar : bars) {
    SCOPED_TRACE(bar.bar->GetId());
    std::vector<std::string> captions;
    for (size_t i = 0; i < bar.bar->GetFoldPanelsCount(); ++i) {
      captions.push_back(bar.bar->GetCaption(i).utf8_string());
      EXPECT_TRUE(bar.bar->IsExpanded(i));
    }
    EXPECT_EQ(captions, bar.captions);
    EXPECT_EQ(bar.bar->GetExtraStyle() == wxFPB_COLLAPSE_TO_BOTTOM, bar.bar == frame->m_dataBar);
  }
  // The data tree sits in the "Tree" panel; the marker-set choice in the third.
  EXPECT_EQ(frame->m_dataTree->GetParent(), frame->m_dataBar->GetFoldPanel(0)->GetPane());
  EXPECT_EQ(frame->m_markerSetChoice->GetParent(), frame->m_dataBar->GetFoldPanel(2)->GetPane());

  // Folded, the data bar's first panel goes below the others; the model bar's stays on top.
  auto top = [](wxFoldPanelBar* bar, size_t i) { return bar->GetFoldPanel(i)->GetPosition().y; };
  frame->m_dataBar->Collapse(0);
  frame->m_modelBar->Collapse(0);
  EXPECT_GT(top(frame->m_dataBar, 0), top(frame->m_dataBar, 2));
  EXPECT_LT(top(frame->m_dataBar, 1), top(frame->m_dataBar, 2));
  EXPECT_LT(top(frame->m_modelBar, 0), top(frame->m_modelBar, 1));
  frame->m_dataBar->Expand(0);
  EXPECT_LT(top(frame->m_dataBar, 0), top(frame->m_dataBar, 1));
}

}  // namespace
}  // namespace apptest
