// "Undo changes": the current canvas takes back its last recorded change, and everything that
// shows the trial (model, panes, plots, slider, time line) is brought up to date; the item names
// the change it would take back.
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/slider.h>

#include "app/panes/CTimeLine.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "shape/trial/ShapeC3D.h"

void MyFrame::OnMenuUndo(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  // The mark the trial had when the change about to be undone was recorded.
  const bool markBefore = canvas && canvas->GetUndoModified();
  if (canvas && canvas->GetUndoCount() > 0 && canvas->Undo()) {
    shapeC3D* motion = GetMotion(canvas);
    if (motion) {
      if (C3DModel* model = motion->GetModel()) {
        if (model->UpdateModel(motion->data, false, false))
          motion->FillTree(m_modelTree);
        else
          wxLogWarning(_("Error running current model"));
      }
      // With every recorded change undone the trial is as it was before the first one: its
      // mark then is the one of that moment, which is still set for a change no undo point
      // recorded (a movie delay, say) or for a trial never saved.
      if (canvas->GetUndoCount() == 0) motion->SetModified(markBefore);
    }
    // The slider spans the play range the undo gave back, as the view's own range changes
    // leave it.
    if (m_timeSlider && canvas->GetFrameCount() > 0)
      m_timeSlider->SetRange(canvas->GetFirstFrame(), canvas->GetLastFrame());
    canvas->Refresh(false);
    m_treeCanvas = nullptr;
    UpdateDataTree(canvas, -1);
    ShowDrawingProperties(-1, wxString());
    if (motion) motion->FillTree(m_modelTree);
    FillModelPage();
    ReloadPlotsOf(canvas);
    if (m_timeLine) m_timeLine->SetCanvas(canvas);
    ShowTrialState(canvas);
  }
  UpdateMenuState();
}

void MyFrame::OnUpdateUndo(wxUpdateUIEvent& event) {
  myGLCanvas* canvas = GetCurrentCanvas();
  const wxString label = canvas ? canvas->GetUndoLabel() : wxString();
  event.Enable(!label.empty());
  event.SetText(label.empty() ? _("Unable to Undo") : _("Undo") + " \"" + label + "\"");
}
