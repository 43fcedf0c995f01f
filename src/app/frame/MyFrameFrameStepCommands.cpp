// The Animation menu's commands: play, stop, the frame steps and ends of the range, the previous
// event, and the view resets; after each the plots, menus and the current canvas follow.
#include <wx/aui/auibook.h>

#include "app/frame/MyFrame.h"
#include "app/frame/PageCast.h"
#include "canvas/MotionView.h"
#include "shape/Object3D.h"

void MyFrame::OnMenuPlay(wxCommandEvent&) {
  StartPlayback(false);
}

void MyFrame::OnMenuPlayBackward(wxCommandEvent&) {
  StartPlayback(true);
}

// Stops the timer and every playing view, pausing their media pages and bringing their videos to
// their time. The cursors, menus and current canvas follow even when nothing played.
void MyFrame::OnMenuStop(wxCommandEvent&) {
  if (m_playTimer.IsRunning()) {
    m_playTimer.Stop();
    for (myGLCanvas* canvas : PagesOf<myGLCanvas>(m_viewsBook)) {
      if (canvas->HasFrames() && canvas->IsPlaying()) {
        canvas->Stop();
        // The player's clock runs between frames: a stopped view stands at the frame it shows,
        // so that its time box, plots and videos give that frame's time.
        if (object3D* shown = canvas->GetMainShape()) canvas->SetFrame(shown->GetCurrentFrame(), true);
      }
      PauseMoviePages(canvas);
      canvas->SetPlaying(false);
    }
    SyncAllMoviePages();
  }
  UpdatePlotCursors();
  UpdateMenuState();
  UpdateCurrentCanvas();
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->SetFocus();
}

void MyFrame::OnMenuForwardFrame(wxCommandEvent&) {
  StepForward(0, true);
}

void MyFrame::GoToRangeEnd(bool last) {
  auto go = [this, last](myGLCanvas* canvas) {
    if (last)
      canvas->GoToLastFrame();
    else
      canvas->GoToFirstFrame();
    SyncMoviePages(canvas, canvas->GetCurrentTime());
  };
  if (m_play_all) {
    for (myGLCanvas* canvas : PagesOf<myGLCanvas>(m_viewsBook)) go(canvas);
  } else if (myGLCanvas* canvas = GetCurrentCanvas()) {
    go(canvas);
  }
  UpdatePlotCursors();
  RepaintTimeLine();
  UpdateCurrentCanvas();
}

void MyFrame::OnMenuFirstFrame(wxCommandEvent&) {
  GoToRangeEnd(false);
}

void MyFrame::OnMenuLastFrame(wxCommandEvent&) {
  GoToRangeEnd(true);
}

void MyFrame::OnMenuPreviousEvent(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  canvas->GoToPreviousEvent();
  UpdatePlotCursors();
  RepaintTimeLine();
}

void MyFrame::OnMenuCutBorder(wxCommandEvent&) {
  CutBorder(-1, -1);
}

void MyFrame::OnMenuResetCamera(wxCommandEvent&) {
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->ResetView();
  UpdateCurrentCanvas();
}

// The scene's defaults, and the pages that show them.
void MyFrame::OnMenuResetWorkspace(wxCommandEvent&) {
  if (myGLCanvas* canvas = GetCurrentCanvas()) {
    canvas->ResetSettings();
    Create3DWorkspaceProperties();
    CreateCalcProperties();
  }
  UpdateCurrentCanvas();
}

// A view's notice that its time changed.
void MyFrame::OnMenuRefreshTimeLine(wxCommandEvent&) {
  RepaintTimeLine();
}
