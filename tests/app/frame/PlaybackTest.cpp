// Playback and stepping of the canvases: the timer's interval per display rate, the tick, wrapping,
// canvases kept at the same fraction of their spans, the video pages following their canvas with
// their delays, going to a frame, and "Cut Border".
#include <wx/dcmemory.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <type_traits>

#include "RecordingVideoPages.h"
#include "TrialCanvasSupport.h"
#include "app/panes/CTimeLine.h"
#include "app/panes/MyStatusBar.h"
#include "app/frame/CommandIds.h"
#include "host/HostData.h"
#include "app/pages/VideoPage.h"
#include "canvas/ViewSettings.h"
#include "model/gl/C3DModel.h"
#include "plot/page/MyPlotC3D.h"

namespace apptest {
namespace {

class Playback : public TrialCanvasTest {
 protected:
  // A 10 s canvas (1001 frames at 100 Hz) and, with two, a 4 s one; the first selected.
  void TwoCanvases() {
    ten = AddCanvas("ten.c3d", 1001, 100);
    four = AddCanvas("four.c3d", 401, 100);
    Select(ten);
  }
  void Select(wxWindow* page) { book->SetSelection(book->GetPageIndex(page)); }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  }
  void Tick() {
    wxTimerEvent tick(frame->m_playTimer);
    frame->ProcessWindowEvent(tick);
  }
  template <class Page>
  Page* AddVideo(myGLCanvas* canvas, double delay, double offset) {
    VideoPageRequest request;
    request.parent = book;
    request.frame = frame;
    request.canvas = canvas;
    request.fileName = "/data/walk.avi";
    request.internal = std::is_same_v<Page, CMovieView>;  // media pages: recording ones
    VideoPage* made = nullptr;
    if constexpr (std::is_same_v<Page, RecordingMediaPage>)
      made = new RecordingMediaPage(request);
    else
      made = MakeVideoPage(request);
    auto* page = dynamic_cast<Page*>(made);
    page->SetDelay(delay);
    page->SetStartOffset(offset);
    book->AddPage(page, "walk.avi");
    return page;
  }

  myGLCanvas* ten = nullptr;
  myGLCanvas* four = nullptr;
};

TEST_F(Playback, TimerIntervalFollowsTheDisplayRateAndASecondStartChangesNothing) {
  AddCanvas("walk.c3d", 11, 10);
  // The whole milliseconds of one frame period at each display rate, truncated.
  const int expected[] = {41, 41, 40, 33, 33, 20, 16, 16};
  for (int index = 0; index < 8; ++index) {
    SCOPED_TRACE(index);
    SetTimecodeRateIndex(index);
    frame->StartPlayback(false);
    EXPECT_TRUE(frame->m_playTimer.IsRunning());
    EXPECT_EQ(frame->m_playTimer.GetInterval(), expected[index]);
    frame->m_playTimer.Stop();
  }

  SetTimecodeRateIndex(4);
  frame->m_readClock = [] { return wxLongLong(1000); };
  frame->StartPlayback(false);
  frame->m_readClock = [] { return wxLongLong(5000); };
  SetTimecodeRateIndex(7);
  for (bool backward : {true, false}) {
    frame->StartPlayback(backward);
    EXPECT_FALSE(frame->m_playBackward);
    EXPECT_EQ(frame->m_playClock, wxLongLong(1000));
    EXPECT_EQ(frame->m_playTimer.GetInterval(), 33);
  }
  frame->m_playTimer.Stop();
}

TEST_F(Playback, StartMarksEveryCanvasPlayingAndPausesItsMediaPages) {
  TwoCanvases();
  auto* media = AddVideo<RecordingMediaPage>(four, 0, 0);
  media->SetPlaying(true);
  four->SetTime(1.5, true);
  Command(kIdPlayBackward);
  EXPECT_TRUE(frame->m_playTimer.IsRunning());
  EXPECT_TRUE(frame->m_playBackward);
  EXPECT_TRUE(ten->IsPlaying());
  EXPECT_TRUE(four->IsPlaying());
  EXPECT_FALSE(media->IsPlaying());
  EXPECT_EQ(Strings(media->GetCalls()), (std::vector<std::string>{"Pause", "SetTime 1.5"}));
  EXPECT_TRUE(ten->GetSliderSync());  // the selected canvas made current
  EXPECT_FALSE(four->GetSliderSync());

  Command(kIdStop);
  EXPECT_FALSE(frame->m_playTimer.IsRunning());
  EXPECT_FALSE(ten->IsPlaying());
  EXPECT_FALSE(four->IsPlaying());
}

TEST_F(Playback, TickMovesByTheElapsedTimeTimesTheSpeed) {
  TwoCanvases();
  wxLongLong now = 10000;
  frame->m_readClock = [&now] { return now; };
  frame->m_playSpeed = 0.5;
  frame->StartPlayback(false);
  now += 400;  // 0.4 s at half speed
  Tick();
  EXPECT_NEAR(ten->GetCurrentTime(), 0.2, 1e-9);
  EXPECT_EQ(frame->m_playClock, now);
  EXPECT_NEAR(four->GetCurrentTime(), 0, 1e-9);  // play-all is off

  frame->m_playTimer.Stop();
  frame->m_playBackward = true;
  now += 200;
  Tick();
  EXPECT_NEAR(ten->GetCurrentTime(), 0.1, 1e-9);

  // Without the real-time player the elapsed time is the step (times the canvas's speed).
  frame->m_use_rt = false;
  frame->m_playBackward = false;
  now += 300;
  Tick();
  EXPECT_NEAR(ten->GetCurrentTime(), 0.4, 1e-9);
  frame->m_playBackward = true;
  now += 100;
  Tick();
  EXPECT_NEAR(ten->GetCurrentTime(), 0.3, 1e-9);
}

// The player's clock runs between frames; once stopped, the time box gives the time of the frame
// the view shows, as stepping there would.
TEST_F(Playback, StopShowsTheTimeOfTheFrameShown) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 450, 50);
  canvas->SetTimeText(frame->m_timeText);
  wxLongLong now = 10000;
  frame->m_readClock = [&now] { return now; };
  Command(kIdPlay);
  now += 4695;
  Tick();
  ASSERT_EQ(canvas->GetMainShape()->GetCurrentFrame(), 235);  // 4.695 s lies nearer 4.70 s
  Command(kIdStop);
  EXPECT_EQ(frame->m_timeText->GetValue(), "4.700 (s)  [236]");
  EXPECT_NEAR(canvas->GetCurrentTime(), 4.7, 1e-9);

  Command(kIdPlay);
  now += 3;  // to 4.703 s, still that frame
  Tick();
  Command(kIdStop);
  EXPECT_EQ(frame->m_timeText->GetValue(), "4.700 (s)  [236]");
  // Nothing playing: Stop leaves the time where it is.
  canvas->SetTime(1.234, true);
  Command(kIdStop);
  EXPECT_NEAR(canvas->GetCurrentTime(), 1.234, 1e-9);
}

TEST_F(Playback, AdvanceWrapsAtBothEnds) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 1001, 100);
  canvas->SetFirstFrame(100);  // 1 s to 10 s
  canvas->SetTime(1.0, true);
  frame->AdvancePlayTime(-0.5);
  EXPECT_NEAR(canvas->GetCurrentTime(), 10.0, 1e-9);
  frame->AdvancePlayTime(0.5);
  EXPECT_NEAR(canvas->GetCurrentTime(), 1.0, 1e-9);
  frame->AdvancePlayTime(2.25);
  EXPECT_NEAR(canvas->GetCurrentTime(), 3.25, 1e-9);
}

TEST_F(Playback, SyncAllPutsEveryCanvasAtTheSameFractionOfItsSpan) {
  TwoCanvases();
  struct Case {
    bool playAll, syncAll;
    double fourTime;
  };
  for (const Case& c : {Case{true, true, 2.0}, Case{true, false, 0}, Case{false, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.playAll << c.syncAll);
    frame->m_play_all = c.playAll;
    frame->m_sync_all = c.syncAll;
    ten->SetTime(0, true);
    four->SetTime(0, true);
    frame->AdvancePlayTime(5.0);
    EXPECT_NEAR(ten->GetCurrentTime(), 5.0, 1e-9);
    EXPECT_NEAR(four->GetCurrentTime(), c.fourTime, 1e-9);

    four->SetTime(0, true);
    frame->GotoFrame(250);
    EXPECT_NEAR(ten->GetCurrentTime(), 2.5, 1e-9);
    EXPECT_NEAR(four->GetCurrentTime(), c.fourTime / 2, 1e-9);
  }
}

TEST_F(Playback, ACanvasWithoutSpanMovesNoOther) {
  myGLCanvas* still = AddCanvas("still.c3d", 1, 100);
  four = AddCanvas("four.c3d", 401, 100);
  four->SetTime(1.0, true);
  Select(still);
  frame->m_play_all = frame->m_sync_all = true;
  frame->AdvancePlayTime(0.5);
  frame->GotoFrame(0);
  EXPECT_NEAR(four->GetCurrentTime(), 1.0, 1e-9);
}

TEST_F(Playback, StepForwardMovesEveryCanvasBySpanOver200WhileTheTimerPlaysThemInStep) {
  TwoCanvases();
  frame->m_play_all = frame->m_sync_all = true;
  frame->StepForward(0.1, false);
  EXPECT_NEAR(ten->GetCurrentTime(), 0.1, 1e-9);
  EXPECT_NEAR(four->GetCurrentTime(), 0.1, 1e-9);

  frame->StartPlayback(false);
  frame->StepForward(0.1, false);
  frame->m_playTimer.Stop();
  EXPECT_NEAR(ten->GetCurrentTime(), 0.1 + 10.0 / 200, 1e-9);
  EXPECT_NEAR(four->GetCurrentTime(), 0.1 + 4.0 / 200, 1e-9);

  // Play-all off: only the current canvas, one frame period for a step of 0.
  frame->m_play_all = false;
  Command(kIdNextFrame);
  EXPECT_NEAR(ten->GetCurrentTime(), 0.16, 1e-9);
  EXPECT_NEAR(four->GetCurrentTime(), 0.12, 1e-9);
  Command(kIdPreviousFrame);
  EXPECT_NEAR(ten->GetCurrentTime(), 0.15, 1e-9);
}

TEST_F(Playback, VideosFollowTheirCanvasWithTheirOwnDelays) {
  TwoCanvases();
  auto* late = AddVideo<RecordingMediaPage>(ten, 1.5, 0.2);
  auto* movie = AddVideo<CMovieView>(ten, 0.25, 0.5);
  auto* playing = AddVideo<RecordingMediaPage>(ten, 0, 0);
  playing->SetPlaying(true);
  auto* off = AddVideo<CMovieView>(ten, 0, 0);
  off->SetFollowEnabled(false);
  auto* other = AddVideo<CMovieView>(four, 0, 0);

  frame->SyncMoviePages(ten, 1.0);
  EXPECT_EQ(Strings(late->GetCalls()), (std::vector<std::string>{"SetTime 0"}));
  EXPECT_EQ(Strings(movie->GetCalls()), (std::vector<std::string>{"SetTime 1.25"}));
  EXPECT_EQ(Strings(playing->GetCalls()), (std::vector<std::string>{"Pause", "SetTime 1"}));
  EXPECT_TRUE(off->GetCalls().empty());
  EXPECT_TRUE(other->GetCalls().empty());

  // Without the delays every page shows the canvas time.
  frame->m_media_use_delay = false;
  frame->SyncMoviePages(ten, 2.0);
  EXPECT_EQ(late->GetCalls().Last(), "SetTime 2");
  EXPECT_EQ(movie->GetCalls().Last(), "SetTime 2");
  frame->SyncMoviePages(nullptr, 2.0);
  EXPECT_EQ(late->GetCalls().size(), 2u);

  // A move of the canvas moves its videos.
  frame->GotoFrame(300);
  EXPECT_EQ(movie->GetCalls().Last(), "SetTime 3");
  EXPECT_TRUE(other->GetCalls().empty());
}

TEST_F(Playback, GotoFrameOfNoFrameOnlyRepaintsTimeLineAndCursors) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 1001, 100);
  MyPlotC3D* plot = AddPlot(canvas, "Plot 1");
  Select(canvas);
  // The frame's time line, its repaints counted; one pixel per frame over 1001 frames.
  auto* timeLine = new CountedTimeLine(frame, wxID_ANY, wxDefaultPosition, wxSize(1041, 100));
  timeLine->SetOwnerFrame(frame);
  timeLine->SetCanvas(canvas);
  frame->m_timeLine = timeLine;
  wxBitmap bitmap(1041, 100, 24);
  {
    wxMemoryDC dc(bitmap);
    timeLine->Draw(dc, bitmap.GetSize());
  }

  canvas->SetTime(3.0, true);  // the plot learns of it only from the frame
  StandInCalls().calls.Clear();
  timeLine->repaints = 0;
  frame->GotoFrame(-1);
  EXPECT_NEAR(canvas->GetCurrentTime(), 3.0, 1e-9);
  EXPECT_NEAR(plot->GetCursorTime(), 3.0, 1e-9);
  EXPECT_EQ(timeLine->repaints, 1);
  EXPECT_TRUE(StandInCalls().calls.empty());

  // A double click on frame 420 of the time line.
  wxMouseEvent click(wxEVT_LEFT_DCLICK);
  click.m_x = 20 + 420;
  timeLine->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(timeLine->GetPickedFrame(), 420);
  EXPECT_NEAR(canvas->GetCurrentTime(), 4.2, 1e-9);
  EXPECT_NEAR(plot->GetCursorTime(), 4.2, 1e-9);
}

class CutBorder : public Playback {
 protected:
  // 500 frames at 100 Hz, range 100 to 400.
  void SetUp() override {
    Playback::SetUp();
    canvas = AddCanvas("walk.c3d", 500, 100);
    canvas->SetFirstFrame(100);
    canvas->SetLastFrame(400);
  }
  double Sample(int frame) { return Trial(canvas)->points->Get(0, frame); }

  myGLCanvas* canvas = nullptr;
};

TEST_F(CutBorder, KeepsTheRangeAndTheFrameShown) {
  // The trial's video is found beside it: the cut is recorded for the videos.
  ASSERT_TRUE(Trial(canvas)->AddMovie("walk.avi", 0));
  std::ofstream(scratch + "/walk.avi") << "video";
  auto* video = AddVideo<CMovieView>(canvas, 0, 0);
  canvas->SetFrame(250, true);
  ForgetPanes();
  Command(kIdCutBorder);
  EXPECT_EQ(canvas->GetFrameCount(), 301);
  EXPECT_EQ(canvas->GetFirstFrame(), 0);
  EXPECT_EQ(canvas->GetLastFrame(), 300);
  EXPECT_EQ(Sample(0), 101);  // frame 100 of the uncut trial
  EXPECT_EQ(Sample(300), 401);
  EXPECT_EQ(canvas->GetCurrentFrame(), 150);
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Cut Border");
  // The current data refreshed with its panes (the data tree first), the model page, the videos.
  EXPECT_TRUE(TreeShows(canvas));
  EXPECT_TRUE(ModelPageRebuilt());
  // The video skips what was cut: 100 frames before the range and the first one at 100 Hz.
  EXPECT_NEAR(video->GetStartOffset(), 1.01, 1e-9);

  ASSERT_TRUE(canvas->Undo());
  EXPECT_EQ(Trial(canvas)->GetFrameCount(), 500);
  EXPECT_EQ(Sample(0), 1);
}

// The form a script uses, with the range given: the frame shown is the one before the range was
// set (setting it moves the view to the range's end).
TEST_F(CutBorder, AGivenRangeKeepsTheFrameShown) {
  canvas->SetFirstFrame(0);
  canvas->SetLastFrame(499);
  canvas->SetFrame(250, true);
  frame->CutBorder(100, 400);
  EXPECT_EQ(canvas->GetFrameCount(), 301);
  EXPECT_EQ(canvas->GetCurrentFrame(), 150);
  EXPECT_EQ(Sample(150), 251);
}

// A script's CutBorder(0, last) keeps the trial's first frames even when the working range
// started later: frame 0 is a range end like any other.
TEST_F(CutBorder, AScriptsFirstFrameZeroIsKept) {
  ASSERT_EQ(HostGetFrameCount(), 500);  // the canvas's trial is the scripts' current trial
  HostCutBorder(0, 200);
  EXPECT_EQ(canvas->GetFrameCount(), 201);
  EXPECT_EQ(Sample(0), 1);  // frame 0 of the uncut trial
  EXPECT_EQ(Sample(200), 201);
  ASSERT_TRUE(canvas->Undo());  // one undo step brings the whole trial back
  EXPECT_EQ(Trial(canvas)->GetFrameCount(), 500);
  EXPECT_FALSE(canvas->Undo());
}

TEST_F(CutBorder, AFrameBeforeTheRangeKeepsItsTime) {
  canvas->SetTime(0.5, true);
  frame->CutBorder(-1, -1);
  EXPECT_EQ(canvas->GetFrameCount(), 301);
  EXPECT_NEAR(canvas->GetCurrentTime(), 0.5, 1e-9);
}

// The time box and the status bar show the cut trial at the frame the view is left at, and the
// whole trial again after the undo, wherever the view stood: at the range's last frame (where
// "Set Last Frame" leaves it), inside it, at its first frame, or at a time past the cut trial's
// end, which becomes its last frame.
TEST_F(CutBorder, TheTimeBoxAndTheStatusBarFollowTheCutAndItsUndo) {
  canvas->SetTimeText(frame->m_timeText);
  canvas->SetStatusBar(frame->GetMyStatusBar());
  frame->ActivateCanvas(canvas, false);
  const auto timeBox = [&] { return frame->m_timeText->GetValue().utf8_string(); };
  const auto frames = [&] {
    const std::string info = frame->GetMyStatusBar()->GetStatusText(2).utf8_string();
    const size_t at = info.find("Frames : ");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 9);
  };
  // What the box must say for the frame the view shows, counted from 1 as the box counts.
  const auto showing = [&] {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f (s)  [%d]", canvas->GetCurrentTime(),
                  canvas->GetCurrentFrame() + 1);
    return std::string(text);
  };
  struct Case {
    double time;  // where the view stands before the cut
    int frame;    // the frame of the cut trial it shows after
  };
  for (const Case& c : {Case{4.0, 300}, Case{2.5, 150}, Case{1.0, 0}, Case{4.5, 300}}) {
    SCOPED_TRACE(c.time);
    canvas->SetTime(c.time, true);
    Command(kIdCutBorder);
    ASSERT_EQ(canvas->GetFrameCount(), 301);
    EXPECT_EQ(canvas->GetCurrentFrame(), c.frame);
    EXPECT_EQ(Motion(canvas)->GetCurrentFrame(), c.frame) << "the view draws another frame";
    EXPECT_EQ(timeBox(), showing());
    EXPECT_EQ(frames(), 301);
    Command(kIdUndoChanges);
    ASSERT_EQ(canvas->GetFrameCount(), 500);
    EXPECT_EQ(Motion(canvas)->GetCurrentFrame(), canvas->GetCurrentFrame());
    EXPECT_EQ(timeBox(), showing());
    EXPECT_EQ(frames(), 500);
    ASSERT_EQ(canvas->GetFirstFrame(), 100);
    ASSERT_EQ(canvas->GetLastFrame(), 400);
  }
}

TEST_F(CutBorder, AModelThatFailsToRunLeavesTheTrialCut) {
  shapeC3D* motion = Motion(canvas);
  ASSERT_TRUE(motion->CreateModel(wxString()));
  C3DModel* model = motion->GetModel();
  ASSERT_TRUE(model->AddSegment(1, 2, 3, motion->data, 0));
  // The model re-runs through a working copy; one that cannot be written fails the run.
  wxRemoveFile(model->WorkFile);
  model->WorkFile = scratch + "/missing/work.kv4";
  CapturedLog().clear();
  // A tree the run would refill.
  frame->m_modelTree->DeleteAllItems();
  frame->m_modelTree->AppendItem(wxDataViewItem(), "stale");
  frame->CutBorder(-1, -1);
  EXPECT_EQ(canvas->GetFrameCount(), 301);
  EXPECT_TRUE(Logged("Error running current model"));
  ASSERT_EQ(frame->m_modelTree->GetChildCount(wxDataViewItem()), 1);
  EXPECT_EQ(frame->m_modelTree->GetItemText(frame->m_modelTree->GetNthChild(wxDataViewItem(), 0)),
            "stale");
}

TEST_F(CutBorder, WithoutACanvasOnlyTheMenusAreUpdated) {
  auto* editor = new wxSTEditorSafe(book, "/a.zlt");
  book->AddPage(editor, "a.zlt", true);
  StandInCalls().calls.Clear();
  const int runs = frame->m_menuStateRuns;
  frame->CutBorder(120, 380);
  EXPECT_TRUE(StandInCalls().calls.empty());
  EXPECT_EQ(frame->m_menuStateRuns, runs + 1);
  EXPECT_EQ(Trial(canvas)->GetFrameCount(), 500);
}

// The real timer on a published trial: half a second of events moves the canvas forward.
TEST_F(Playback, RealTimerPlaysASampleTrial) {
  myGLCanvas* canvas = AddSampleCanvas();
  if (!canvas) GTEST_SKIP() << "no published sample trial";
  const double start = canvas->GetCurrentTime();
  frame->StartPlayback(false);
  wxStopWatch watch;
  while (watch.Time() < 500 || (canvas->GetCurrentTime() == start && watch.Time() < 10000)) {
    wxYield();
    wxMilliSleep(5);
  }
  frame->m_playTimer.Stop();
  EXPECT_GT(canvas->GetCurrentTime(), start);
}

}  // namespace
}  // namespace apptest
