// The command handlers that the frame answers itself: exit, the recent-file entries, the saved
// layouts, the trees' editing requests, and the plot commands built beside the plot pages (the
// XY graph and the processing pipeline's buttons), which take the frame as their PlotFrameCalls.
#include <wx/dataview.h>

#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "plot/commands/PipelineCommands.h"
#include "plot/commands/XYGraphCommand.h"
#include "plot/wxPlotWindow.h"

// The views and plots send these ids; the frame's table must answer the same numbers.
static_assert(int(kCommandPlay) == kIdPlay && int(kCommandStop) == kIdStop);
static_assert(int(kCommandPlotCursors) == kIdUpdatePlotCursors);
static_assert(int(kCommandTimeLine) == kIdRedrawTimeLine);
static_assert(int(kCommandRangeChanged) == kIdRefreshPlots);
static_assert(int(kCommandSyncMovies) == kIdSyncMovies);
static_assert(kPlotSharedZoomCommand == kIdSharedZoom);
static_assert(kPlayTimerId == 7018 && kProcessTimerId == 7019);

namespace {

// The entry of the list that a recent-file item stands for, or an empty text when the list is
// shorter than the item's position.
wxString RecentEntry(const wxArrayString& list, int id, int firstId) {
  const int index = id - firstId;
  if (index < 0 || index >= static_cast<int>(list.GetCount())) return wxString();
  return list[index];
}

}  // namespace

// The user's own request to quit: a close that the user may still refuse with Cancel, so that
// changed work is never lost for want of a way back.
void MyFrame::OnExit(wxCommandEvent&) {
  Close();
}

void MyFrame::OnMenuFileHistory(wxCommandEvent& event) {
  const wxString path = RecentEntry(m_fileHistory, event.GetId(), kIdFileHistoryFirst);
  if (!path.empty()) OpenFile(path, 0);
}

void MyFrame::OnMenuScriptHistory(wxCommandEvent& event) {
  const wxString path = RecentEntry(m_scriptHistory, event.GetId(), kIdScriptHistoryFirst);
  if (!path.empty()) OpenFile(path, 0);
}

void MyFrame::OnMenuRestoreView(wxCommandEvent& event) {
  const int index = event.GetId() - kIdLayoutFirst;
  if (index < 0 || index >= static_cast<int>(m_perspectives.GetCount())) return;
  m_auiManager.LoadPerspective(m_perspectives[index], true);
}

void MyFrame::OnTreeStartEditing(wxDataViewEvent& event) {
  event.Veto();
}

void MyFrame::OnIgnoreEvent(wxEvent&) {}

void MyFrame::OnXYGraph(wxCommandEvent&) {
  ::OnXYGraph(*this);
}

void MyFrame::OnCalcAdd(wxCommandEvent&) {
  ::OnCalcAdd(*this);
}
void MyFrame::OnCalcRemove(wxCommandEvent&) {
  ::OnCalcRemove(*this);
}
void MyFrame::OnCalcClear(wxCommandEvent&) {
  ::OnCalcClear(*this);
}
void MyFrame::OnCalcApply(wxCommandEvent&) {
  ::OnCalcApply(*this);
}
void MyFrame::OnSavePipeline(wxCommandEvent&) {
  ::OnSavePipeline(*this);
}
void MyFrame::OnLoadPipeline(wxCommandEvent&) {
  ::OnLoadPipeline(*this);
}
