#include "app/panes/TimeLineScale.h"

#include <algorithm>
#include <cmath>

int RoundHalfUp(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

int TimeLineLabelStep(int clientWidth, int frameCount) {
  if (frameCount <= 0) return 1;
  const int slots = std::max(1, clientWidth / 35);
  const int step =
      static_cast<int>(std::floor(static_cast<double>(frameCount) / slots + 0.5 + 0.5));
  if (step <= 2) return std::max(1, step);
  if (step <= 5) return 5;
  // Ticks fall on multiples of the step: only 1, 2 or 5 x 10^k make them read as round numbers.
  // The step is raised to the next of them, never cut down: a step cut from 46 to 20 put the
  // labels of a pane 370 pixels wide closer than their own width.
  int decade = 1;
  while (decade <= step / 10) decade *= 10;
  for (int mantissa : {1, 2, 5})
    if (mantissa * decade >= step) return mantissa * decade;
  return 10 * decade;
}

int TimeLineSecondsStep(int frameStep, double frameRate) {
  if (!(frameRate > 0) || frameStep < 1) return std::max(1, frameStep);
  for (double decade = 0.001; decade <= 1000; decade *= 10) {
    for (int mantissa : {1, 2, 5}) {
      const double frames = mantissa * decade * frameRate;
      const double whole = std::round(frames);
      if (frames < frameStep) continue;
      // Far past the step the labels would thin out for a round look: the frames stay.
      if (frames > 3.0 * frameStep) return frameStep;
      if (std::fabs(frames - whole) < 1e-6 * whole) return static_cast<int>(whole);
    }
  }
  return frameStep;
}

double TimeLinePixelsPerFrame(int trackWidth, int frameCount) {
  if (trackWidth <= 0 || frameCount <= 0) return 1.0;
  return static_cast<double>(trackWidth) / frameCount;
}

int TimeLineFrameX(int frame, double pixelsPerFrame) {
  return kTimeLineMargin + RoundHalfUp(frame * pixelsPerFrame);
}

int TimeLinePickFrame(int x, double pixelsPerFrame, int frameCount) {
  if (frameCount <= 0) return -1;
  const double frame = std::floor((x - kTimeLineMargin) / pixelsPerFrame + 0.5);
  return static_cast<int>(std::clamp(frame, 0.0, static_cast<double>(frameCount - 1)));
}

int TimeLineLaneY(int lane, int trackHeight) {
  const double h = trackHeight;
  return kTimeLineMargin + RoundHalfUp(lane * h / 3 + h / 6);
}

int TimeLineShownDisplay(int displayType, double frameRate) {
  const bool timed = displayType == kShowSeconds || displayType == kShowFrameCode;
  return timed && !(frameRate > 0) ? kShowFrames : displayType;
}

wxString TimeLineLabel(int displayType, int index, int frameCount, double frameRate) {
  switch (displayType) {
    case kShowFrames:
      return wxString::Format("%ld", static_cast<long>(index) + 1);
    case kShowSeconds:
      return wxString::Format("%.3f", index / frameRate);
    case kShowPercent:
      return wxString::Format("%d", RoundHalfUp(static_cast<double>(index) / frameCount * 100));
    case kShowFrameCode:
      return TimeLineFrameCode(index / frameRate, frameRate, frameCount);
    default:
      return wxString();
  }
}

wxString TimeLineFrameCode(double t, double frameRate, int frameCount) {
  const long duration = static_cast<long>(frameCount / frameRate);
  long seconds = static_cast<long>(t);
  const double millis = std::floor((t - seconds) * 1000 + 0.5);
  long frames = static_cast<long>(std::floor(millis / (1000 / frameRate) + 0.5));
  if (frames >= static_cast<long>(frameRate)) {
    frames = 0;
    ++seconds;  // carries on into the minutes and hours below where they are shown
  }
  if (duration >= 3600)
    return wxString::Format("%02ld:%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                            seconds % 60, frames);
  if (duration >= 60)
    return wxString::Format("%02ld:%02ld:%02ld", seconds / 60, seconds % 60, frames);
  return wxString::Format("%02ld:%02ld", seconds, frames);
}
