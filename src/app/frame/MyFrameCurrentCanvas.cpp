// The current canvas and what follows it: making one canvas current, bringing an editor page
// forward, showing the current trial again after a command changed it, and saving the current
// canvas's animation with the status bar's gauge.
#include <wx/aui/auibook.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

#include "app/panes/CTimeLine.h"
#include "app/frame/MyFrame.h"
#include "app/panes/MyStatusBar.h"
#include "app/StandIns.h"
#include "host/editor/ScriptEditor.h"
#include "canvas/MotionView.h"
#include "movie/VideoCodecInfo.h"
#include "shape/trial/ShapeC3D.h"

void MyFrame::SetCurrentCanvas(myGLCanvas* canvas, bool refreshPanes) {
  if (!m_viewsBook || !canvas) return;
  // Only the active canvas tells the frame of its time and selection; ActivateCanvas hands it
  // the time slider.
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i) {
    myGLCanvas* page = GetCanvasPage(static_cast<int>(i));
    if (!page) continue;
    page->SetCurrent(false);
    if (page == canvas && m_viewsBook->GetSelection() != static_cast<int>(i))
      m_viewsBook->SetSelection(i);
  }
  ActivateCanvas(canvas, refreshPanes);
}

void MyFrame::SelectEditorPage(wxSTEditorSafe* editor) {
  if (!m_viewsBook || !editor) return;
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
    if (GetEditorPage(static_cast<int>(i)) == editor) m_viewsBook->SetSelection(i);
}

namespace {

// The markers selected in a trial, by name and place, so that a full rebuild of the trial's
// display (which makes its marker records anew) gives the user back the selection they had.
struct KeptSelection {
  struct Marker {
    int index;
    wxString name;
    int order;
    bool editable;
  };
  std::vector<Marker> markers;

  explicit KeptSelection(shapeC3D& motion) {
    wxArrayInt indices, orders;
    motion.GetSelectedMarkers(indices, orders, true, nullptr);
    for (size_t k = 0; k < indices.size(); ++k) {
      const MarkerDisplay& marker = motion.markers[indices[k]];
      markers.push_back({indices[k], marker.name, orders[k], marker.editable});
    }
  }
  // Each marker where it was when it still has its name there, else the first of its name; a
  // marker that is gone stays unselected. A full rebuild makes one record per marker.
  void Restore(shapeC3D& motion) const {
    const int count = motion.markers ? motion.markerCount : 0;
    for (const Marker& kept : markers) {
      int found = kept.index < count && motion.markers[kept.index].name == kept.name ? kept.index
                                                                                     : -1;
      for (int i = 0; found < 0 && i < count; ++i)
        if (motion.markers[i].name == kept.name) found = i;
      if (found >= 0) motion.Select(kept.order, found + 1, kept.editable);
    }
  }
};

}  // namespace

void MyFrame::RefreshCurrentData(bool refreshPanes) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  if (shapeC3D* motion = GetMotion(canvas)) {
    m_treeCanvas = nullptr;  // the next tree update rebuilds the tree
    const KeptSelection selection(*motion);
    motion->Rebuild(true);
    selection.Restore(*motion);
    if (refreshPanes) {
      UpdateDataTree(canvas, -1);
      ShowDrawingProperties(-1, wxString());
    }
  }
  canvas->Refresh(false);
  // The time box names the event at the frame shown: an event just added or removed shows now.
  canvas->UpdateTimeDisplay(false);
  RefreshPlotsOf(canvas);
  RepaintTimeLine();
}

void MyFrame::ShowTrialState(myGLCanvas* canvas) {
  if (!canvas) return;
  // A rebuilt trial object starts again at its first frame: the view's time puts it back.
  canvas->SetTime(canvas->GetCurrentTime(), true);
  canvas->ShowFileInfo();
}

void MyFrame::NotifyDataChanged(myGLCanvas* canvas) {
  if (canvas) ReloadPlotsOf(canvas);
}

void MyFrame::SaveCurrentAnimation(const wxString& fileName) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  const wxString folder = wxGetCwd();
  wxGauge* gauge = m_statusBar ? m_statusBar->GetGauge() : nullptr;
  if (gauge) gauge->Show();
  canvas->SetGauge(gauge);
  // A stored index outside the table writes the first format, as the file question offered it.
  if (!canvas->SaveAnimation(fileName, VideoCodecRow(m_video_format)) &&
      canvas->GetAnimationError() == myGLCanvas::AnimationError::WriterNotOpened)
    wxLogError("%s", _("Unable to write video file : ") + fileName);  // the reason is on stderr
  if (gauge) gauge->Hide();
  canvas->SetGauge(nullptr);
  wxSetWorkingDirectory(folder);
}
