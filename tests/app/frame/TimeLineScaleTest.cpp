// The time line's arithmetic, against values worked out by hand.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/panes/TimeLineScale.h"

namespace {

TEST(TimeLineScale, LabelStepIsOneSlotPer35PixelsRaisedToRoundValues) {
  struct Case {
    int width, frames, step;
  } const cases[] = {
      {700, 1000, 100},    // 20 slots: 1000 / 20 + 1 = 51, raised to 100
      {700, 700, 50},      // 36 -> 50 (not 35: ticks at 35, 70, 105 read badly)
      {700, 3000, 200},    // 151 -> 200
      {700, 10000, 1000},  // 501 -> 1000
      {700, 1000 - 20, 50},  // 980 / 20 + 1 = 50 stays
      {700, 300, 20},      // 16 -> 20
      {700, 40, 5},        // 40 / 20 + 1 = 3, raised to 5
      {700, 60, 5},        // 4, raised to 5
      {700, 100, 10},      // 6 -> 10
      {700, 20, 2},        // 2 stays
      {700, 1, 1},         // 0.05 + 1 -> 1
      {700, 0, 1},         // no frames
      {10, 12, 20},        // narrower than one slot: one slot, 13 -> 20
      {0, 3, 5},           // no width: one slot, 4 -> 5
      {370, 450, 50},      // 10 slots: 46 -> 50, labels 82 pixels apart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " px, " << c.frames << " frames");
    EXPECT_EQ(TimeLineLabelStep(c.width, c.frames), c.step);
  }
}

// In seconds the ticks fall on round times: the frame step is raised to the frames of the next
// 1, 2 or 5 x 10^k seconds that is a whole number of frames.
TEST(TimeLineScale, SecondsStepIsARoundTime) {
  struct Case {
    int frameStep;
    double rate;
    int step;
  } const cases[] = {
      {20, 60, 30},    // 0.333 s -> 0.5 s: labels every second
      {50, 60, 60},    // 0.833 s -> 1 s
      {5, 60, 6},      // 0.083 s -> 0.1 s
      {2, 60, 3},      // 0.033 s -> 0.05 s
      {1, 60, 3},      // 0.01 and 0.02 s are no whole frames at 60 Hz
      {50, 50, 50},    // already 1 s
      {20, 50, 25},    // 0.4 s -> 0.5 s
      {50, 100, 50},   // already 0.5 s
      {100, 120, 120}, // 0.833 s -> 1 s
      {20, 59.94, 20}, // no round time near 20 frames is a whole number: the frames stay
      {1, 25, 1},      // 0.2 s (5 frames) would be 5 times the step
      {5, 0, 5},       // no rate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameStep << " frames at " << c.rate << " Hz");
    EXPECT_EQ(TimeLineSecondsStep(c.frameStep, c.rate), c.step);
  }
}

TEST(TimeLineScale, FramesAndPixelsBothWays) {
  EXPECT_DOUBLE_EQ(TimeLinePixelsPerFrame(660, 264), 2.5);
  EXPECT_DOUBLE_EQ(TimeLinePixelsPerFrame(-30, 100), 1.0);  // a control under 40 px
  EXPECT_DOUBLE_EQ(TimeLinePixelsPerFrame(660, 0), 1.0);
  EXPECT_EQ(TimeLineFrameX(100, 2.5), 270);
  EXPECT_EQ(TimeLineFrameX(3, 0.5), 22);  // 1.5 rounds up
  EXPECT_EQ(TimeLinePickFrame(270, 2.5, 264), 100);
  EXPECT_EQ(TimeLinePickFrame(271, 2.5, 264), 100);   // 100.4
  EXPECT_EQ(TimeLinePickFrame(272, 2.5, 264), 101);   // 100.8
  EXPECT_EQ(TimeLinePickFrame(0, 2.5, 264), 0);       // left of the track
  EXPECT_EQ(TimeLinePickFrame(5000, 2.5, 264), 263);  // right of it
  EXPECT_EQ(TimeLinePickFrame(270, 1.0, 0), -1);      // no frames: no pick
  // Lanes of a 60-pixel track: centres of its thirds.
  EXPECT_EQ(TimeLineLaneY(0, 60), 30);
  EXPECT_EQ(TimeLineLaneY(1, 60), 50);
  EXPECT_EQ(TimeLineLaneY(2, 60), 70);
}

std::vector<std::pair<int, bool>> Ticks(int frames, int step, int type, size_t count) {
  std::vector<std::pair<int, bool>> ticks;
  ForEachTimeLineTick(frames, step, type, [&](int i, bool labelled) {
    if (ticks.size() < count) ticks.emplace_back(i, labelled);
  });
  return ticks;
}

TEST(TimeLineScale, TicksAndTheirLabels) {
  using T = std::vector<std::pair<int, bool>>;
  // Frame numbers (from 1): ticks on 50, 100 ..., every other one labelled.
  EXPECT_EQ(Ticks(1000, 50, kShowFrames, 5),
            (T{{0, false}, {49, false}, {99, true}, {149, false}, {199, true}}));
  EXPECT_EQ(TimeLineLabel(kShowFrames, 99, 1000, 100), "100");
  EXPECT_EQ(TimeLineLabel(kShowFrames, 199, 1000, 100), "200");
  // Steps under 5: every tick but the first is labelled, on even frame numbers.
  EXPECT_EQ(Ticks(5, 2, kShowFrames, 5), (T{{0, false}, {1, true}, {3, true}}));
  // Times count from 0: at 50 Hz a step of 20 frames ticks every 0.4 s, labels every 0.8 s.
  EXPECT_EQ(Ticks(450, 20, kShowSeconds, 4), (T{{0, false}, {20, false}, {40, true}, {60, false}}));
  EXPECT_EQ(TimeLineLabel(kShowSeconds, 40, 450, 50), "0.800");
  // The frame code takes twice the step.
  EXPECT_EQ(Ticks(1000, 50, kShowFrameCode, 4),
            (T{{0, false}, {100, false}, {200, true}, {300, false}}));
  // The whole ruler ends, also with a step of 1 over many frames.
  int count = 0;
  ForEachTimeLineTick(100000, 1, kShowSeconds, [&](int, bool) { ++count; });
  EXPECT_EQ(count, 100000);
}

TEST(TimeLineScale, LabelTexts) {
  EXPECT_EQ(TimeLineLabel(kShowPercent, 100, 200, 50), "50");
  EXPECT_EQ(TimeLineLabel(kShowSeconds, 250, 3000, 100), "2.500");
  // 100 frames per second, frame index 250: 2 s and 50 frames.
  EXPECT_EQ(TimeLineLabel(kShowFrameCode, 250, 3000, 100), "02:50");      // 30 s trial
  EXPECT_EQ(TimeLineLabel(kShowFrameCode, 250, 12000, 100), "00:02:50");  // 2 min trial
  EXPECT_EQ(TimeLineLabel(kShowFrameCode, 250, 400000, 100), "00:00:02:50");
  // 59.999 s rounds to 100 frames: a whole second, carried into the minutes and hours.
  EXPECT_EQ(TimeLineFrameCode(59.999, 100, 12000), "01:00:00");
  EXPECT_EQ(TimeLineFrameCode(3599.999, 100, 400000), "01:00:00:00");
  EXPECT_EQ(TimeLineFrameCode(61.5, 100, 12000), "01:01:50");
}

}  // namespace
