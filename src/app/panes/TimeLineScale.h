// The arithmetic of the time line, apart from any window: where a frame lies, which frame lies
// under a pixel, how far apart the ruler's ticks are, which of them carry a label and what the
// label reads. The control (CTimeLine.h) paints with these and nothing else decides a position.
//
// Geometry: a margin of kTimeLineMargin pixels on every side; the track fills the rest, frame f
// of the data object lies at x = margin + round(f x pixelsPerFrame).
#pragma once

#include <wx/string.h>

constexpr int kTimeLineMargin = 20;

// Ruler labels by display type.
enum TimeLineDisplay { kShowFrames = 0, kShowSeconds = 1, kShowPercent = 2, kShowFrameCode = 3 };

// floor(v + 0.5): the rounding every position of the time line uses.
int RoundHalfUp(double v);

// Frames between ticks for a control clientWidth pixels wide: one label slot per 35 pixels,
// frameCount / slots + 1, then 3 or 4 raised to 5 and a step above 5 raised to the next
// 1, 2 or 5 x 10^k, so that the ticks fall on round frame numbers and the labels stay a slot
// or more apart.
// At least 1: a control narrower than one slot counts one slot, a count of 0 frames gives 1.
int TimeLineLabelStep(int clientWidth, int frameCount);

// Frames between ticks when the ruler reads seconds: the frames of the shortest round time
// (1, 2 or 5 x 10^k seconds) that is a whole number of frames at frameRate and at least
// frameStep frames (the step TimeLineLabelStep gives, so labels stay as far apart), so that at
// 60 Hz the ticks fall every 0.5 s rather than every 20 frames (0.333 s). frameStep itself when
// no round time within three times the step is a whole number of frames (59.94 Hz, 25 Hz at
// one frame), so that the labels never thin out for the sake of a round look.
int TimeLineSecondsStep(int frameStep, double frameRate);

// Horizontal scale of the track; 1.0 when there is no track width or no frame to spread.
double TimeLinePixelsPerFrame(int trackWidth, int frameCount);

// x of frame (counted from the first frame of the data object).
int TimeLineFrameX(int frame, double pixelsPerFrame);

// The frame under x, clamped to 0 .. frameCount - 1; -1 when there are no frames.
int TimeLinePickFrame(int x, double pixelsPerFrame, int frameCount);

// y of the centre of an event lane (0 Left, 1 Right, 2 the lower lane) in a track h high.
int TimeLineLaneY(int lane, int trackHeight);

// The ruler's ticks: f(index, labelled) for every tick in order, the first (index 0) without a
// label. The others fall on multiples of the label step L (of 2L for the frame code): on frame
// numbers L, 2L ... (counted from 1, so at index L - 1 ...) when frames are shown, on indexes
// L, 2L ... (times and percentages count from 0) otherwise, so that with a round L the labels
// read round. With L of 5 or more every other one is labelled, with L of 1 or 2 each one.
template <typename F>
void ForEachTimeLineTick(int frameCount, int labelStep, int displayType, F&& f) {
  if (frameCount <= 0) return;
  const long step = displayType == kShowFrameCode ? 2L * labelStep : labelStep;
  const long offset = displayType == kShowFrames ? 1 : 0;
  const bool wide = labelStep >= 5;
  f(0, false);
  for (long k = 1; step > 0; ++k) {
    const long i = k * step - offset;
    if (i >= frameCount) break;
    if (i > 0) f(static_cast<int>(i), !wide || k % 2 == 0);
  }
}

// The display type the ruler uses: frames in place of seconds and frame codes when the trial's
// rate is unknown (not above 0), since its frames then have no time.
int TimeLineShownDisplay(int displayType, double frameRate);

// The label of the tick at frame index for the display type ("%ld" of index + 1, "%.3f"
// seconds, "%d" percent, or the frame code).
wxString TimeLineLabel(int displayType, int index, int frameCount, double frameRate);

// The frame code of time t (seconds) at frameRate: "ss:ff" for a trial under a minute,
// "mm:ss:ff" under an hour, else "hh:mm:ss:ff". Frames that round up to a whole second carry
// into the seconds, and where minutes are shown 60 seconds carry into them.
wxString TimeLineFrameCode(double t, double frameRate, int frameCount);
