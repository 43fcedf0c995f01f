// The current canvas and what follows it: making one canvas current, bringing an editor page
// forward, showing the current trial again after a command changed it, and saving the current
// canvas's animation with the status bar's gauge.
#include <wx/aui/auibook.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>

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
  // Only the current canvas drives the time slider, and only the active one tells the frame
  // of its time and selection.
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i) {
    myGLCanvas* page = GetCanvasPage(static_cast<int>(i));
    if (!page) continue;
    page->SetSliderSync(false);
    page->SetCurrent(false);
    if (page == canvas) {
      page->SetSliderSync(true);
      if (m_viewsBook->GetSelection() != static_cast<int>(i)) m_viewsBook->SetSelection(i);
    }
  }
  ActivateCanvas(canvas, refreshPanes);
}

void MyFrame::SelectEditorPage(wxSTEditorSafe* editor) {
  if (!m_viewsBook || !editor) return;
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
    if (GetEditorPage(static_cast<int>(i)) == editor) m_viewsBook->SetSelection(i);
}

void MyFrame::RefreshCurrentData(bool refreshPanes) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  if (shapeC3D* motion = GetMotion(canvas)) {
    m_treeCanvas = nullptr;  // the next tree update rebuilds the tree
    motion->Rebuild(true);
    if (refreshPanes) {
      UpdateDataTree(canvas, -1);
      ShowDrawingProperties(-1, wxString());
    }
  }
  canvas->Refresh(false);
  RefreshPlotsOf(canvas);
  RepaintTimeLine();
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
