// The motion view's animation written as a video: the main shape's range stepped at the
// timecode rate, each step rendered and handed to the video file writer.
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <cmath>

#include "canvas/AnimationProgress.h"
#include "canvas/MotionView.h"
#include "canvas/ViewFrame.h"
#include "canvas/ViewSettings.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoFileWriter.h"
#include "shape/Object3D.h"

bool myGLCanvas::SaveAnimation(const wxString& fileName, int codecIndex) {
  animationError = AnimationError::NothingToWrite;
  if (fileName.empty() || !mainShape || codecIndex < 0 || codecIndex >= kVideoCodecCount)
    return false;
  if (playing) TogglePlay();
  playing = false;  // the frame's timer must not move the view while it is written
  if (frame) frame->Update();

  const int first = mainShape->GetFirstFrame(), last = mainShape->GetLastFrame();
  if (first >= last) return false;
  const double period = mainShape->GetFramePeriod();
  const double rate = GetTimecodeRate(-1);
  const double t0 = first * period, t1 = last * period;
  // Times that land on the last one within rounding still count: 0.96 s at 25/s is picture 24.
  constexpr double kSlack = 1e-9;
  const int count = static_cast<int>(std::floor((t1 - t0) * rate + kSlack)) + 1;

  if (gauge) {
    gauge->SetRange(count);
    gauge->Show();
  }
  if (logText) logText->Clear();
  std::unique_ptr<AnimationProgress> progress =
      MakeAnimationProgress(wxFileName(fileName).GetFullPath(), fileName, count, frame);

  wxImage picture;
  RenderToImage(&picture, true);
  const VideoCodecInfo codec = kVideoCodecTable[codecIndex];
  CVideoFileWriter writer;
  if (!picture.IsOk() ||
      !writer.Open(fileName, codec.fourcc, rate, picture.GetSize(), true, 0, 0, 0)) {
    animationError = AnimationError::WriterNotOpened;
    return false;
  }
  const wxSize size = picture.GetSize();

  animationError = AnimationError::None;
  for (int k = 0; k < count; ++k) {
    SetTime(t0 + k / rate, true);
    Refresh(false);
    if (frame) frame->Update();
    RenderToImage(&picture, true);
    if (picture.IsOk() && picture.GetSize() != size)
      picture.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    if (!writer.Write(picture)) {
      animationError = AnimationError::PictureRefused;
      writer.Release();
      wxLogError("%s", _("Error writing video file : ") + fileName);
      return false;
    }
    const wxString message = wxString::Format(_("Saving image %d"), k + 1);
    const bool goOn = progress->Update(k, message);
    if (gauge) gauge->SetValue(k);
    if (!goOn) break;
  }
  return true;
}
