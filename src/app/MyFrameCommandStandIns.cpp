// STAND-INS of the command table: the handlers that later parts of the shell, the panes, the
// body-model editor, the script host and the video pages fill in. Each keeps the table's name and
// does nothing but note its call (StandIns.h): commands in the record; update and idle events,
// which arrive all the time, only to the watcher. Window events are passed on
// (Skip) so that the toolkit's default keeps the frame whole: closing destroys it, notebooks
// close and change their pages.
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>

#include "app/MyFrame.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"

namespace {

// Only a watching test hears of these.
void NoteFrequentStandIn(const char* call) {
  if (StandInCalls().watcher) StandInCalls().watcher(call);
}

}  // namespace

#define COMMAND_STAND_IN(name)          \
  void MyFrame::name(wxCommandEvent&) { \
    RecordStandIn(#name);               \
  }
// A view's notification: the menu and toolbar state follow it until its handler comes.
#define NOTIFICATION_STAND_IN(name)     \
  void MyFrame::name(wxCommandEvent&) { \
    RecordStandIn(#name);               \
    UpdateMenuState();                  \
  }

// clang-format off

// ---- Files, data and application ----
COMMAND_STAND_IN(OnAbout)
void MyFrame::OnCutBorder(wxCommandEvent&) {
  RecordStandIn("OnCutBorder");
  CutBorder(-1, -1);
}
COMMAND_STAND_IN(OnPrint)
COMMAND_STAND_IN(OnPrintSetup)
COMMAND_STAND_IN(OnPrintPageSetup)
COMMAND_STAND_IN(OnPrintPreview)

// ---- Script editor ----
COMMAND_STAND_IN(OnEditorUndo)
COMMAND_STAND_IN(OnEditorRedo)
COMMAND_STAND_IN(OnEditorCut)
COMMAND_STAND_IN(OnEditorCopy)
COMMAND_STAND_IN(OnEditorPaste)
COMMAND_STAND_IN(OnEditorFind)
COMMAND_STAND_IN(OnEditorFindNext)
COMMAND_STAND_IN(OnEditorReplace)
COMMAND_STAND_IN(OnEditorGotoLine)
COMMAND_STAND_IN(OnEditorSetZoom)

// ---- Scripts and plug-ins ----
COMMAND_STAND_IN(OnOpenScriptFile)
COMMAND_STAND_IN(OnSaveScriptFile)
COMMAND_STAND_IN(OnSaveScriptFileAs)
COMMAND_STAND_IN(OnSaveAsPlugIn)
COMMAND_STAND_IN(OnShowExtensions)
COMMAND_STAND_IN(OnOpenPlugInsFolder)
COMMAND_STAND_IN(OnRefreshPlugInsList)
COMMAND_STAND_IN(OnCompileScript)
COMMAND_STAND_IN(OnRunScript)
COMMAND_STAND_IN(OnDebugScript)
COMMAND_STAND_IN(OnRunZeltPlugIns)
COMMAND_STAND_IN(OnRunCPlugIns)
COMMAND_STAND_IN(OnRunJSPlugIns)

// ---- View and messages ----
COMMAND_STAND_IN(OnFullScreen)
COMMAND_STAND_IN(OnShowWorkspacePane)
COMMAND_STAND_IN(OnShowSettingsPane)
COMMAND_STAND_IN(OnShowMessagePane)
COMMAND_STAND_IN(OnOpenMessagePane)
COMMAND_STAND_IN(OnCloseMessagePane)
COMMAND_STAND_IN(OnResetCamera)
COMMAND_STAND_IN(OnResetWorkspace)

// ---- Animation ----
void MyFrame::OnPlay(wxCommandEvent&) {
  RecordStandIn("OnPlay");
  StartPlayback(false);
}
void MyFrame::OnPlayBackward(wxCommandEvent&) {
  RecordStandIn("OnPlayBackward");
  StartPlayback(true);
}
void MyFrame::OnStop(wxCommandEvent&) {
  RecordStandIn("OnStop");
  m_playTimer.Stop();
  if (m_viewsBook)
    for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
      if (auto* canvas = dynamic_cast<myGLCanvas*>(m_viewsBook->GetPage(i))) canvas->Stop();
  UpdatePlotCursors();
  UpdateMenuState();
}
void MyFrame::OnNextFrame(wxCommandEvent&) {
  RecordStandIn("OnNextFrame");
  StepForward(0, true);
}
COMMAND_STAND_IN(OnFirstFrame)
COMMAND_STAND_IN(OnLastFrame)
COMMAND_STAND_IN(OnPreviousEvent)
NOTIFICATION_STAND_IN(OnRedrawTimeLine)

// ---- Body model ----
COMMAND_STAND_IN(OnMenuLoadModel)
COMMAND_STAND_IN(OnMenuSaveModel)
COMMAND_STAND_IN(OnMenuSaveModelAs)
COMMAND_STAND_IN(OnMenuNewModel)
COMMAND_STAND_IN(OnMenuRunModel)
COMMAND_STAND_IN(OnMenuAddSegment)
COMMAND_STAND_IN(OnMenuAddFirstJoint)
COMMAND_STAND_IN(OnMenuAddJoint)
COMMAND_STAND_IN(OnMenuAddLastJoint)
COMMAND_STAND_IN(OnMenuAddNode)
COMMAND_STAND_IN(OnMenuDeleteModel)
COMMAND_STAND_IN(OnMenuDeleteJointModel)

// ---- Help ----
COMMAND_STAND_IN(OnContextHelp)
COMMAND_STAND_IN(OnMenuMotionHelp)
COMMAND_STAND_IN(OnMenuModelHelp)
COMMAND_STAND_IN(OnMenuZeltHelp)
COMMAND_STAND_IN(OnHtmlHome)
COMMAND_STAND_IN(OnHtmlBack)
COMMAND_STAND_IN(OnHtmlForward)

// ---- Pane buttons and controls ----
COMMAND_STAND_IN(OnAddCSource)
COMMAND_STAND_IN(OnRemoveCSource)
COMMAND_STAND_IN(OnCHelp)
COMMAND_STAND_IN(OnOpenCLib)
COMMAND_STAND_IN(OnJSHelp)
COMMAND_STAND_IN(OnModelChoice)
void MyFrame::OnPropertyModelChange(wxPropertyGridEvent&) {
  RecordStandIn("OnPropertyModelChange");
}
void MyFrame::OnErrorListActivated(wxListEvent&) {
  RecordStandIn("OnErrorListActivated");
}

// ---- Trees ----
void MyFrame::OnModelTreeSelect(wxDataViewEvent&) {
  RecordStandIn("OnModelTreeSelect");
}
void MyFrame::OnFunctionTreeActivated(wxDataViewEvent&) {
  RecordStandIn("OnFunctionTreeActivated");
}
void MyFrame::OnLibraryTreeSelect(wxDataViewEvent&) {
  RecordStandIn("OnLibraryTreeSelect");
}

// ---- Window events ----
void MyFrame::OnPaneClose(wxAuiManagerEvent& event) {
  RecordStandIn("OnPaneClose");
  event.Skip();
}
void MyFrame::OnIdleProcesses(wxIdleEvent& event) {
  NoteFrequentStandIn("OnIdleProcesses");
  event.Skip();
}
// clang-format on

