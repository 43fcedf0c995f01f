/*
 * Passes a run's undo points and modified mark on to the canvas, and owns the progress dialog from
 * BeginProgress to EndProgress. UpdateProgress compares the clock with the time of the last redraw
 * to decide whether to draw again.
 */
#include "app/frame/CanvasUserFunctionSink.h"

#include <wx/progdlg.h>
#include <wx/time.h>

#include "canvas/MotionView.h"
#include "shape/Object3D.h"

CanvasUserFunctionSink::CanvasUserFunctionSink(myGLCanvas* canvas)
    : readClock([] { return wxGetLocalTimeMillis(); }), m_canvas(canvas) {}

CanvasUserFunctionSink::~CanvasUserFunctionSink() = default;

void CanvasUserFunctionSink::PushUndo(const wxString& label) {
  m_canvas->PushUndo(label);
}

void CanvasUserFunctionSink::SetModified() {
  if (object3D* shape = m_canvas->GetMainShape()) shape->SetModified(true);
}

void CanvasUserFunctionSink::BeginProgress(const wxString& title, const wxString& message,
                                           int maximum) {
  m_maximum = maximum;
  m_dialog = std::make_unique<wxProgressDialog>(
      title, message, maximum, nullptr,
      wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_REMAINING_TIME);
  m_lastUpdate = readClock();
}

bool CanvasUserFunctionSink::UpdateProgress(int position) {
  // Without a dialog nobody can abort, so the run goes on.
  if (!m_dialog) return true;
  const wxLongLong now = readClock();
  // With a maximum of 100, position 99 is always drawn, while position 98 waits until 50 ms have
  // passed.
  if (position + 1 < m_maximum && now - m_lastUpdate < kUpdateMilliseconds) return true;
  m_lastUpdate = now;
  return m_dialog->Update(position, UserFunctionProgressText(position));
}

void CanvasUserFunctionSink::EndProgress() {
  m_dialog.reset();
}
