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

// clang-format off

// ---- Files, data and application ----
COMMAND_STAND_IN(OnSaveDataFile)
COMMAND_STAND_IN(OnMenuSaveAs)
COMMAND_STAND_IN(OnMenuNewCanvas)
COMMAND_STAND_IN(OnMenuCopyToClipboard)
COMMAND_STAND_IN(OnMenuFileAddToCanvas)
COMMAND_STAND_IN(OnMenuFileRemove)
COMMAND_STAND_IN(OnMenuUndo)
void MyFrame::OnUpdateUndo(wxUpdateUIEvent&) {
  NoteFrequentStandIn("OnUpdateUndo");
}
COMMAND_STAND_IN(OnEditEvent)
COMMAND_STAND_IN(OnDeleteEvent)
COMMAND_STAND_IN(OnMenuAddMarker)
COMMAND_STAND_IN(OnMenuDeleteMarkers)
COMMAND_STAND_IN(OnMenuAddAnalogChannel)
COMMAND_STAND_IN(OnMenuDeleteAnalogChannels)
COMMAND_STAND_IN(OnMenuSaveImage)
COMMAND_STAND_IN(OnMenuSaveSequence)

// ---- Scripts and plug-ins ----
COMMAND_STAND_IN(OnMenuNewZeltScript)
COMMAND_STAND_IN(OnMenuNewCScript)
COMMAND_STAND_IN(OnMenuNewJavaScript)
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

// ---- Animation ----
COMMAND_STAND_IN(OnMenuSaveDisplayParameters)
COMMAND_STAND_IN(OnMenuSaveDisplayParametersAs)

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

// ---- Pane buttons and controls ----
COMMAND_STAND_IN(OnAddCSource)
COMMAND_STAND_IN(OnRemoveCSource)
COMMAND_STAND_IN(OnCHelp)
COMMAND_STAND_IN(OnOpenCLib)
COMMAND_STAND_IN(OnJSHelp)
COMMAND_STAND_IN(OnModelChoice)
void MyFrame::On3DViewPropertyChanged(wxPropertyGridEvent&) {
  RecordStandIn("On3DViewPropertyChanged");
}
void MyFrame::OnPropertyModelChange(wxPropertyGridEvent&) {
  RecordStandIn("OnPropertyModelChange");
}
void MyFrame::OnAppPropertyChanged(wxPropertyGridEvent&) {
  RecordStandIn("OnAppPropertyChanged");
}
void MyFrame::OnErrorListActivated(wxListEvent&) {
  RecordStandIn("OnErrorListActivated");
}

// ---- Trees ----
void MyFrame::OnWorkspaceTreeActivated(wxDataViewEvent&) {
  RecordStandIn("OnWorkspaceTreeActivated");
}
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
void MyFrame::OnPageClose(wxAuiNotebookEvent& event) {
  RecordStandIn("OnPageClose");
  event.Skip();
}
void MyFrame::OnPageChanged(wxAuiNotebookEvent& event) {
  RecordStandIn("OnPageChanged");
  event.Skip();
}
void MyFrame::OnIdleProcesses(wxIdleEvent& event) {
  NoteFrequentStandIn("OnIdleProcesses");
  event.Skip();
}
// clang-format on

