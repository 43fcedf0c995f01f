// The frame's side of the menu rule (MenuStateRule.h): the facts gathered from the pages, the
// current canvas, the timer and the panes, and the answer applied to the menu bar and the nine
// toolbars. The toolkit asks for an update of every item and tool at every idle pass and at every
// menu opening; the rule answers them all, so it runs once per pass (or opening) and the events
// after the first find the state applied. Explicit calls after a change always run it.
#include <wx/aui/auibar.h>
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/desktop/HelpBooks.h"
#include "app/frame/MenuStateRule.h"
#include "app/frame/MyFrame.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

namespace {

bool PaneShown(wxAuiManager& manager, const char* name) {
  const wxAuiPaneInfo& pane = manager.GetPane(name);
  return pane.IsOk() && pane.IsShown();
}

// Sets every item of the menu and its submenus that the state decides; only changes are made.
void ApplyToMenu(wxMenu* menu, const MenuState& state) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (wxMenu* sub = item->GetSubMenu()) {
      ApplyToMenu(sub, state);
      continue;
    }
    const int id = item->GetId();
    if (const auto it = state.enabled.find(id); it != state.enabled.end())
      if (item->IsEnabled() != it->second) item->Enable(it->second);
    if (const auto it = state.checked.find(id); it != state.checked.end())
      if (item->IsCheckable() && item->IsChecked() != it->second) item->Check(it->second);
  }
}

// Sets the tools the state decides and repaints the bar when one of them changed.
void ApplyToToolBar(wxAuiToolBar* bar, const MenuState& state) {
  if (!bar) return;
  bool changed = false;
  for (size_t i = 0; i < bar->GetToolCount(); ++i) {
    const int id = bar->FindToolByIndex(i)->GetId();
    const auto it = state.enabled.find(id);
    if (it == state.enabled.end() || bar->GetToolEnabled(id) == it->second) continue;
    bar->EnableTool(id, it->second);
    changed = true;
  }
  if (changed) bar->Refresh(false);
}

}  // namespace

int MyFrame::FindHelpBooks() const {
  int found = 0;
  for (int i = 0; i < kHelpBookCount; ++i)
    if (wxFileName::FileExists(HelpBookIndex(m_installDir, i))) found |= 1 << i;
  return found;
}

MenuFacts MyFrame::GatherMenuFacts() {
  MenuFacts f;
  f.canvasSelected = GetSelectedCanvas() != nullptr;
  f.editorSelected = GetSelectedEditor() != nullptr;
  f.plotSelected = GetSelectedPlot() != nullptr;
  myGLCanvas* canvas = GetCurrentCanvas();
  f.currentCanvas = canvas != nullptr;
  shapeC3D* motion = GetMotion(canvas);
  f.motionData = motion != nullptr;
  f.model = motion && motion->GetModel();
  f.undoAvailable = canvas && canvas->GetUndoCount() > 0;
  f.playing = m_playTimer.IsRunning() || (canvas && canvas->IsPlaying());
  f.plotExists = GetFirstPlot() != nullptr;
  f.treeSelection = m_dataTree && m_dataTree->GetSelectedItemsCount() > 0;
  f.canAddSegment = CanAddSegment();
  f.canAddFirstJoint = CanAddFirstJoint();
  f.canAddJoint = CanAddJoint();
  f.canAddLastJoint = CanAddLastJoint();
  f.canAddNode = CanAddNode();
  // The books are installed with the program: looked for once.
  if (m_helpBooks < 0) m_helpBooks = FindHelpBooks();
  f.motionHelp = m_helpBooks & 1;
  f.modelHelp = m_helpBooks & 2;
  f.zeltHelp = m_helpBooks & 4;
  f.workspacePaneShown = PaneShown(m_auiManager, "workspace_settings");
  f.settingsPaneShown = PaneShown(m_auiManager, "file_settings");
  f.messagePaneShown = PaneShown(m_auiManager, "message_pane");
  return f;
}

void MyFrame::UpdateMenuState() {
  ++m_menuStateRuns;
  m_menuStateFresh = true;
  const MenuState state = ComputeMenuState(GatherMenuFacts());
  if (m_menuBar)
    for (size_t i = 0; i < m_menuBar->GetMenuCount(); ++i)
      ApplyToMenu(m_menuBar->GetMenu(i), state);
  for (wxAuiToolBar* bar :
       {m_tbFile, m_tbEdit, m_tbModel, m_tbPlot, m_tbGraph, m_tbScript, m_tbHelp, m_tbPlay})
    ApplyToToolBar(bar, state);
}

// The event's own enable, check and text requests stay unset: the rule has applied the state.
void MyFrame::OnUpdateUI(wxUpdateUIEvent&) {
  if (!m_menuStateFresh && !IsBeingDeleted()) UpdateMenuState();
}

void MyFrame::OnInternalIdle() {
  // A new idle pass: its first update event runs the rule again.
  m_menuStateFresh = false;
  ViewFrame::OnInternalIdle();
}

void MyFrame::OnMenuOpen(wxMenuEvent& event) {
  m_menuStateFresh = false;
  event.Skip();  // the toolkit then sends the opened menu's update events
}

void MyFrame::Update() {
  ViewFrame::Update();
  UpdateMenuState();
  UpdateTreeSelection(-1);
  UpdatePlotCursors();
  RepaintTimeLine();
  ShowCanvasModes();
}

// The toolkit's layout of a top-level window: with the docking manager in charge it moves
// nothing.
void MyFrame::OnSize(wxSizeEvent& event) {
  event.Skip();
}
