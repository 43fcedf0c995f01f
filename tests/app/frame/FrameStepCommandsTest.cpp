// Play, stop and the first- and last-frame commands over two views, their plots and their video
// pages.
#include <wx/aui/auibook.h>

#include "RecordingVideoPages.h"
#include "TrialCanvasSupport.h"
#include "app/frame/CommandIds.h"
#include "app/pages/VideoPage.h"

namespace apptest {
namespace {

class FrameStepCommands : public TrialCanvasTest {
 protected:
  // walk (20 frames) and run (30 frames) at 100 Hz, each with a video page: walk's a media page
  // that plays, run's a movie view. run is selected.
  void SetUp() override {
    TrialCanvasTest::SetUp();
    walk = AddCanvas("walk.c3d", 20, 100);
    run = AddCanvas("run.c3d", 30, 100);
    VideoPageRequest request;
    request.parent = book;
    request.frame = frame;
    request.canvas = walk;
    request.fileName = "walk.avi";
    request.number = 20000;
    media = new RecordingMediaPage(request);
    media->SetPlaying(true);
    book->AddPage(media, "walk.avi", false);
    movie = new CMovieView(book, frame, run, "run.avi", 0, 20001);
    book->AddPage(movie, "run.avi", false);
    book->SetSelection(book->GetPageIndex(run));
    frame->m_media_use_delay = false;
  }
  void TearDown() override {
    frame->m_playTimer.Stop();
    TrialCanvasTest::TearDown();
  }

  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  static wxString LastCall(VideoPage* page) {
    return page->GetCalls().empty() ? wxString() : page->GetCalls().Last();
  }

  myGLCanvas* walk = nullptr;
  myGLCanvas* run = nullptr;
  RecordingMediaPage* media = nullptr;
  CMovieView* movie = nullptr;
};

// Nothing plays: no view and no video is touched, yet the plot cursors and the menus follow.
TEST_F(FrameStepCommands, StopWhileNothingPlaysStillUpdatesCursorsAndMenus) {
  MyPlotC3D* plot = AddPlot(run);
  book->SetSelection(book->GetPageIndex(run));
  run->SetTime(0.12, true);  // the view is not bound to the frame: nobody is told
  const size_t mediaCalls = media->GetCalls().size(), movieCalls = movie->GetCalls().size();
  const int runs = frame->m_menuStateRuns;
  Command(kIdStop);
  EXPECT_NEAR(plot->GetCursorTime(), 0.12, 1e-9);
  EXPECT_GT(frame->m_menuStateRuns, runs);
  EXPECT_EQ(media->GetCalls().size(), mediaCalls);
  EXPECT_EQ(movie->GetCalls().size(), movieCalls);
  EXPECT_TRUE(run->IsCurrent());
}

TEST_F(FrameStepCommands, StopWhilePlayingStopsTimerViewsAndMediaThenSyncsTheVideos) {
  Command(kIdPlay);
  ASSERT_TRUE(frame->m_playTimer.IsRunning());
  ASSERT_TRUE(walk->IsPlaying() && run->IsPlaying());
  media->SetPlaying(true);  // started again on its own
  walk->SetTime(0.05, true);
  run->SetTime(0.21, true);
  Command(kIdStop);
  EXPECT_FALSE(frame->m_playTimer.IsRunning());
  EXPECT_FALSE(walk->IsPlaying());
  EXPECT_FALSE(run->IsPlaying());
  EXPECT_FALSE(media->IsPlaying());
  EXPECT_NE(media->GetCalls().Index("Pause"), wxNOT_FOUND);
  EXPECT_EQ(LastCall(media), "SetTime 0.05");
  EXPECT_EQ(LastCall(movie), "SetTime 0.21");
  EXPECT_TRUE(run->IsCurrent());
  EXPECT_FALSE(walk->IsCurrent());
}

TEST_F(FrameStepCommands, PlayBackwardRunsTheTimerBackwards) {
  Command(kIdPlayBackward);
  EXPECT_TRUE(frame->m_playTimer.IsRunning());
  EXPECT_TRUE(frame->m_playBackward);
  Command(kIdStop);
  Command(kIdPlay);
  EXPECT_FALSE(frame->m_playBackward);
}

// Play all off: only the current view moves (and stops); on: every view and its videos.
TEST_F(FrameStepCommands, FirstAndLastFrameMoveTheCurrentViewOrEveryViewWithPlayAll) {
  struct Case {
    bool playAll;
    int command;
    int walkFrame, runFrame;
  };
  const Case cases[] = {{false, kIdLastFrame, 5, 29},
                        {false, kIdFirstFrame, 5, 0},
                        {true, kIdLastFrame, 19, 29},
                        {true, kIdFirstFrame, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "play all " << c.playAll << ", command " << c.command);
    frame->m_play_all = c.playAll;
    walk->SetFrame(5, true);
    run->SetFrame(5, true);
    walk->SetPlaying(true);
    run->SetPlaying(true);
    const size_t walkVideo = media->GetCalls().size();
    Command(c.command);
    EXPECT_EQ(walk->GetCurrentFrame(), c.walkFrame);
    EXPECT_EQ(run->GetCurrentFrame(), c.runFrame);
    EXPECT_EQ(walk->IsPlaying(), !c.playAll);
    EXPECT_FALSE(run->IsPlaying());
    EXPECT_EQ(LastCall(movie), wxString::Format("SetTime %g", run->GetCurrentTime()));
    if (c.playAll)
      EXPECT_EQ(LastCall(media), wxString::Format("SetTime %g", walk->GetCurrentTime()));
    else
      EXPECT_EQ(media->GetCalls().size(), walkVideo);
  }
}

// The previous event of the current view; the view at the first one stays there.
TEST_F(FrameStepCommands, PreviousEventGoesBackOneEventAtATime) {
  ASSERT_TRUE(Trial(run)->AddEvent(4, "Heel"));
  ASSERT_TRUE(Trial(run)->AddEvent(12, "Toe"));
  std::vector<int> frames;
  run->SetFrame(20, true);
  for (int step = 0; step < 3; ++step) {
    Command(kIdPreviousEvent);
    frames.push_back(run->GetCurrentFrame());
  }
  EXPECT_EQ(frames[0], frames[1] + 8);
  EXPECT_EQ(frames[1], frames[2]);
  EXPECT_LT(frames[0], 20);
}

// The current view's scene defaults again, and the calculation page rebuilt.
TEST_F(FrameStepCommands, ResetWorkspaceRestoresTheCurrentViewsDefaults) {
  float* background = run->GetBackgroundColour();
  background[0] = 1;
  walk->GetBackgroundColour()[0] = 1;
  frame->m_calcGrid->Clear();
  Command(kIdResetWorkspace);
  EXPECT_FLOAT_EQ(background[0], 0.2f);
  EXPECT_FLOAT_EQ(walk->GetBackgroundColour()[0], 1);
  EXPECT_GT(frame->m_calcGrid->GetRoot()->GetChildCount(), 0u);
}

}  // namespace
}  // namespace apptest
