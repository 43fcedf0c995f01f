// Time for the 3D canvases: playback on the frame's timer, steps, going to a frame, and keeping
// the other canvases (play-all with sync-all), the video pages, the time line and the plot
// cursors in step with the canvas that moved.
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/textctrl.h>

#include "app/panes/CTimeLine.h"
#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"
#include "app/frame/PlaySpeedText.h"
#include "app/frame/PageCast.h"
#include "app/StandIns.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "canvas/ViewSettings.h"
#include "plot/page/MyPlotC3D.h"

void MyFrame::StartPlayback(bool backward) {
  if (!m_viewsBook || m_playTimer.IsRunning()) return;
  for (myGLCanvas* canvas : PagesOf<myGLCanvas>(m_viewsBook)) {
    if (canvas->HasFrames() && canvas->IsPlaying()) canvas->Stop();
    PauseMoviePages(canvas);
    canvas->SetPlaying(true);
  }
  m_playTimer.SetOwner(this, kPlayTimerId);
  m_playBackward = backward;
  m_playClock = m_readClock();
  // Truncated, as the rate table's intervals are: 29.97 frames per second ticks every 33 ms.
  const int interval = static_cast<int>(1.0 / GetTimecodeRate(-1) * 1000.0);
  m_playTimer.Start(interval, wxTIMER_CONTINUOUS);
  UpdatePlotCursors();
  UpdateMenuState();
  UpdateCurrentCanvas();
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->SetFocus();
}

void MyFrame::AdvancePlayTime(double dt) {
  if (!m_viewsBook) return;
  if (myGLCanvas* canvas = GetCurrentCanvas()) {
    double t = canvas->GetCurrentTime() + dt;
    if (t < canvas->GetFirstTime()) t = canvas->GetLastTime();
    if (t > canvas->GetLastTime()) t = canvas->GetFirstTime();
    canvas->SetTime(t, true);
    SyncMoviePages(canvas, canvas->GetCurrentTime());
    SyncOtherCanvases(canvas);
  }
  RepaintTimeLine();
  UpdatePlotCursors();
}

void MyFrame::GotoFrame(int frame) {
  if (!m_viewsBook) return;
  myGLCanvas* canvas = GetCurrentCanvas();
  if (canvas && frame >= 0) {
    canvas->SetFrame(frame, true);
    SyncMoviePages(canvas, canvas->GetCurrentTime());
    SyncOtherCanvases(canvas);
  }
  RepaintTimeLine();
  UpdatePlotCursors();
}

void MyFrame::SyncOtherCanvases(myGLCanvas* current) {
  if (!(m_play_all && m_sync_all)) return;
  // A canvas without span has no fraction to hand on: the others stay where they are.
  const double span = current->GetTimeSpan();
  if (span == 0) return;
  const double fraction = current->GetCurrentTime() / span;
  for (myGLCanvas* canvas : PagesOf<myGLCanvas>(m_viewsBook)) {
    if (canvas == current) continue;
    canvas->SetTime(canvas->GetTimeSpan() * fraction, true);
    SyncMoviePages(canvas, canvas->GetCurrentTime());
  }
}

void MyFrame::StepCanvases(double step, bool forward) {
  auto move = [this, forward](myGLCanvas* canvas, double by) {
    if (forward)
      canvas->Forward(by);
    else
      canvas->Backward(by);
    SyncMoviePages(canvas, canvas->GetCurrentTime());
  };
  if (m_play_all && GetCanvasCount() >= 2) {
    // While the timer plays them in step, every canvas crosses its span in the same number of
    // ticks.
    const bool evenly = m_sync_all && m_playTimer.IsRunning();
    for (myGLCanvas* canvas : PagesOf<myGLCanvas>(m_viewsBook))
      move(canvas, evenly ? canvas->GetTimeSpan() / 200 : step);
  } else if (myGLCanvas* canvas = GetCurrentCanvas()) {
    move(canvas, step);
  }
}

void MyFrame::StepForward(double step, bool refreshUi) {
  if (!m_viewsBook) return;
  StepCanvases(step, true);
  UpdatePlotCursors();
  if (refreshUi) {
    UpdateMenuState();
    UpdateCurrentCanvas();
  }
}

// The menus and the current canvas follow every backward step, a playback tick's too; running
// them a second time for refreshUi would change nothing.
void MyFrame::StepBackward(double step, bool) {
  if (!m_viewsBook) return;
  StepCanvases(step, false);
  UpdatePlotCursors();
  UpdateMenuState();
  UpdateCurrentCanvas();
}

// The playback tick: the time elapsed since the last tick, on the monotonic clock, moves the
// canvases, so a late tick moves further. In real time the current canvas moves by it times the
// speed; otherwise it is the step of each canvas.
void MyFrame::PlaybackTick() {
  const wxLongLong now = m_readClock();
  const double elapsed = (now - m_playClock).ToDouble() / 1000.0;
  m_playClock = now;
  if (m_use_rt)
    AdvancePlayTime((m_playBackward ? -elapsed : elapsed) * m_playSpeed);
  else if (m_playBackward)
    StepBackward(elapsed, false);
  else
    StepForward(elapsed, false);
  RepaintTimeLine();
}

void MyFrame::OnTimer(wxTimerEvent& event) {
  if (event.GetId() == kPlayTimerId)
    PlaybackTick();
  else if (event.GetId() == kProcessTimerId)
    // The idle handler collects the output of the running processes.
    m_wakeUpIdle ? m_wakeUpIdle() : wxWakeUpIdle();
}

void MyFrame::GotoTimeLineFrame() {
  if (GetCurrentCanvas() && m_timeLine) GotoFrame(m_timeLine->GetPickedFrame());
}

void MyFrame::SyncMoviePages(myGLCanvas* canvas, double time) {
  if (!canvas) return;
  for (VideoPage* page : PagesOf<VideoPage>(m_viewsBook)) {
    if (page->GetCanvas() != canvas || !page->GetFollowEnabled()) continue;
    if (auto* media = dynamic_cast<wxMediaPlayerPage*>(page); media && media->IsPlaying())
      media->Pause();
    page->SetTime(VideoPosition(*page, time, m_media_use_delay));
  }
}

void MyFrame::PauseMoviePages(myGLCanvas* canvas) {
  if (!canvas) return;
  for (wxMediaPlayerPage* media : PagesOf<wxMediaPlayerPage>(m_viewsBook))
    if (media->GetCanvas() == canvas) media->Pause();
  SyncMoviePages(canvas, canvas->GetCurrentTime());
}

void MyFrame::SyncMovies() {
  if (m_play_all) {
    SyncAllMoviePages();
  } else if (myGLCanvas* canvas = GetCurrentCanvas()) {
    SyncMoviePages(canvas, canvas->GetCurrentTime());
  }
}

void MyFrame::SyncAllMoviePages() {
  for (myGLCanvas* canvas : PagesOf<myGLCanvas>(m_viewsBook))
    SyncMoviePages(canvas, canvas->GetCurrentTime());
}

void MyFrame::RepaintTimeLine() {
  if (m_timeLine) m_timeLine->Redraw();
}

// ---- Commands ----

void MyFrame::SyncMovies(wxCommandEvent&) {
  SyncMovies();
}

void MyFrame::GotoTimeLineFrame(wxCommandEvent&) {
  GotoTimeLineFrame();
}

void MyFrame::OnPreviousFrame(wxCommandEvent&) {
  StepBackward(0, true);
}

// The frame slider goes to its frame; the speed slider counts quarter speeds (1 to 8).
void MyFrame::OnSliderScroll(wxScrollEvent& event) {
  if (event.GetId() == kIdTimeSlider) {
    if (GetCurrentCanvas()) GotoFrame(event.GetPosition());
    return;
  }
  if (event.GetId() != kIdSpeedSlider || !m_speedText) return;
  m_playSpeed = event.GetPosition() * 0.25;
  m_speedText->SetValue(PlaySpeedText(m_playSpeed));
  if (m_play_all && m_sync_all) {
    for (myGLCanvas* canvas : PagesOf<myGLCanvas>(m_viewsBook)) canvas->SetPlaySpeed(m_playSpeed);
  } else if (myGLCanvas* canvas = GetCurrentCanvas()) {
    canvas->SetPlaySpeed(m_playSpeed);
  }
}
