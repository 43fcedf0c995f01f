/*
 * Keeps the state common to the video pages and provides the single path by which they are made.
 * MakeVideoPage asks the registered maker first and otherwise builds the kind of page the request
 * names.
 */
#include "app/pages/VideoPage.h"

wxIMPLEMENT_ABSTRACT_CLASS(VideoPage, wxPanel);

VideoPage::VideoPage(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas, const wxString& fileName,
                     double delay, int number)
    : wxPanel(parent, wxID_ANY),
      m_frame(frame),
      m_canvas(canvas),
      m_fileName(fileName),
      m_number(number),
      m_delay(delay) {}

void VideoPage::Record(const wxString& call) {
  // A page that follows a playing view is asked for a time on every tick: keep the recent calls.
  if (m_calls.size() >= kRecordedCalls) m_calls.RemoveAt(0);
  m_calls.Add(call);
}

void VideoPage::SetTime(double seconds) {
  m_time = seconds;
  Record(wxString::Format("SetTime %g", seconds));
}

double VideoPosition(const VideoPage& page, double time, bool useDelay) {
  const double p = useDelay ? time - page.GetDelay() + page.GetStartOffset() : time;
  return p < 0 ? 0 : p;
}

VideoPageFactory& VideoPageMaker() {
  static VideoPageFactory maker;
  return maker;
}

VideoPage* MakeVideoPage(const VideoPageRequest& r) {
  // A maker may return null to decline a request, which then falls through to the built-in pages.
  if (const VideoPageFactory& maker = VideoPageMaker())
    if (VideoPage* page = maker(r)) return page;
  if (r.internal) return new CMovieView(r.parent, r.frame, r.canvas, r.fileName, r.delay, r.number);
  return new wxMediaPlayerPage(r.parent, r.frame, r.canvas, r.backend, r.fileName, r.number,
                               r.delay);
}

int& NextVideoPageNumber() {
  static int number = kFirstVideoPageNumber;
  return number;
}
