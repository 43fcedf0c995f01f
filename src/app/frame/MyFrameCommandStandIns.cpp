// STAND-INS of the command table: the handlers that later parts of the shell, the panes, the
// script host and the video pages fill in. Each keeps the table's name and
// does nothing but note its call (StandIns.h): commands in the record; update and idle events,
// which arrive all the time, only to the watcher. Window events are passed on
// (Skip) so that the toolkit's default keeps the frame whole: closing destroys it, notebooks
// close and change their pages.
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>

#include "app/frame/MyFrame.h"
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

// ---- Scripts and plug-ins ----
COMMAND_STAND_IN(OnSaveAsPlugIn)
COMMAND_STAND_IN(OnOpenPlugInsFolder)
COMMAND_STAND_IN(OnRefreshPlugInsList)
COMMAND_STAND_IN(OnRunZeltPlugIns)
COMMAND_STAND_IN(OnRunCPlugIns)
COMMAND_STAND_IN(OnRunJSPlugIns)

// ---- Animation ----

// ---- Trees ----

// ---- Window events ----
void MyFrame::OnIdleProcesses(wxIdleEvent& event) {
  NoteFrequentStandIn("OnIdleProcesses");
  event.Skip();
}
// clang-format on

