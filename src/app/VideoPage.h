// The pages of the views book that play a video of a motion view's trial: the movie view (our
// own decoder) and the media page (the toolkit's media player). Both are bound to one motion
// view, whose time they follow; the view outlives them (the frame closes a view's video pages
// first). For now a page records what the frame asks of it; the video pages fill it in.
#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

class myGLCanvas;

class VideoPage : public wxPanel {
 public:
  VideoPage(wxWindow* parent, myGLCanvas* canvas, const wxString& fileName);

  myGLCanvas* GetCanvas() const { return m_canvas; }
  wxString GetFileName() const { return m_fileName; }
  // What the frame asked of the page, oldest first.
  const wxArrayString& GetCalls() const { return m_calls; }

 protected:
  void Record(const wxString& call) { m_calls.Add(call); }

 private:
  myGLCanvas* m_canvas;  // not owned
  wxString m_fileName;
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

// A video played by the toolkit's media player.
class wxMediaPlayerPage : public VideoPage {
 public:
  using VideoPage::VideoPage;

 private:
  wxDECLARE_ABSTRACT_CLASS(wxMediaPlayerPage);
};
