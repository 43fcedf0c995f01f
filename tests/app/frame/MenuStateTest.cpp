// The menu rule on the frame: what it finds in the pages reaches the menu bar and every toolbar,
// the View items follow the panes, it runs once per idle pass, the help books are looked for
// once, and the frame's Update brings menus, tree selection, plot cursors and time line up to
// date.
#include <wx/aui/auibar.h>
#include <wx/ffile.h>
#include <wx/menu.h>

#include <filesystem>
#include <fstream>

#include "TrialCanvasSupport.h"
#include "app/panes/CTimeLine.h"
#include "app/frame/CommandIds.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/My3DItemData.h"

namespace apptest {
namespace {

bool MenuOn(MyFrame* frame, int id) {
  return frame->m_menuBar->IsEnabled(id);
}

class MenuState : public TrialCanvasTest {
 protected:
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  }
  void Select(wxWindow* page) { book->SetSelection(book->GetPageIndex(page)); }
  bool MenuOn(int id) { return apptest::MenuOn(frame, id); }
  MyPlotC3D* AddPlot(myGLCanvas* canvas) { return TrialCanvasTest::AddPlot(canvas, "Plot 1"); }
  // The update the toolkit sends for an item, after the start of an idle pass when asked.
  void UpdateEvent(int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
};

TEST_F(MenuState, WhatThePagesHoldReachesMenusAndToolbars) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 101, 100);
  frame->UpdateMenuState();
  EXPECT_TRUE(MenuOn(kIdSaveImage));
  EXPECT_TRUE(MenuOn(kIdMarkerPositionPlot));  // in a submenu
  EXPECT_TRUE(frame->m_tbFile->GetToolEnabled(wxID_SAVE));
  EXPECT_TRUE(frame->m_tbPlay->GetToolEnabled(kIdPlay));
  EXPECT_FALSE(frame->m_tbPlay->GetToolEnabled(kIdStop));
  EXPECT_TRUE(frame->m_tbEdit->GetToolEnabled(kIdSetFirstFrame));
  EXPECT_TRUE(frame->m_tbModel->GetToolEnabled(kIdLoadModel));
  EXPECT_FALSE(frame->m_tbModel->GetToolEnabled(kIdSaveModel));  // no body model
  EXPECT_FALSE(frame->m_tbGraph->GetToolEnabled(kIdEnlarge));
  EXPECT_FALSE(frame->m_tbScript->GetToolEnabled(kIdSaveScript));
  EXPECT_FALSE(MenuOn(wxID_UNDO));

  // Playing and stopped: the play commands start it, the toolbar's and the menu's alike.
  Command(kIdPlay);
  EXPECT_FALSE(MenuOn(kIdPlay));
  EXPECT_FALSE(frame->m_tbPlay->GetToolEnabled(kIdPlayBackward));
  EXPECT_TRUE(MenuOn(kIdStop));
  EXPECT_TRUE(frame->m_tbPlay->GetToolEnabled(kIdStop));
  Command(kIdStop);
  EXPECT_TRUE(MenuOn(kIdPlay));
  EXPECT_TRUE(frame->m_tbPlay->GetToolEnabled(kIdPlayBackward));
  EXPECT_FALSE(MenuOn(kIdStop));

  // A plot of the canvas: the Graph toolbar, and the play items of its canvas; no "Save image".
  Select(AddPlot(canvas));
  frame->UpdateMenuState();
  EXPECT_TRUE(frame->m_tbGraph->GetToolEnabled(kIdNewValueLine));
  EXPECT_FALSE(MenuOn(kIdSaveImage));
  EXPECT_TRUE(frame->m_tbPlay->GetToolEnabled(kIdPlay));
  EXPECT_TRUE(frame->m_tbPlot->GetToolEnabled(kIdDeleteCurves));

  // An editor: its commands and printing; nothing to play or save as data.
  auto* editor = new wxSTEditorSafe(book, "/a.zlt");
  book->AddPage(editor, "a.zlt", true);
  frame->UpdateMenuState();
  EXPECT_TRUE(frame->m_tbScript->GetToolEnabled(kIdRunScript));
  EXPECT_TRUE(MenuOn(wxID_FIND));
  EXPECT_TRUE(MenuOn(kIdPrint));
  EXPECT_FALSE(frame->m_tbFile->GetToolEnabled(wxID_SAVE));
  EXPECT_FALSE(frame->m_tbPlay->GetToolEnabled(kIdNextFrame));
  EXPECT_FALSE(MenuOn(kIdSetFirstFrame));
  EXPECT_TRUE(frame->m_tbPlot->GetToolEnabled(kIdResetPlot));  // a plot page exists

  // What the rule does not decide keeps its state.
  EXPECT_TRUE(MenuOn(kIdFullScreen));
  EXPECT_TRUE(MenuOn(wxID_EXIT));
  EXPECT_TRUE(frame->m_tbHelp->GetToolEnabled(kIdHtmlHome));
  EXPECT_TRUE(frame->m_tbFile->GetToolEnabled(wxID_ABOUT));
  EXPECT_TRUE(frame->m_tbScript->GetToolEnabled(kIdNewZeltScript));
}

// A mesh is no motion trial: the trial commands are offered, the video links and the model not.
TEST_F(MenuState, AMeshCanvas) {
  const std::string path = scratch + "/triangle.obj";
  wxFFile(path, "w").Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
  canvas->ShowButtons(false);
  ASSERT_TRUE(canvas->LoadShapeAndMotion(path, 0));
  book->AddPage(canvas, "triangle.obj", true);
  frame->UpdateMenuState();
  for (int id : std::vector<int>{wxID_SAVE, kIdAddToCanvas, kIdCutBorder, kIdAddMarker,
                                 kIdDeleteAnalogChannels, kIdEditEvent})
    EXPECT_TRUE(MenuOn(id)) << id;
  for (int id : {kIdAddMovie, kIdDeleteMovie, kIdLoadModel, kIdNewModel, kIdMarkerPositionPlot})
    EXPECT_FALSE(MenuOn(id)) << id;
}

// The pane's own close button hides it; the next idle pass unchecks its View item.
TEST_F(MenuState, APaneClosedByItsButtonUnchecksItsItemAtTheNextUpdate) {
  wxAuiManager& manager = frame->GetAuiManager();
  frame->UpdateMenuState();
  ASSERT_TRUE(frame->m_menuBar->IsChecked(kIdShowMessagePane));
  wxAuiManagerEvent button(wxEVT_AUI_PANE_BUTTON);
  button.SetManager(&manager);
  button.SetButton(wxAUI_BUTTON_CLOSE);
  button.SetPane(&manager.GetPane("message_pane"));
  manager.ProcessEvent(button);
  ASSERT_FALSE(manager.GetPane("message_pane").IsShown());

  frame->OnInternalIdle();
  UpdateEvent(kIdShowMessagePane);
  EXPECT_FALSE(frame->m_menuBar->IsChecked(kIdShowMessagePane));
  EXPECT_TRUE(frame->m_menuBar->IsChecked(kIdShowWorkspacePane));
  EXPECT_TRUE(frame->m_menuBar->IsChecked(kIdShowSettingsPane));
}

// Every item and tool asks at every idle pass; the first question of a pass runs the rule, the
// others find its answer applied. Opening a menu asks again.
TEST_F(MenuState, TheRuleRunsOncePerIdlePassAndPerMenuOpening) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 101, 100);
  const int runs = frame->m_menuStateRuns;
  frame->OnInternalIdle();
  for (int id : std::vector<int>{kIdPlay, kIdStop, kIdSaveImage, kIdEnlarge, 12345})
    UpdateEvent(id);
  EXPECT_EQ(frame->m_menuStateRuns, runs + 1);
  frame->OnInternalIdle();
  for (int id : {kIdPlay, kIdStop}) UpdateEvent(id);
  EXPECT_EQ(frame->m_menuStateRuns, runs + 2);

  wxMenuEvent open(wxEVT_MENU_OPEN, 0, frame->m_animationMenu);
  open.SetEventObject(frame);
  frame->ProcessWindowEvent(open);
  UpdateEvent(kIdPlay);
  EXPECT_EQ(frame->m_menuStateRuns, runs + 3);

  // A change that calls no update is seen at the next pass, not within this one.
  canvas->SetPlaying(true);
  UpdateEvent(kIdPlay);
  EXPECT_TRUE(MenuOn(kIdPlay));
  frame->OnInternalIdle();
  UpdateEvent(kIdPlay);
  EXPECT_FALSE(MenuOn(kIdPlay));
  EXPECT_EQ(frame->m_menuStateRuns, runs + 4);
}

// The frame repaints what shows the current canvas's time and selection.
TEST_F(MenuState, UpdateBringsMenusTreeSelectionPlotCursorsAndTimeLineUpToDate) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 1001, 100);
  MyPlotC3D* plot = AddPlot(canvas);
  Select(canvas);
  auto* timeLine = new CountedTimeLine(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 100));
  timeLine->SetOwnerFrame(frame);
  timeLine->SetCanvas(canvas);
  frame->m_timeLine = timeLine;

  canvas->SetTime(3.0, true);  // the canvas tells no frame
  frame->m_treeCanvas = nullptr;
  frame->UpdateDataTree(canvas, -1);
  Motion(canvas)->Select(1, 2, false);  // the second marker, not yet selected in the tree
  frame->m_menuBar->Enable(kIdSaveImage, false);
  StandInCalls().calls.Clear();
  timeLine->repaints = 0;
  frame->Update();
  EXPECT_TRUE(MenuOn(kIdSaveImage));
  wxDataViewItemArray selected;
  ASSERT_EQ(frame->m_dataTree->GetSelections(selected), 1);
  auto* data = static_cast<My3DItemData*>(frame->m_dataTree->GetItemData(selected[0]));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->type, 0);  // a point
  EXPECT_EQ(data->index, 1);
  EXPECT_NEAR(plot->GetCursorTime(), 3.0, 1e-9);
  EXPECT_EQ(timeLine->repaints, 1);
}

// The help books come with the program: looked for once, when the frame first needs them.
class MenuStateHelp : public FrameTest {};

TEST_F(MenuStateHelp, EachItemNeedsItsBookAndTheBooksAreLookedForOnce) {
  for (const char* book : {"MOTION", "Zelt"}) {
    std::filesystem::create_directories(install + "/help/" + book);
    std::ofstream(install + "/help/" + book + "/index.html") << "<html></html>";
  }
  MakeFrame();
  frame->UpdateMenuState();
  EXPECT_TRUE(MenuOn(frame, kIdMotionHelp));
  EXPECT_FALSE(MenuOn(frame, kIdModelHelp));
  EXPECT_TRUE(MenuOn(frame, kIdZeltHelp));
  EXPECT_TRUE(frame->m_tbHelp->GetToolEnabled(kIdMotionHelp));
  EXPECT_FALSE(frame->m_tbHelp->GetToolEnabled(kIdModelHelp));

  std::filesystem::create_directories(install + "/help/MODEL");
  std::ofstream(install + "/help/MODEL/index.html") << "<html></html>";
  frame->UpdateMenuState();
  EXPECT_FALSE(MenuOn(frame, kIdModelHelp));
  DestroyFrame();
  MakeFrame();
  frame->UpdateMenuState();
  EXPECT_TRUE(MenuOn(frame, kIdModelHelp));
  EXPECT_TRUE(frame->m_tbHelp->GetToolEnabled(kIdModelHelp));
}

TEST_F(MenuStateHelp, NoHelpFolderNoHelpItems) {
  MakeFrame();
  frame->UpdateMenuState();
  for (int id : {kIdMotionHelp, kIdModelHelp, kIdZeltHelp}) {
    EXPECT_FALSE(MenuOn(frame, id)) << id;
    EXPECT_FALSE(frame->m_tbHelp->GetToolEnabled(id)) << id;
  }
  EXPECT_TRUE(MenuOn(frame, kIdContextHelp));
}

}  // namespace
}  // namespace apptest
