/*
 * Gives the video pages their run-time class information, which IsKindOf needs to tell them apart,
 * and logs time changes and pauses as text.
 */
#include "app/VideoPage.h"

wxIMPLEMENT_ABSTRACT_CLASS(VideoPage, wxPanel);
wxIMPLEMENT_ABSTRACT_CLASS(CMovieView, VideoPage);
wxIMPLEMENT_ABSTRACT_CLASS(wxMediaPlayerPage, VideoPage);

VideoPage::VideoPage(wxWindow* parent, myGLCanvas* canvas, const wxString& fileName)
    : wxPanel(parent, wxID_ANY), m_canvas(canvas), m_fileName(fileName) {}

void VideoPage::SetTime(double seconds) {
  Record(wxString::Format("SetTime %g", seconds));
}

void wxMediaPlayerPage::Pause() {
  m_playing = false;
  Record("Pause");
}
