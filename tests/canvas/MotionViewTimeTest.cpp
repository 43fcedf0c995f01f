// The motion view in time: frames, playback steps, events, the time text, and the commands the
// frame receives, checked against times worked out by hand.
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <cmath>

#include "MotionViewSupport.h"
#include "shape/trial/ShapeC3D.h"

using namespace motionview_test;

namespace {

// A 100 Hz view over frames 0 .. 999 with events at 100 (simple) and 300 (extended).
struct HundredHertz {
  Scratch folder;
  ScratchConfig installed{folder};
  RecordingFrame* frame = new RecordingFrame;
  TestView* view = new TestView(frame);

  HundredHertz() {
    TrialRecipe recipe;
    recipe.frames = 1000;
    const std::string file = folder.File("walk.c3d");
    EXPECT_TRUE(WriteTrial(file, recipe));
    EXPECT_TRUE(view->LoadShapeAndMotion(file, 0));
    TDataFile* data = Data();
    EXPECT_TRUE(data->AddEvent(100, "Heel"));
    EXPECT_TRUE(data->AddExtendedEvent(300, "Toe", 0, 0, true));
    view->SetMainFrame(frame);
  }
  ~HundredHertz() { frame->Destroy(); }
  TDataFile* Data() { return dynamic_cast<shapeC3D*>(view->GetMainShape())->data; }
};

TEST(MotionViewTime, FramesStepsAndEvents) {
  HundredHertz h;
  myGLCanvas* view = h.view;
  EXPECT_DOUBLE_EQ(view->GetLastTime(), 9.99);
  view->SetFrame(999, true);
  EXPECT_NEAR(view->GetCurrentTime(), 9.99, 1e-12);
  EXPECT_EQ(view->GetCurrentFrame(), 999);
  view->SetFrame(1000, true);  // outside: ignored
  EXPECT_EQ(view->GetCurrentFrame(), 999);

  view->SetPlaySpeed(2);
  view->SetPlaySpeed(0);  // ignored
  EXPECT_EQ(view->GetPlaySpeed(), 2);
  view->SetTime(9.5, true);
  view->Forward(0.5);  // 9.5 + 1 passes 9.99: back to the start
  EXPECT_EQ(view->GetCurrentTime(), 0);
  view->Forward(0);  // one frame, whatever the speed
  EXPECT_NEAR(view->GetCurrentTime(), 0.01, 1e-12);
  view->Backward(0);
  view->Backward(0);  // before the start: the end
  EXPECT_NEAR(view->GetCurrentTime(), 9.99, 1e-12);

  view->SetTime(12, true);  // the shape wraps its copy, the view keeps the time
  EXPECT_EQ(view->GetCurrentTime(), 12);
  EXPECT_EQ(view->GetMainShape()->GetCurrentFrame(), 0);

  wxArrayInt frames;
  view->GetEventFrames(frames);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], 100);
  EXPECT_EQ(frames[1], 300);
  view->SetFrame(300, true);
  view->GoToNextEvent();  // none after the last
  EXPECT_EQ(view->GetCurrentFrame(), 300);
  view->GoToPreviousEvent();
  EXPECT_EQ(view->GetCurrentFrame(), 100);
  view->GoToNextEvent();
  EXPECT_EQ(view->GetCurrentFrame(), 300);

  EXPECT_EQ(GetTimecodeRate(-1), 30);
  EXPECT_EQ(GetTimecodeRate(8), 30);
  SetTimecodeRateIndex(8);
  EXPECT_EQ(GetTimecodeRateIndex(), 4);
  EXPECT_EQ(GetTimecodeRate(2), 25);
}

TEST(MotionViewTime, AddedShapesInPercentMode) {
  HundredHertz h;
  TestView* view = h.view;
  // A 50 Hz shape over frames 0 .. 99 (0 .. 1.98 s).
  TrialRecipe recipe;
  recipe.frames = 100;
  recipe.rate = 50;
  ASSERT_TRUE(WriteTrial(h.folder.File("other.c3d"), recipe));
  ASSERT_TRUE(view->AddShape(h.folder.File("other.c3d"), 0));
  object3D* other = view->GetShape(0);
  view->SetTime(1.0, true);
  EXPECT_EQ(other->GetCurrentFrame(), 50);  // the same time
  view->SetPercentMode(true);
  view->SetTime(2.4975, true);  // a quarter of 0 .. 9.99: 0.495 s of 0 .. 1.98, frame 24.75
  EXPECT_EQ(other->GetCurrentFrame(), 25);
  view->SetTime(9.99, true);
  EXPECT_EQ(other->GetCurrentFrame(), 99);
  // A main range of no length gives each shape its own first time.
  other->SetFirstFrame(10);
  view->SetFirstFrame(400);
  view->SetLastFrame(400);
  EXPECT_EQ(view->GetTimeSpan(), 0);
  view->SetTime(4.0, true);
  EXPECT_EQ(other->GetCurrentFrame(), 10);
}

TEST(MotionViewTime, TimeTextAndTheFramesNotifications) {
  HundredHertz h;
  TestView* view = h.view;
  RecordingFrame* frame = h.frame;
  auto* slider = new wxSlider(frame, wxID_ANY, 0, 0, 1);
  auto* text = new wxTextCtrl(frame, wxID_ANY);
  view->SetTimeSlider(slider);
  view->SetTimeText(text);
  EXPECT_EQ(slider->GetMax(), 999);

  frame->received.clear();
  view->SetTime(1.5, true);
  EXPECT_EQ(frame->received, (std::vector<int>{6880, 6879, 7014}));
  EXPECT_EQ(text->GetValue(), "1.500 (s)  [151]");
  EXPECT_EQ(slider->GetValue(), 0);  // the slider follows only with sliderSync
  view->SetSliderSync(true);
  view->SetFrame(200, true);
  EXPECT_EQ(slider->GetValue(), 200);
  // The slider is shared: moved by another view since, it is set again at the same frame, and
  // handed over it shows this view's frame at once.
  slider->SetValue(50);
  view->UpdateTimeDisplay(false);
  EXPECT_EQ(slider->GetValue(), 200);
  slider->SetValue(50);
  view->SetTimeSlider(slider);
  EXPECT_EQ(slider->GetValue(), 200);

  frame->received.clear();
  view->UpdateTimeDisplay(false);
  EXPECT_EQ(frame->received, (std::vector<int>{6880, 6879}));

  // An extended and a simple event at one frame: the extended event's name alone.
  ASSERT_TRUE(h.Data()->AddEvent(300, "Heel"));
  view->SetFrame(300, true);
  EXPECT_EQ(view->FormatTime(), "3.000 (s)  [301] Toe");
  view->SetFrame(100, true);
  EXPECT_EQ(view->FormatTime(), "1.000 (s)  [101] Heel");

  frame->received.clear();
  view->SetFirstFrame(10);
  ASSERT_FALSE(frame->received.empty());
  EXPECT_EQ(frame->received.back(), -1);  // Update comes last, after the range notice
  EXPECT_EQ(std::count(frame->received.begin(), frame->received.end(), 6886), 1);
  EXPECT_EQ(slider->GetMin(), 10);
  EXPECT_EQ(view->GetCurrentFrame(), 10);
  EXPECT_DOUBLE_EQ(view->GetFirstTime(), 0.1);

  frame->received.clear();
  view->TogglePlay();
  view->SetPlaying(true);
  view->TogglePlay();
  EXPECT_EQ(frame->received, (std::vector<int>{6851, -1, 6854, -1}));
  // A command whose menu item the frame has disabled does nothing.
  auto* menu = new wxMenu;
  menu->Append(kCommandStop, "Stop");
  auto* bar = new wxMenuBar;
  bar->Append(menu, "Play");
  frame->SetMenuBar(bar);
  bar->Enable(kCommandStop, false);
  frame->received.clear();
  view->TogglePlay();
  EXPECT_EQ(frame->received, (std::vector<int>{-1}));
}

TEST(MotionViewTime, Timecode) {
  Scratch folder;
  ScratchConfig installed(folder);
  auto* frame = new RecordingFrame;
  auto* view = new TestView(frame);
  TrialRecipe recipe;
  recipe.frames = 93200;
  recipe.rate = 25;
  ASSERT_TRUE(WriteTrial(folder.File("long.c3d"), recipe));
  ASSERT_TRUE(view->LoadShapeAndMotion(folder.File("long.c3d"), 0));
  SetTimecodeDisplay(true);
  struct Case {
    double time;
    const char* text;
  };
  // 3725.52 s = 1 h 2 min 5 s and 0.52 s = 13 frames at 25 Hz. 59.99 s rounds to 25 frames,
  // which carry into a whole minute.
  const Case cases[] = {
      {3725.52, "01:02:05:13 [93139]"}, {59.99, "00:01:00:00 [1501]"}, {0.04, "00:00:00:01 [2]"}};
  for (const Case& c : cases) {
    view->SetTime(c.time, true);
    EXPECT_EQ(view->FormatTime(), c.text);
  }
  SetTimecodeDisplay(false);
  frame->Destroy();
}

// A trial whose rate is no number (a damaged header) has frames without time: the time box
// gives the frame and the event there, and no time, in seconds and in frame codes alike. (Its
// frames cannot be stepped through times: the view stays at the first one.)
TEST(MotionViewTime, ATrialWithoutRateHasNoTime) {
  HundredHertz h;
  TestView* view = h.view;
  auto* text = new wxTextCtrl(h.frame, wxID_ANY);
  view->SetTimeText(text);
  auto* motion = dynamic_cast<shapeC3D*>(view->GetMainShape());
  motion->data->pointRate = -std::nanf("");
  motion->Rebuild(true);
  ASSERT_TRUE(motion->data->AddEvent(0, "Start"));
  ASSERT_FALSE(motion->GetFramePeriod() > 0);
  for (bool timecode : {false, true}) {
    SCOPED_TRACE(timecode);
    SetTimecodeDisplay(timecode);
    view->SetFrame(0, true);
    EXPECT_EQ(text->GetValue(), "? (s)  [1] Start");
    view->SetFrame(41, true);
    EXPECT_EQ(text->GetValue(), "? (s)  [1] Start");
  }
  SetTimecodeDisplay(false);
}

}  // namespace
