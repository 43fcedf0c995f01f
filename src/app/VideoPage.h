// The pages of the views book that play a video of a motion view's trial: the movie view (our
// own decoder) and the media page (the toolkit's media player). Both are bound to one motion
// view, whose time they follow; the view outlives them (the frame closes a view's video pages
// first). For now a page records what the frame asks of it; the video pages fill it in.
//
// Position of a page at view time t: t, or, when the frame uses the delays, t - delay + start
// offset (never below 0). The delay comes from the trial's movie link, the start offset from the
// frames cut away before the trial's kept range.
#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

class myGLCanvas;

class VideoPage : public wxPanel {
 public:
  VideoPage(wxWindow* parent, myGLCanvas* canvas, const wxString& fileName);

  myGLCanvas* GetCanvas() const { return m_canvas; }
  wxString GetFileName() const { return m_fileName; }
  // Whether the page follows its view's time (not the window's enabled state).
  bool GetFollowEnabled() const { return m_followEnabled; }
  void SetFollowEnabled(bool on) { m_followEnabled = on; }
  double GetDelay() const { return m_delay; }
  void SetDelay(double seconds) { m_delay = seconds; }
  double GetStartOffset() const { return m_startOffset; }
  void SetStartOffset(double seconds) { m_startOffset = seconds; }
  // Shows the video at seconds from its start; recorded as "SetTime <seconds>".
  virtual void SetTime(double seconds);
  // What the frame asked of the page, oldest first.
  const wxArrayString& GetCalls() const { return m_calls; }

 protected:
  void Record(const wxString& call) { m_calls.Add(call); }

 private:
  myGLCanvas* m_canvas;  // not owned
  wxString m_fileName;
  bool m_followEnabled = true;
  double m_delay = 0;
  double m_startOffset = 0;
  wxArrayString m_calls;
  wxDECLARE_ABSTRACT_CLASS(VideoPage);
};

// A video decoded by the program, drawn frame by frame at its view's time.
class CMovieView : public VideoPage {
 public:
  using VideoPage::VideoPage;

 private:
  wxDECLARE_ABSTRACT_CLASS(CMovieView);
};

// A video played by the toolkit's media player, which can play on its own.
class wxMediaPlayerPage : public VideoPage {
 public:
  using VideoPage::VideoPage;
  bool IsPlaying() const { return m_playing; }
  void SetPlaying(bool on) { m_playing = on; }
  // Stops the player where it is; recorded as "Pause".
  void Pause();

 private:
  bool m_playing = false;
  wxDECLARE_ABSTRACT_CLASS(wxMediaPlayerPage);
};
