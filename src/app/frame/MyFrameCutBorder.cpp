// "Cut Border": the current trial keeps only its frame range, undoably; its model is run again
// and everything that shows the trial's frames is rebuilt for the shorter trial.
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/slider.h>

#include <algorithm>

#include "app/panes/CTimeLine.h"
#include "app/frame/MyFrame.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// A slider needs a range of at least one position.
void SetSliderFrames(wxSlider* slider, int count) {
  if (slider && count > 0) slider->SetRange(0, count - 1);
}

}  // namespace

void MyFrame::CutBorder(int first, int last) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) {
    UpdateMenuState();
    return;
  }
  canvas->PushUndo(_("Cut Border"));
  // Setting the range moves the canvas to its ends: the frame shown is taken before.
  const int n = canvas->GetCurrentFrame();
  const double time = canvas->GetCurrentTime();
  // The menu passes -1 for "the range as it is"; a script's 0 is a frame like any other, so a
  // range that started later does not keep its start.
  if (first >= 0) SetCurrentFirstFrame(first);
  if (last >= 0) SetCurrentLastFrame(last);

  if (shapeC3D* motion = GetCurrentMotion()) {
    const int f0 = motion->GetFirstFrame(), f1 = motion->GetLastFrame();
    motion->CutFrames(f0, f1);
    if (C3DModel* model = motion->GetModel()) {
      if (model->UpdateModel(motion->data, false, false))
        UpdateModelTree(motion);
      else
        wxLogWarning(_("Error running current model"));
    }
    const int count = canvas->GetFrameCount();
    // Resetting the range moves the canvas to its ends; the frame shown before is restored.
    canvas->SetFirstFrame(0);
    canvas->SetLastFrame(count - 1);
    SetSliderFrames(m_timeSlider, count);
    motion->SetModified(true);
    // The frame shown stays, the range's last one included; a view that stood outside the
    // range keeps its time, within the cut trial.
    if (n - f0 >= 0 && n - f0 <= count - 1)
      canvas->SetFrame(n - f0, true);
    else
      canvas->SetTime(std::clamp(time, 0.0, (count - 1) * canvas->GetFramePeriod()), true);
  }

  SetSliderFrames(m_timeSlider, canvas->GetFrameCount());
  RefreshCurrentData(true);
  FillModelPage();
  ReloadPlotsOf(canvas);
  if (m_timeLine) m_timeLine->SetCanvas(canvas);
  UpdateMoviePages();
  ShowTrialState(canvas);
  UpdateMenuState();
}
