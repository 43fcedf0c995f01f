// The frame range of the current canvas (its first and last frame, set at the current frame or
// reset to the whole trial) and the jump to the next event; the plots, the drawing page, the
// videos and the time line show the new range or frame.
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"

void MyFrame::ShowFrameRange(myGLCanvas* canvas) {
  canvas->Refresh(false);
  RefreshPlotsOf(canvas);
  ShowDrawingProperties(-1, wxString());  // its first and last frame
  SyncMoviePages(canvas, canvas->GetCurrentTime());
}

void MyFrame::SetCurrentFirstFrame(int frame) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  canvas->SetFirstFrame(frame);
  ShowFrameRange(canvas);
  RepaintTimeLine();
}

void MyFrame::SetCurrentLastFrame(int frame) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  canvas->SetLastFrame(frame);
  ShowFrameRange(canvas);
  RepaintTimeLine();
}

void MyFrame::OnSetFirstFrame(wxCommandEvent&) {
  if (myGLCanvas* canvas = GetCurrentCanvas()) SetCurrentFirstFrame(canvas->GetCurrentFrame());
}

void MyFrame::OnSetLastFrame(wxCommandEvent&) {
  if (myGLCanvas* canvas = GetCurrentCanvas()) SetCurrentLastFrame(canvas->GetCurrentFrame());
}

// The whole trial again; the canvas stays at the frame it showed.
void MyFrame::OnResetFirstLastFrame(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  const int count = canvas->GetFrameCount();
  const int frame = canvas->GetCurrentFrame();
  canvas->SetFirstFrame(0);
  canvas->SetLastFrame(count - 1);
  canvas->SetFrame(frame, true);
  ShowFrameRange(canvas);
  UpdatePlotCursors();
  RepaintTimeLine();
}

void MyFrame::OnNextEvent(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  canvas->GoToNextEvent();
  UpdatePlotCursors();
  RepaintTimeLine();
}
