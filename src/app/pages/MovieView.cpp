// The movie view: one video of a trial decoded by its own reader, shown frame by frame.
#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/time.h>

#include <algorithm>
#include <cmath>

#include "app/StandIns.h"
#include "app/frame/MyFrame.h"
#include "app/pages/VideoPage.h"
#include "app/pictures/CommandPictures.h"
#include "canvas/ViewSettings.h"
#include "movie/VideoDecoder.h"

// Shows a video one picture at a time, with buttons, a slider and a timer to move through it.
// Play, the timer, the buttons and the slider all end in GoToFrame, which takes the picture from a
// cache or from the reader and hands it to ShowPicture. That sets the current frame and time and
// scales the picture into a bitmap, and the paint handler draws only this bitmap. The file is
// opened in the constructor, after the slider exists; without a reader the frame methods return
// early.
wxIMPLEMENT_ABSTRACT_CLASS(CMovieView, VideoPage);

namespace {

// Returned by reference so that the constructor can count up. The count is not lowered when a view
// goes, so timer identifiers are not reused: the first view gets kTimerBaseId, the second
// kTimerBaseId + 1.
int& MovieViewsMade() {
  static int made = 0;
  return made;
}

// The tip is only marked for translation here; the constructor looks up the translated text when
// it makes the button.
struct ButtonRow {
  int id;
  Picture picture;
  const char* tip;
};
// In identifier order.
const ButtonRow kButtons[] = {
    {CMovieView::kPlayId, Picture::Play, wxTRANSLATE("Play movie")},
    {CMovieView::kStopId, Picture::Stop, wxTRANSLATE("Stop movie")},
    {CMovieView::kSyncId, Picture::SetFirstFrame, wxTRANSLATE("Use this Frame to synch.")},
    {CMovieView::kForwardId, Picture::StepForward, wxTRANSLATE("Forward")},
    {CMovieView::kBackwardId, Picture::StepBack, wxTRANSLATE("Backward")},
    {CMovieView::kFirstFrameId, Picture::FirstFrame, wxTRANSLATE("First Frame")},
    {CMovieView::kLastFrameId, Picture::LastFrame, wxTRANSLATE("Last Frame")},
};

// Rounded to the nearest whole number, halves down.
int RoundHalfDown(double x) {
  // 2.5 gives ceil(2.0) = 2, while 2.6 gives ceil(2.1) = 3.
  return static_cast<int>(std::ceil(x - 0.5));
}

}  // namespace

// m_clock is a callable giving milliseconds, and playing reads the time only through it.
CMovieView::CMovieView(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas,
                       const wxString& fileName, double delay, int number)
    : VideoPage(parent, frame, canvas, fileName, delay, number),
      m_timerId(kTimerBaseId + MovieViewsMade()++),
      m_clock([] { return static_cast<long long>(wxGetLocalTimeMillis().GetValue()); }) {
  // With this style the system does not erase the background before painting, which
  // wxAutoBufferedPaintDC requires.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(m_background);
  for (const ButtonRow& row : kButtons) {
    wxImage icon = PictureBitmap(row.picture).ConvertToImage();
    if (icon.IsOk() && (icon.GetWidth() != 16 || icon.GetHeight() != 16))
      icon.Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
    // A picture that is missing still gets a button, with an empty bitmap: GetButton finds buttons
    // by their place, so no row may be left out.
    auto* button = new wxBitmapButton(this, row.id, icon.IsOk() ? wxBitmap(icon) : wxBitmap());
    button->SetToolTip(wxGetTranslation(row.tip));
    button->Hide();
    m_buttons.push_back(button);
  }
  // The range 0 to 100 is provisional; OpenVideoFile replaces it with the video's frame numbers.
  m_slider = new wxSlider(this, kSliderId, 0, 0, 100);
  m_slider->Hide();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Play(); }, kPlayId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Stop(); }, kStopId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSync(); }, kSyncId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnForward(); }, kForwardId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBackward(); }, kBackwardId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFirstFrame(); }, kFirstFrameId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLastFrame(); }, kLastFrameId);
  Bind(wxEVT_SCROLL_THUMBTRACK, &CMovieView::OnSliderScroll, this, kSliderId);
  Bind(wxEVT_SCROLL_THUMBRELEASE, &CMovieView::OnSliderScroll, this, kSliderId);
  Bind(wxEVT_TIMER, &CMovieView::OnTimer, this, m_timerId);
  Bind(wxEVT_PAINT, &CMovieView::OnPaint, this);
  Bind(wxEVT_SIZE, &CMovieView::OnSize, this);
  Bind(wxEVT_ERASE_BACKGROUND, &CMovieView::OnEraseBackground, this);
  // Must follow the making of the slider, because opening sets the slider's range and shows the
  // first picture.
  SetOpened(OpenVideoFile());
  m_timer.SetOwner(this, m_timerId);
  LayoutControls();
}

// Stops the timer while the view is still whole, so that no tick arrives during its destruction.
CMovieView::~CMovieView() {
  Stop();
}

// The reader becomes m_reader only once it has opened the file. After a failure m_reader stays
// null, and the error text is kept for the page.
bool CMovieView::OpenVideoFile() {
  if (GetFileName().empty()) return false;
  // The reader takes the full path: the working folder stays where it is.
  wxFileName name(GetFileName());
  name.MakeAbsolute();
  auto reader = std::make_unique<CVideoDecoder>();
  if (!reader->Open(std::string(name.GetFullPath().utf8_str()))) {
    wxLogError("%s", _("Unable to open movie file"));
    SetOpenError(wxString::FromUTF8(reader->GetStatusText()));
    return false;
  }
  m_reader = std::move(reader);
  SetFileName(name.GetFullPath());
  m_frameCount = static_cast<int>(m_reader->GetProperty(CVideoDecoder::kFrameCount));
  m_firstFrame = 0;
  // Frames count from 0 and the last one is included: 250 frames run from 0 to 249, and at 25
  // frames per second m_endTime is 249 / 25 = 9.96 s.
  m_lastFrame = m_frameCount - 1;
  m_width = static_cast<int>(m_reader->GetProperty(CVideoDecoder::kWidth));
  m_height = static_cast<int>(m_reader->GetProperty(CVideoDecoder::kHeight));
  m_fps = m_reader->GetProperty(CVideoDecoder::kFps);
  m_currentFrame = std::max(0.0, m_reader->GetProperty(CVideoDecoder::kPositionFrames));
  SetCurrentTime(m_reader->GetProperty(CVideoDecoder::kPositionMs) / 1000.0);
  m_timeBase = m_reader->GetProperty(CVideoDecoder::kTimeBase);
  m_startTime = m_fps > 0 ? m_firstFrame / m_fps : 0;
  m_endTime = m_fps > 0 ? m_lastFrame / m_fps : 0;
  // With a frame count of 0 the last frame is -1; the maximum then keeps the range at 0 to 0
  // instead of reversed.
  m_slider->SetRange(m_firstFrame, std::max(m_firstFrame, m_lastFrame));
  ShowFrame(true);
  return true;
}

// Tries the cheapest way first: the picture already shown is only rescaled, a cached one is shown
// without the reader, and anything else is decoded. Returns false when there is no reader or no
// picture came back.
bool CMovieView::GoToFrame(double frame) {
  if (frame == m_currentFrame && m_picture.IsOk()) {
    ScalePicture();
    return true;
  }
  if (!m_reader) return false;
  // Beyond the last frame the last picture stays: no need to ask the reader again.
  int n = static_cast<int>(frame);
  if (m_frameCount > 0 && n > m_lastFrame) n = m_lastFrame;
  // A cached picture leaves the reader's position alone. The test for the next picture below
  // therefore compares with the reader's position and not with m_currentFrame, which may differ
  // after a cached step.
  if (auto cached = m_cache.find(n); cached != m_cache.end()) {
    ShowPicture(n, cached->second);
    return true;
  }
  // The next picture is decoded in sequence; any other one is sought.
  if (n == m_reader->GetProperty(CVideoDecoder::kPositionFrames) + 1)
    m_reader->GrabFrame();
  else
    m_reader->SetProperty(CVideoDecoder::kPositionFrames, n);
  // The picture has been fetched by either branch; grabbing again here would move one frame too
  // far.
  return ShowFrame(false);
}

// Picks the nearest frame, with halves going down: at 25 frames per second 0.1 s is 2.5 and gives
// frame 2, while 0.11 s is 2.75 and gives frame 3. Times before the start are held at the first
// frame. ShowPicture then sets the current time to that of the frame, here 0.12 s for frame 3.
void CMovieView::SetTime(double seconds) {
  VideoPage::SetTime(seconds);
  if (!m_reader) return;
  const double x = seconds * m_fps;
  double n = std::floor(x);
  if (x > n + 0.5) n = std::ceil(x);
  GoToFrame(std::max<double>(m_firstFrame, n));
}

// With decode set, the next picture is grabbed first; otherwise the one the reader already holds
// is taken. On failure the picture on show stays.
bool CMovieView::ShowFrame(bool decode) {
  if (!m_reader) return false;
  if (decode) m_reader->GrabFrame();
  const unsigned char* data;
  int step, width, height, channels;
  m_reader->RetrievePicture(&data, &step, &width, &height, &channels);
  if (!data || width <= 0 || height <= 0) return false;
  // The new image is not cleared, since the loop overwrites all its bytes. Rows are copied singly
  // because the reader's row length, step, may differ from width * 3.
  wxImage picture(width, height, false);
  for (int y = 0; y < height; ++y)
    std::copy(data + static_cast<size_t>(y) * step, data + static_cast<size_t>(y) * step + width * 3,
              picture.GetData() + static_cast<size_t>(y) * width * 3);
  // The reader's own position is the cache key, not the frame that was asked for, so a picture is
  // filed under the number the reader reports for it.
  const int frame = static_cast<int>(m_reader->GetProperty(CVideoDecoder::kPositionFrames));
  Remember(frame, picture);
  ShowPicture(frame, picture);
  // Without a frame rate ShowPicture cannot work out the time from the frame number, so the
  // reader's position in milliseconds is used.
  if (m_fps <= 0) SetCurrentTime(m_reader->GetProperty(CVideoDecoder::kPositionMs) / 1000.0);
  return true;
}

void CMovieView::ShowPicture(int frame, const wxImage& picture) {
  m_picture = picture;
  m_currentFrame = frame;
  if (m_fps > 0) SetCurrentTime(frame / m_fps);
  ScalePicture();
}

// Keeps pictures up to kPictureCacheBytes and drops the one stored longest ago first; showing a
// cached picture does not renew its place. A picture larger than the whole limit is not kept. A
// frame already present is skipped, so m_cacheOrder holds each frame once and m_cacheBytes stays
// the true sum.
void CMovieView::Remember(int frame, const wxImage& picture) {
  const size_t bytes = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight() * 3;
  if (bytes > kPictureCacheBytes || m_cache.count(frame)) return;
  while (m_cacheBytes + bytes > kPictureCacheBytes && !m_cacheOrder.empty()) {
    const wxImage& oldest = m_cache[m_cacheOrder.front()];
    // The size is taken off before the erase, since the reference points into the map entry.
    m_cacheBytes -= static_cast<size_t>(oldest.GetWidth()) * oldest.GetHeight() * 3;
    m_cache.erase(m_cacheOrder.front());
    m_cacheOrder.pop_front();
  }
  m_cache.emplace(frame, picture);
  m_cacheOrder.push_back(frame);
  m_cacheBytes += bytes;
}

// Takes the smaller of the two ratios so that the whole picture fits: 640 x 480 in a page of 800 x
// 480 has ratios 1 and 1.25 and stays 640 wide. It starts from the full picture each time, so
// repeated resizing does not add up losses.
void CMovieView::ScalePicture() {
  if (!m_picture.IsOk()) return;
  m_drawing = true;
  const wxSize client = GetClientSize();
  const double s = std::min(static_cast<double>(client.y) / m_picture.GetHeight(),
                            static_cast<double>(client.x) / m_picture.GetWidth());
  const int w = RoundHalfDown(m_picture.GetWidth() * s);
  const int h = RoundHalfDown(m_picture.GetHeight() * s);
  // Scaling needs positive sizes; a page with no area yet gets the unscaled picture.
  m_bitmap = w > 0 && h > 0 ? wxBitmap(m_picture.Scale(w, h, wxIMAGE_QUALITY_NORMAL))
                            : wxBitmap(m_picture);
  m_drawing = false;
  Refresh(false);
}

void CMovieView::EnableControls(bool show) {
  Record(wxString::Format("EnableControls %d", show));
  m_controlsShown = show;
  for (wxBitmapButton* button : m_buttons) button->Show(show);
  m_slider->Show(show);
  // OnSize does not place hidden controls, so their positions may be out of date until now.
  if (show) LayoutControls();
  Refresh(true);
}

// Works only while kButtons is in identifier order without gaps from kPlayId.
wxBitmapButton* CMovieView::GetButton(int id) const {
  const int i = id - kPlayId;
  return i >= 0 && i < static_cast<int>(m_buttons.size()) ? m_buttons[i] : nullptr;
}

void CMovieView::LayoutControls() {
  const wxSize client = GetClientSize();
  const int W = client.x, H = client.y;
  const int h = m_slider->GetSize().y;
  const int b = m_buttons[0]->GetSize().x;
  // A page narrower than the slider's margins keeps a sliver of it.
  m_slider->SetSize(W / 4 + 15, H - 65, std::max(W / 2 - 30, 1), h);
  const int y = H - 65 + static_cast<int>(1.2 * h);
  const int x0 = W / 2 - (7 * b + 18) / 2;
  // Buttons stand 3 pixels apart within a group and 6 between groups. With b = 24, Stop ends at x0
  // + 51 and the next group starts at x0 + 57.
  const int x1 = x0 + 2 * b + 9;
  GetButton(kPlayId)->Move(x0, y);
  GetButton(kStopId)->Move(x0 + b + 3, y);
  GetButton(kFirstFrameId)->Move(x1, y);
  GetButton(kLastFrameId)->Move(x1 + (b + 3), y);
  GetButton(kForwardId)->Move(x1 + 2 * (b + 3), y);
  GetButton(kBackwardId)->Move(x1 + 3 * (b + 3), y);
  GetButton(kSyncId)->Move(x0 + 6 * b + 24, y);
}

// Notes the video time and the clock at the start; OnTimer derives the position from these two.
// The rate sets only how often the picture is renewed, not the speed: 30 gives a tick every 33 ms.
void CMovieView::Play() {
  if (m_timer.IsRunning()) return;
  m_playTime = GetCurrentTime();
  m_timer.SetOwner(this, m_timerId);
  m_playClock = m_clock();
  double rate = GetFrame() ? GetTimecodeRate(-1) : m_fps;
  if (rate <= 0) rate = 25;
  m_timer.Start(static_cast<int>(1000 / rate), wxTIMER_CONTINUOUS);
  GetButton(kPlayId)->Enable(false);
  GetButton(kStopId)->Enable(true);
}

void CMovieView::Stop() {
  if (m_timer.IsRunning()) m_timer.Stop();
  GetButton(kPlayId)->Enable(true);
  GetButton(kStopId)->Enable(false);
}

// The position comes from elapsed time and not from counting ticks, so late ticks skip frames
// instead of slowing the video. Started at 2 s, a tick 500 ms later shows 2.5 s.
void CMovieView::OnTimer(wxTimerEvent& event) {
  if (event.GetId() != m_timerId) return;
  const long long now = m_clock();
  double t = (now - m_playClock) / 1000.0 + m_playTime;
  if (t > m_endTime) {
    // Past the end: again from the start.
    t = m_startTime;
    // Both starting values move together; otherwise the next tick would again lie past the end.
    m_playClock = now;
    m_playTime = t;
  }
  SetTime(t);
}

// Stops playing first, or the next tick would take the picture away again. Past the last frame it
// goes on at the first.
void CMovieView::OnForward() {
  Stop();
  const double next = m_currentFrame + 1;
  GoToFrame(next > m_lastFrame ? m_firstFrame : next);
}

void CMovieView::OnBackward() {
  Stop();
  const double previous = m_currentFrame - 1;
  GoToFrame(previous < m_firstFrame ? m_lastFrame : previous);
}

void CMovieView::OnFirstFrame() {
  Stop();
  GoToFrame(m_firstFrame);
}

void CMovieView::OnLastFrame() {
  Stop();
  GoToFrame(m_lastFrame);
}

// The frame computes the delay as the canvas time less the selected movie view's time, so playing
// stops first: 3.2 s and 1.2 s give a delay of 2 s.
void CMovieView::OnSync() {
  Stop();
  if (MyFrame* frame = GetFrame()) frame->ApplyMovieDelay();
}

void CMovieView::OnSliderScroll(wxScrollEvent& event) {
  if (event.GetId() != kSliderId) return;
  Stop();
  // The slider's range is in frames, so its value is the frame number.
  GoToFrame(m_slider->GetValue());
}

void CMovieView::OnPaint(wxPaintEvent&) {
  if (PendingProgramOptions().movieDoubleBuffer) {
    wxAutoBufferedPaintDC dc(this);
    // The buffer starts with undefined contents, so the background has to be filled before the
    // picture is drawn.
    Paint(dc, true);
  } else {
    wxPaintDC dc(this);
    Paint(dc, false);
  }
}

void CMovieView::Paint(wxDC& dc, bool background) {
  if (background) {
    dc.SetPen(wxPen(m_background));
    dc.SetBrush(wxBrush(m_background));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
  }
  DrawFrame(dc);
}

void CMovieView::DrawFrame(wxDC& dc) {
  if (m_drawing || !dc.IsOk()) return;
  if (m_bitmap.IsOk()) {
    const wxSize client = GetClientSize();
    dc.DrawBitmap(m_bitmap, (client.x - m_bitmap.GetWidth()) / 2,
                  (client.y - m_bitmap.GetHeight()) / 2, false);
  }
  // The slider is moved while painting, so it follows whichever way the frame was changed.
  if (m_controlsShown) m_slider->SetValue(static_cast<int>(m_currentFrame));
}

void CMovieView::OnSize(wxSizeEvent& event) {
  if (m_controlsShown) LayoutControls();
  ScalePicture();
  Refresh(true);
  event.Skip();
}

// Copies the bitmap as scaled for the page, not the picture at the video's own size.
void CMovieView::CopyImage() {
  Record("CopyImage");
  if (!m_bitmap.IsOk()) return;
  if (wxTheClipboard->Open()) {
    // The clipboard takes ownership of the data object, so it is not deleted here.
    if (!wxTheClipboard->SetData(new wxBitmapDataObject(m_bitmap)))
      wxLogError("%s", _("Failed to copy bitmap to clipboard"));
    wxTheClipboard->Close();
  } else {
    wxLogError("%s", _("Failed to copy bitmap to clipboard"));
  }
}
