// The pages of the views book that play a video of a motion view's trial: the movie view (our
// own decoder) and the media page (the toolkit's media player). Both are bound to one motion
// view, whose time they follow; the view outlives them (the frame closes a view's video pages
// first). Pages are made by one factory (tests register their own). The pages record what the
// frame asks of them.
//
// Position of a page at view time t: t, or, when the frame uses the delays, t - delay + start
// offset (never below 0). The delay comes from the trial's movie link, the start offset from the
// frames cut away before the trial's kept range.
#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CVideoDecoder;
class MyFrame;
class myGLCanvas;
class wxBitmapButton;
class wxMediaCtrl;
class wxMediaEvent;
class wxDC;
class wxSlider;

class VideoPage : public wxPanel {
 public:
  // number: the page's number among the video pages (a media page's control takes it as id).
  VideoPage(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas, const wxString& fileName,
            double delay, int number);
  static constexpr size_t kRecordedCalls = 256;

  MyFrame* GetFrame() const { return m_frame; }
  myGLCanvas* GetCanvas() const { return m_canvas; }
  // The movie file, full path.
  wxString GetFileName() const { return m_fileName; }
  int GetNumber() const { return m_number; }
  // Whether the video could be opened; a page that could not is never shown.
  bool IsOpened() const { return m_opened; }
  // Why the video could not be opened (the reader's words); empty for a page that opened.
  wxString GetOpenError() const { return m_openError; }
  // Whether the page follows its view's time (not the window's enabled state).
  bool GetFollowEnabled() const { return m_followEnabled; }
  void SetFollowEnabled(bool on) { m_followEnabled = on; }
  double GetDelay() const { return m_delay; }
  void SetDelay(double seconds) { m_delay = seconds; }
  double GetStartOffset() const { return m_startOffset; }
  void SetStartOffset(double seconds) { m_startOffset = seconds; }
  // The time shown, in seconds from the video's start.
  double GetCurrentTime() const { return m_time; }
  // Shows the video at seconds from its start; recorded as "SetTime <seconds>".
  virtual void SetTime(double seconds);
  // What the frame asked of the page, oldest first (the last kRecordedCalls).
  const wxArrayString& GetCalls() const { return m_calls; }

 protected:
  void Record(const wxString& call);
  void SetOpened(bool opened) { m_opened = opened; }
  void SetOpenError(const wxString& reason) { m_openError = reason; }
  void SetCurrentTime(double seconds) { m_time = seconds; }
  void SetFileName(const wxString& fileName) { m_fileName = fileName; }

 private:
  MyFrame* m_frame;      // not owned
  myGLCanvas* m_canvas;  // not owned
  wxString m_fileName;
  int m_number;
  bool m_opened = false;
  wxString m_openError;
  bool m_followEnabled = true;
  double m_delay;
  double m_startOffset = 0;
  double m_time = 0;
  wxArrayString m_calls;
  wxDECLARE_ABSTRACT_CLASS(VideoPage);
};

// A video decoded by the program, drawn frame by frame at its view's time: scaled to the page
// with its aspect kept, centred on a dark grey ground. It plays on its own on a timer too, steps,
// follows its slider, and declares the shown frame to be in step with the view ("sync"). Pictures
// once shown are kept (up to kPictureCacheBytes), so going back to one decodes nothing.
class CMovieView : public VideoPage {
 public:
  // The controls' identifiers; the timer's is kTimerBaseId + the views made before.
  enum {
    kPlayId = 11111,
    kStopId,
    kSyncId,
    kForwardId,
    kBackwardId,
    kFirstFrameId,
    kLastFrameId,
    kSliderId,
    kTimerBaseId
  };
  static constexpr size_t kPictureCacheBytes = size_t(256) << 20;

  // Opens the file (see IsOpened); a file that cannot be opened logs "Unable to open movie
  // file".
  CMovieView(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas, const wxString& fileName,
             double delay, int number);
  ~CMovieView() override;

  // Shows the frame (as a whole number); false without a video.
  virtual bool GoToFrame(double frame);
  // Shows the frame of the movie time: the nearest one (halves down), never before the first.
  void SetTime(double seconds) override;
  // Shows the reader's current picture, decoding the next one first when asked.
  bool ShowFrame(bool decode);
  // Shows or hides the buttons and the slider; recorded as "EnableControls 1|0".
  virtual void EnableControls(bool show);
  bool ControlsShown() const { return m_controlsShown; }
  void LayoutControls();
  void Play();
  void Stop();
  bool IsPlaying() const { return m_timer.IsRunning(); }
  // The frame shown, to the clipboard; recorded as "CopyImage".
  virtual void CopyImage();

  double GetCurrentFrame() const { return m_currentFrame; }
  int GetFrameCount() const { return m_frameCount; }
  double GetFps() const { return m_fps; }
  double GetStartTime() const { return m_startTime; }
  double GetEndTime() const { return m_endTime; }
  // The picture drawn, scaled to the page.
  const wxBitmap& GetBitmap() const { return m_bitmap; }
  wxSlider* GetSlider() const { return m_slider; }
  wxBitmapButton* GetButton(int id) const;
  int GetTimerId() const { return m_timerId; }
  // The wall clock in ms that playing reads (tests put their own).
  void SetClock(std::function<long long()> clock) { m_clock = std::move(clock); }

  // What the paint handler draws: the ground (when double-buffered), the picture centred, and the
  // slider moved to the frame when the controls are shown.
  void Paint(wxDC& dc, bool background);

  // The button and slider actions (each stops playing first).
  void OnForward();
  void OnBackward();
  void OnFirstFrame();
  void OnLastFrame();
  void OnSync();
  void OnTimer(wxTimerEvent& event);

 private:
  bool OpenVideoFile();
  // The current picture scaled into the bitmap.
  void ScalePicture();
  void ShowPicture(int frame, const wxImage& picture);
  void Remember(int frame, const wxImage& picture);
  void OnSliderScroll(wxScrollEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void DrawFrame(wxDC& dc);

  std::unique_ptr<CVideoDecoder> m_reader;
  int m_frameCount = 0;
  int m_firstFrame = 0;
  int m_lastFrame = 0;
  int m_width = 0;
  int m_height = 0;
  double m_fps = 0;
  double m_timeBase = 0;
  double m_startTime = 0;
  double m_endTime = 0;
  double m_currentFrame = 0;
  wxImage m_picture;  // the current picture, unscaled
  wxBitmap m_bitmap;
  bool m_drawing = false;
  wxColour m_background{64, 64, 64};
  std::vector<wxBitmapButton*> m_buttons;  // in identifier order from kPlayId
  wxSlider* m_slider = nullptr;
  bool m_controlsShown = false;
  wxTimer m_timer;
  int m_timerId;
  long long m_playClock = 0;
  double m_playTime = 0;
  std::function<long long()> m_clock;
  std::map<int, wxImage> m_cache;
  std::deque<int> m_cacheOrder;  // oldest first
  size_t m_cacheBytes = 0;
  wxDECLARE_ABSTRACT_CLASS(CMovieView);
};

// A video played by the toolkit's media player (wxMediaCtrl, named "mediaCtrl", with the page's
// number as id), which can play on its own. backend names the player's back end (empty: the
// toolkit's choice); the page is opened when the control was created with it and loaded the file.
// A file the program's own reader cannot read as a video gets no player.
// The player seeks asynchronously: its position settles while events are processed. A page that
// loops plays its video again from the start when it finishes.
class wxMediaPlayerPage : public VideoPage {
 public:
  wxMediaPlayerPage(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas, const wxString& backend,
                    const wxString& fileName, int number, double delay);
  wxString GetBackend() const { return m_backend; }
  // Whether the program's own reader read the file as a video (else no player was made).
  virtual bool IsFileReadable() const { return m_fileReadable; }
  // The player; null when it could not be created at all.
  wxMediaCtrl* GetMediaCtrl() const { return m_mediaCtrl; }
  bool GetLoop() const { return m_loop; }
  void SetLoop(bool on) { m_loop = on; }
  virtual bool IsPlaying() const;
  // Stops the player where it is; recorded as "Pause".
  virtual void Pause();
  // The player's step and volume controls, or none; recorded as "ShowPlayerControls 1|0".
  virtual void ShowPlayerControls(bool show);
  // Repaints the player; recorded as "RefreshMedia".
  virtual void RefreshMedia(bool erase);
  // Seeks the player from the start to the nearest millisecond (recorded as SetTime).
  void SetTime(double seconds) override;
  // As SetTime; true when the player answered with a position other than 0.
  bool SeekTo(double seconds);
  // Volume 0 .. 1 of the player (0 without one).
  virtual void SetVolume(double volume);
  virtual double GetVolume() const;

 private:
  // The player of an opened page, else null.
  wxMediaCtrl* Player() const;
  void OnMediaFinished(wxMediaEvent& event);
  void OnSize(wxSizeEvent& event);

  wxString m_backend;
  wxMediaCtrl* m_mediaCtrl = nullptr;  // a child window
  bool m_loop = true;
  bool m_fileReadable = false;
  wxDECLARE_ABSTRACT_CLASS(wxMediaPlayerPage);
};

// Where a page stands at view time: its delay and start offset taken into account when the frame
// uses them, never before its start.
double VideoPosition(const VideoPage& page, double time, bool useDelay);

// ---- The one factory of video pages ----
struct VideoPageRequest {
  wxWindow* parent = nullptr;
  MyFrame* frame = nullptr;
  myGLCanvas* canvas = nullptr;
  wxString fileName;
  double delay = 0;
  int number = 0;
  bool internal = true;  // a movie view; else a media page on backend
  wxString backend;
};
using VideoPageFactory = std::function<VideoPage*(const VideoPageRequest&)>;
// The registered factory; empty: pages that never open.
VideoPageFactory& VideoPageMaker();
// A new page as the request asks, never null; the caller owns it and checks IsOpened.
VideoPage* MakeVideoPage(const VideoPageRequest& request);

// Page numbers: the number the next opened page takes; it grows by one for each opened page.
constexpr int kFirstVideoPageNumber = 20000;
int& NextVideoPageNumber();
