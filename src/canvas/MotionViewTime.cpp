// The motion view in time: frame range, moving to a time, frame or event, playback steps, the
// time display and the notifications that keep the frame's slider, texts and plots in step.
#include <wx/intl.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

#include "canvas/MotionView.h"
#include "canvas/ViewFrame.h"
#include "canvas/ViewSettings.h"
#include "platform/Text8.h"
#include "platform/gui/SliderRedraw.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The trial of a main shape that is a trial object, or null.
TDataFile* TrialData(object3D* shape) {
  if (!shape || shape->GetTypeName() != "c3d") return nullptr;
  auto* trial = dynamic_cast<shapeC3D*>(shape);
  return trial ? trial->data : nullptr;
}

// A new range for the frame's slider, drawn again once the event that changed it is done.
void SetSliderRange(wxSlider* slider, int first, int last) {
  slider->SetRange(first, last);
  RedrawSliderAfterEvent(slider);
}

void AppendFrames(const TLabelList* list, wxArrayInt& frames) {
  if (!list) return;
  for (int i = 0; i < list->count; ++i)
    if (const TLabelItem* item = list->GetItem(i)) frames.push_back(item->id);
}

const TLabelItem* FirstAtFrame(const TLabelList* list, int frame) {
  if (!list) return nullptr;
  for (int i = 0; i < list->count; ++i) {
    const TLabelItem* item = list->GetItem(i);
    if (item && item->id == frame) return item;
  }
  return nullptr;
}

}  // namespace

int myGLCanvas::GetFirstFrame() {
  return mainShape ? mainShape->GetFirstFrame() : 0;
}

int myGLCanvas::GetLastFrame() {
  return mainShape ? mainShape->GetLastFrame() : 0;
}

int myGLCanvas::GetFrameCount() {
  return mainShape ? mainShape->GetFrameCount() : 0;
}

double myGLCanvas::GetFramePeriod() {
  return mainShape ? mainShape->GetFramePeriod() : 0;
}

double myGLCanvas::GetStartTime() {
  return GetFirstFrame() * GetFramePeriod();
}

double myGLCanvas::GetEndTime() {
  return GetLastFrame() * GetFramePeriod();
}

int myGLCanvas::GetCurrentFrame() {
  if (!mainShape || mainShape->GetFrameCount() == 0) return 0;
  return static_cast<int>(std::floor(currentTime / mainShape->GetFramePeriod() + 0.5));
}

void myGLCanvas::SetFirstFrame(int frameIndex) {
  if (!mainShape) return;
  mainShape->SetFirstFrame(frameIndex);
  RangeChanged(true);
}

void myGLCanvas::SetLastFrame(int frameIndex) {
  if (!mainShape) return;
  mainShape->SetLastFrame(frameIndex);
  RangeChanged(false);
}

void myGLCanvas::RangeChanged(bool toFirst) {
  if (timeSlider) SetSliderRange(timeSlider, GetFirstFrame(), GetLastFrame());
  if (toFirst)
    GoToFirstFrame();
  else
    GoToLastFrame();
  Notify(kCommandRangeChanged);
  firstTime = mainShape->GetFirstFrame() * mainShape->GetFramePeriod();
  lastTime = mainShape->GetLastFrame() * mainShape->GetFramePeriod();
  if (frame) frame->Update();
}

void myGLCanvas::SetTime(double time, bool) {
  if (!mainShape) return;
  double snapped = time;
  mainShape->SetTime(snapped);
  currentTime = time;
  const double span = lastTime - firstTime;
  for (object3D* shape : shapes) {
    double t = currentTime;
    const double first = shape->GetFirstFrame() * shape->GetFramePeriod();
    if (percentMode) {
      const double last = shape->GetLastFrame() * shape->GetFramePeriod();
      // A main range of no length has no fraction: each shape then stays at its first time.
      t = span != 0 ? (currentTime - firstTime) / span * (last - first) + first : first;
    }
    shape->SetTime(t);
  }
  Refresh(false);
  UpdateTimeDisplay(true);
}

void myGLCanvas::SetFrame(int frameIndex, bool stop) {
  if (!mainShape || mainShape->GetFrameCount() == 0) return;
  if (frameIndex < mainShape->GetFirstFrame() || frameIndex > mainShape->GetLastFrame()) return;
  SetTime(frameIndex * mainShape->GetFramePeriod(), stop);
}

void myGLCanvas::Forward(double step) {
  if (!mainShape || mainShape->GetFrameCount() == 0) return;
  const double d = step > 0 ? step * playSpeed : mainShape->GetFramePeriod();
  double t = currentTime + d;
  if (t > lastTime) t = firstTime;
  if (t < firstTime) t = lastTime;
  SetTime(t, true);
}

void myGLCanvas::Backward(double step) {
  if (!mainShape || mainShape->GetFrameCount() == 0) return;
  const double d = step > 0 ? step * playSpeed : mainShape->GetFramePeriod();
  double t = currentTime - d;
  if (t < firstTime) t = lastTime;
  SetTime(t, true);
}

void myGLCanvas::GoToFirstFrame() {
  playing = false;
  if (mainShape) SetFrame(mainShape->GetFirstFrame(), true);
}

void myGLCanvas::GoToLastFrame() {
  playing = false;
  if (mainShape) SetFrame(mainShape->GetLastFrame(), true);
}

void myGLCanvas::GetEventFrames(wxArrayInt& frames) {
  frames.clear();
  TDataFile* data = TrialData(mainShape);
  if (!data) return;
  if (data->GetEventCount() != 0) AppendFrames(data->events, frames);
  AppendFrames(data->extEvents, frames);
  std::sort(frames.begin(), frames.end());
}

void myGLCanvas::GoToNextEvent() {
  wxArrayInt frames;
  GetEventFrames(frames);
  if (frames.empty()) return;
  const int current = mainShape->GetCurrentFrame(), last = mainShape->GetLastFrame();
  for (int f : frames) {
    if (current < f && f <= last) {
      SetFrame(f, true);
      return;
    }
  }
}

void myGLCanvas::GoToPreviousEvent() {
  wxArrayInt frames;
  GetEventFrames(frames);
  if (frames.empty()) return;
  const int current = mainShape->GetCurrentFrame(), first = mainShape->GetFirstFrame();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    if (first <= *it && *it < current) {
      SetFrame(*it, true);
      return;
    }
  }
}

void myGLCanvas::TogglePlay() {
  if (!mainShape || mainShape->GetFrameCount() == 0 || !frame) return;
  SendMenuCommand(playing ? kCommandStop : kCommandPlay);
  frame->Update();
}

void myGLCanvas::SetPlaySpeed(double speed) {
  if (speed > 0) playSpeed = speed;
}

wxString myGLCanvas::FormatTime() {
  if (!mainShape) return wxString();
  const int c = mainShape->GetCurrentFrame();
  const double p = mainShape->GetFramePeriod();
  wxString text;
  if (GetTimecodeDisplay() && p > 0) {
    const double rate = 1 / p;
    int s = static_cast<int>(currentTime);
    const double ms = std::floor((currentTime - s) * 1000 + 0.5);
    const int f = static_cast<int>(std::floor(ms / (p * 1000) + 0.5));
    int frames = f;
    if (f >= static_cast<int>(rate)) {
      // The frame wraps into the next second, which may complete a minute or an hour in turn.
      frames = 0;
      ++s;
    }
    const int hours = s / 3600;
    s -= hours * 3600;
    const int minutes = s / 60;
    s -= minutes * 60;
    if (c >= 0)
      text = wxString::Format("%02d:%02d:%02d:%02d [%d]", hours, minutes, s, frames, c + 1);
    else
      text = wxString::Format("%d:%d:%d:%d", hours, minutes, s, frames);
  } else {
    // Without a rate (a damaged header) the frames have no time: the time is unknown, not 0.
    const wxString time = p > 0 ? wxString::Format("%.3f", currentTime) : wxString("?");
    text = c >= 0 ? wxString::Format("%s (s)  [%d]", time, c + 1) : time + " (s)";
  }
  if (TDataFile* data = TrialData(mainShape)) {
    const TLabelItem* item = FirstAtFrame(data->extEvents, c);
    if (!item) item = FirstAtFrame(data->events, c);
    if (item) text += " " + platform::ToWx(item->GetName());
  }
  return text;
}

// The slider is shared by every view: it is compared with what it holds, not with what this view
// last gave it, which another view may have changed since. A value set from inside a key or
// mouse event of the view is drawn where the thumb was until the slider is drawn again.
void myGLCanvas::MoveTimeSlider() {
  if (!mainShape || !timeSlider || !sliderSync) return;
  const int k =
      mainShape->GetFrameCount() != 0 ? mainShape->GetCurrentFrame() : timeSlider->GetMin();
  if (timeSlider->GetValue() == k) return;
  timeSlider->SetValue(k);
  RedrawSliderAfterEvent(timeSlider);
}

void myGLCanvas::UpdateTimeDisplay(bool notify) {
  MoveTimeSlider();
  if (frame) {
    Notify(kCommandTimeLine);
    Notify(kCommandPlotCursors);
    if (notify) Notify(kCommandSyncMovies);
  }
  if (timeText && mainShape) timeText->SetValue(FormatTime());
  if (statusBar && isCurrent && GetTimecodeDisplay())
    statusBar->SetStatusText(wxString::Format("%.3f (s)", currentTime), 3);
}

void myGLCanvas::SetTimeSlider(wxSlider* slider) {
  timeSlider = slider;
  if (slider && mainShape && mainShape->GetFrameCount() != 0)
    SetSliderRange(slider, mainShape->GetFirstFrame(), mainShape->GetLastFrame());
  // The slider handed over shows this view's frame at once, not at its next frame change.
  MoveTimeSlider();
}
