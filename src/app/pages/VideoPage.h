// The pages of the views book that play a video of a motion view's trial: the movie view (our
// own decoder) and the media page (the toolkit's media player). Both are bound to one motion
// view, whose time they follow; the view outlives them (the frame closes a view's video pages
// first). Pages are made by one factory, which the video player registers; until it does, the
// pages made never open. The pages here record what the frame asks of them.
//
// Position of a page at view time t: t, or, when the frame uses the delays, t - delay + start
// offset (never below 0). The delay comes from the trial's movie link, the start offset from the
// frames cut away before the trial's kept range.
#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

#include <functional>

class MyFrame;
class myGLCanvas;

class VideoPage : public wxPanel {
 public:
  // number: the page's number among the video pages (a media page's control takes it as id).
  VideoPage(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas, const wxString& fileName,
            double delay, int number);

  MyFrame* GetFrame() const { return m_frame; }
  myGLCanvas* GetCanvas() const { return m_canvas; }
  // The movie file, full path.
  wxString GetFileName() const { return m_fileName; }
  int GetNumber() const { return m_number; }
  // Whether the video could be opened; a page that could not is never shown.
  bool IsOpened() const { return m_opened; }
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
  // What the frame asked of the page, oldest first.
  const wxArrayString& GetCalls() const { return m_calls; }

 protected:
  void Record(const wxString& call) { m_calls.Add(call); }
  void SetOpened(bool opened) { m_opened = opened; }

 private:
  MyFrame* m_frame;      // not owned
  myGLCanvas* m_canvas;  // not owned
  wxString m_fileName;
  int m_number;
  bool m_opened = false;
  bool m_followEnabled = true;
  double m_delay;
  double m_startOffset = 0;
  double m_time = 0;
  wxArrayString m_calls;
  wxDECLARE_ABSTRACT_CLASS(VideoPage);
};

// A video decoded by the program, drawn frame by frame at its view's time.
class CMovieView : public VideoPage {
 public:
  CMovieView(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas, const wxString& fileName,
             double delay, int number);
  // Shows or hides the buttons and the slider; recorded as "EnableControls 1|0".
  virtual void EnableControls(bool show);
  // The frame shown, to the clipboard; recorded as "CopyImage".
  virtual void CopyImage();

 private:
  wxDECLARE_ABSTRACT_CLASS(CMovieView);
};

// A video played by the toolkit's media player, which can play on its own. backend names the
// player's back end (empty: the toolkit's choice).
class wxMediaPlayerPage : public VideoPage {
 public:
  wxMediaPlayerPage(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas, const wxString& backend,
                    const wxString& fileName, int number, double delay);
  wxString GetBackend() const { return m_backend; }
  virtual bool IsPlaying() const { return m_playing; }
  void SetPlaying(bool on) { m_playing = on; }
  // Stops the player where it is; recorded as "Pause".
  virtual void Pause();
  // The player's step and volume controls, or none; recorded as "ShowPlayerControls 1|0".
  virtual void ShowPlayerControls(bool show);
  // Repaints the player; recorded as "RefreshMedia".
  virtual void RefreshMedia(bool erase);

 private:
  wxString m_backend;
  bool m_playing = false;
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
