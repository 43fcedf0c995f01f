// The playback timer's ticks on an injected clock (real time and stepped playback, the process
// timer, foreign ids), the backward step, the two sliders of the time toolbar, and the commands
// on the frame range and the next event.
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "TrialCanvasSupport.h"
#include "app/frame/CommandIds.h"

namespace apptest {
namespace {

class PlaybackTimer : public TrialCanvasTest {
 protected:
  void SetUp() override {
    TrialCanvasTest::SetUp();
    realClock = frame->m_readClock;
    frame->m_readClock = [this] { return now; };
  }
  void TearDown() override {
    frame->m_playTimer.Stop();
    TrialCanvasTest::TearDown();
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  }
  void Select(wxWindow* page) { book->SetSelection(book->GetPageIndex(page)); }
  // One timer event of that id after ms milliseconds of the clock.
  void Tick(int ms, int id = kPlayTimerId) {
    now += ms;
    wxTimer timer(frame, id);
    wxTimerEvent tick(timer);
    frame->ProcessWindowEvent(tick);
  }
  void Scroll(int slider, int position) {
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider, position);
    frame->ProcessWindowEvent(event);
  }
  // Where the canvas stands in its range, 0 at its first time and 1 at its last.
  static double Fraction(myGLCanvas* canvas) {
    return (canvas->GetCurrentTime() - canvas->GetFirstTime()) / canvas->GetTimeSpan();
  }

  wxLongLong now = 1000000;
  std::function<wxLongLong()> realClock;
};

// A quarter of a second per tick keeps every sum exact.
TEST_F(PlaybackTimer, RealTimeAtDoubleSpeedPlaysFourSecondsInTwoAndWraps) {
  myGLCanvas* canvas = AddCanvas("four.c3d", 401, 100);  // 0 to 4 s
  frame->m_playSpeed = 2.0;
  frame->StartPlayback(false);
  for (int i = 0; i < 4; ++i) Tick(250);
  EXPECT_DOUBLE_EQ(canvas->GetCurrentTime(), 2.0);  // one second of the clock
  for (int i = 0; i < 4; ++i) Tick(250);
  EXPECT_DOUBLE_EQ(canvas->GetCurrentTime(), 4.0);  // two seconds: the end
  Tick(250);
  EXPECT_DOUBLE_EQ(canvas->GetCurrentTime(), 0.0);  // past the end: the start

  // Backward from the start: the end.
  Command(kIdStop);
  frame->StartPlayback(true);
  Tick(250);
  EXPECT_DOUBLE_EQ(canvas->GetCurrentTime(), 4.0);
  Tick(250);
  EXPECT_DOUBLE_EQ(canvas->GetCurrentTime(), 3.5);
}

TEST_F(PlaybackTimer, SteppedWithPlayAllAndSyncAllCanvasesOfDifferentSpansCrossIn200Ticks) {
  myGLCanvas* ten = AddCanvas("ten.c3d", 1001, 100);   // 10 s
  myGLCanvas* four = AddCanvas("four.c3d", 401, 100);  // 4 s
  frame->m_use_rt = false;
  frame->m_play_all = frame->m_sync_all = true;
  frame->StartPlayback(false);
  for (int tick = 1; tick < 200; ++tick) {
    Tick(33 + tick % 3);  // the clock does not matter: each canvas steps span / 200
    ASSERT_NEAR(Fraction(ten), tick / 200.0, 1e-9) << tick;
    ASSERT_NEAR(Fraction(four), tick / 200.0, 1e-9) << tick;
  }
  // The 200th tick brings both to their end (or, by a rounding, just past it and back to the
  // start): both cross their spans together.
  Tick(33);
  for (myGLCanvas* canvas : {ten, four}) {
    const double f = Fraction(canvas);
    EXPECT_TRUE(std::abs(f - 1) < 1e-9 || std::abs(f) < 1e-9) << f;
  }
  EXPECT_NEAR(Fraction(ten), Fraction(four), 1e-9);

  // Backward, stepped: every canvas steps back.
  Command(kIdStop);
  ten->SetTime(5.0, true);
  four->SetTime(2.0, true);
  frame->StartPlayback(true);
  Tick(40);
  EXPECT_NEAR(ten->GetCurrentTime(), 5.0 - 10.0 / 200, 1e-9);
  EXPECT_NEAR(four->GetCurrentTime(), 2.0 - 4.0 / 200, 1e-9);
}

TEST_F(PlaybackTimer, TheProcessTimerWakesTheIdleHandlerAndOtherIdsDoNothing) {
  myGLCanvas* canvas = AddCanvas("four.c3d", 401, 100);
  int wakes = 0;
  frame->m_wakeUpIdle = [&wakes] { ++wakes; };
  frame->StartPlayback(false);
  const wxLongLong started = frame->m_playClock;
  Tick(500, kProcessTimerId);
  EXPECT_EQ(wakes, 1);
  Tick(500, 4242);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(canvas->GetCurrentTime(), 0.0);
  EXPECT_EQ(frame->m_playClock, started);
  // The next playback tick moves by all the time since the last one.
  Tick(500);
  EXPECT_DOUBLE_EQ(canvas->GetCurrentTime(), 1.5);
  EXPECT_EQ(wakes, 1);
}

// Playback measures ticks on the monotonic clock, which a change of the wall clock (by hand or
// at a daylight-saving change) does not move. Both clocks read here within a second of each
// other; the wall clock's milliseconds since 1970 are far from the monotonic ones.
TEST_F(PlaybackTimer, TicksAreMeasuredOnTheMonotonicClock) {
  using namespace std::chrono;
  const long long read = realClock().GetValue();
  const long long steady =
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  EXPECT_LT(std::llabs(read - steady), 1000);
}

TEST_F(PlaybackTimer, BackOneFrameWithPlayAllMovesEveryCanvasByItsFramePeriod) {
  myGLCanvas* fast = AddCanvas("fast.c3d", 1001, 100);
  myGLCanvas* slow = AddCanvas("slow.c3d", 201, 50);
  Select(fast);
  fast->SetTime(1.0, true);
  slow->SetTime(2.0, true);
  frame->m_play_all = true;
  const int runs = frame->m_menuStateRuns;
  Command(kIdPreviousFrame);
  EXPECT_NEAR(fast->GetCurrentTime(), 0.99, 1e-9);
  EXPECT_NEAR(slow->GetCurrentTime(), 1.98, 1e-9);
  EXPECT_GT(frame->m_menuStateRuns, runs);

  // Without play-all only the current canvas; the menus follow even without refreshUi.
  frame->m_play_all = false;
  const int before = frame->m_menuStateRuns;
  frame->StepBackward(0, false);
  EXPECT_NEAR(fast->GetCurrentTime(), 0.98, 1e-9);
  EXPECT_NEAR(slow->GetCurrentTime(), 1.98, 1e-9);
  EXPECT_EQ(frame->m_menuStateRuns, before + 1);
  EXPECT_TRUE(fast->GetSliderSync());  // the selected canvas made current
}

TEST_F(PlaybackTimer, SpeedSliderSetsTheCurrentCanvasOrEveryCanvasInStep) {
  myGLCanvas* ten = AddCanvas("ten.c3d", 1001, 100);
  myGLCanvas* four = AddCanvas("four.c3d", 401, 100);
  Select(ten);
  Scroll(kIdSpeedSlider, 1);
  EXPECT_EQ(frame->m_speedText->GetValue(), "0.25x ");
  EXPECT_DOUBLE_EQ(frame->m_playSpeed, 0.25);
  EXPECT_DOUBLE_EQ(ten->GetPlaySpeed(), 0.25);
  EXPECT_DOUBLE_EQ(four->GetPlaySpeed(), 1.0);
  ten->Forward(0.4);  // a quarter of the step
  EXPECT_NEAR(ten->GetCurrentTime(), 0.1, 1e-9);

  frame->m_play_all = true;  // without sync-all still the current canvas alone
  Scroll(kIdSpeedSlider, 8);
  EXPECT_EQ(frame->m_speedText->GetValue(), "2.00x ");
  EXPECT_DOUBLE_EQ(four->GetPlaySpeed(), 1.0);
  frame->m_sync_all = true;
  Scroll(kIdSpeedSlider, 6);
  EXPECT_EQ(frame->m_speedText->GetValue(), "1.50x ");
  EXPECT_DOUBLE_EQ(ten->GetPlaySpeed(), 1.5);
  EXPECT_DOUBLE_EQ(four->GetPlaySpeed(), 1.5);
}

TEST_F(PlaybackTimer, FrameSliderGoesToItsFrameWithTheOtherCanvasesInStep) {
  myGLCanvas* ten = AddCanvas("ten.c3d", 1001, 100);
  myGLCanvas* four = AddCanvas("four.c3d", 401, 100);
  Select(ten);
  frame->m_play_all = frame->m_sync_all = true;
  Scroll(kIdTimeSlider, 250);
  EXPECT_NEAR(ten->GetCurrentTime(), 2.5, 1e-9);
  EXPECT_NEAR(four->GetCurrentTime(), 1.0, 1e-9);

  // No current canvas: the slider moves nothing.
  book->AddPage(new wxSTEditorSafe(book, "/a.zlt"), "a.zlt", true);
  Scroll(kIdTimeSlider, 500);
  EXPECT_NEAR(ten->GetCurrentTime(), 2.5, 1e-9);
}

class FrameRange : public PlaybackTimer {};

TEST_F(FrameRange, FirstAndLastFrameAreSetAtTheCurrentFrame) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 500, 100);
  canvas->SetFrame(120, true);
  ForgetPanes();
  Command(kIdSetFirstFrame);
  EXPECT_EQ(canvas->GetFirstFrame(), 120);
  EXPECT_EQ(canvas->GetCurrentFrame(), 120);
  EXPECT_EQ(DrawingPageFirstFrame(), 121);  // the page shows the new range
  canvas->SetFrame(300, true);
  Command(kIdSetLastFrame);
  EXPECT_EQ(canvas->GetLastFrame(), 300);
  EXPECT_EQ(canvas->GetCurrentFrame(), 300);
  EXPECT_NEAR(canvas->GetTimeSpan(), 1.8, 1e-9);

  frame->SetCurrentFirstFrame(200);
  EXPECT_EQ(canvas->GetFirstFrame(), 200);
  frame->SetCurrentLastFrame(250);
  EXPECT_EQ(canvas->GetLastFrame(), 250);
}

TEST_F(FrameRange, ResetGivesTheWholeTrialAndKeepsTheFrame) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 500, 100);
  canvas->SetFirstFrame(100);
  canvas->SetLastFrame(400);
  canvas->SetFrame(120, true);
  Command(kIdResetFirstLastFrame);
  EXPECT_EQ(canvas->GetFirstFrame(), 0);
  EXPECT_EQ(canvas->GetLastFrame(), 499);
  EXPECT_EQ(canvas->GetCurrentFrame(), 120);
}

TEST_F(FrameRange, WithoutACurrentCanvasNothingHappens) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 500, 100);
  canvas->SetFrame(120, true);
  book->AddPage(new wxSTEditorSafe(book, "/a.zlt"), "a.zlt", true);
  StandInCalls().calls.Clear();
  for (int id : {kIdSetFirstFrame, kIdSetLastFrame, kIdResetFirstLastFrame, kIdNextEvent})
    Command(id);
  frame->SetCurrentFirstFrame(10);
  frame->SetCurrentLastFrame(20);
  EXPECT_EQ(canvas->GetFirstFrame(), 0);
  EXPECT_EQ(canvas->GetLastFrame(), 499);
  EXPECT_EQ(canvas->GetCurrentFrame(), 120);
  EXPECT_TRUE(StandInCalls().calls.empty());
}

// The published trial's events: "RIC" 2.72 s, "RHS" 5.40 s, "RTO" 7.32 s.
TEST_F(FrameRange, NextEventWalksTheEventsOfASampleTrial) {
  myGLCanvas* canvas = AddSampleCanvas();
  if (!canvas) GTEST_SKIP() << "no published sample trial";
  canvas->SetFrame(0, true);
  const double period = canvas->GetFramePeriod();
  for (auto [name, seconds] : {std::pair{"RIC", 2.72}, {"RHS", 5.40}, {"RTO", 7.32}}) {
    SCOPED_TRACE(name);
    Command(kIdNextEvent);
    EXPECT_NEAR(canvas->GetCurrentTime(), seconds, period / 2 + 1e-9);
    EXPECT_NE(canvas->FormatTime().Find(name), wxNOT_FOUND) << canvas->FormatTime();
  }
  const double last = canvas->GetCurrentTime();
  Command(kIdNextEvent);
  EXPECT_EQ(canvas->GetCurrentTime(), last);
}

}  // namespace
}  // namespace apptest
