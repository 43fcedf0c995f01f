// The video pages of the views book: opening a video in a page bound to the current canvas,
// applying the display settings, cut offsets and delays to every page, and bringing the pages of
// a canvas to its time.
#include <wx/aui/auibook.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mediactrl.h>

#include "C3DFile/DataFile.h"
#include "app/pictures/CommandPictures.h"
#include "app/frame/MyFrame.h"
#include "app/frame/PageCast.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The display-settings side of a page: its controls shown or not.
void ShowControls(VideoPage* page, bool show) {
  if (auto* media = dynamic_cast<wxMediaPlayerPage*>(page))
    media->ShowPlayerControls(show);
  else if (auto* movie = dynamic_cast<CMovieView*>(page))
    movie->EnableControls(show);
}

}  // namespace

void MyFrame::OpenVideoFiles(const wxString& path) {
  if (!wxFileExists(path)) {
    wxLogError("%s", _("Unable to find video file : ") + path);
    return;
  }
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetMotion(canvas);
  if (m_viewsBook && motion) {
    // The delay of the link whose video this is; a video that is no link starts with none.
    const int link = motion->GetMovieLink(path);
    VideoPageRequest request;
    request.parent = m_viewsBook;
    request.frame = this;
    request.canvas = canvas;
    request.fileName = path;
    request.delay = link >= 0 ? motion->GetMovieOffset(link) : 0.0;
    request.number = NextVideoPageNumber();
    request.internal = m_use_internal_player;
    request.backend = m_media_backend;
    VideoPage* page = MakeVideoPage(request);
    auto* media = dynamic_cast<wxMediaPlayerPage*>(page);
    if (!page->IsOpened() && media && media->IsFileReadable() && !m_media_backend.empty()) {
      // The chosen back end cannot play it: once more with the toolkit's choice, which stays. A
      // file that is no video keeps the choice.
      page->Destroy();
      m_media_backend.clear();
      request.backend.clear();
      page = MakeVideoPage(request);
    }
    if (page->IsOpened()) {
      if (auto* movie = dynamic_cast<CMovieView*>(page)) movie->EnableControls(m_media_show_ctrl);
      ++NextVideoPageNumber();
      m_viewsBook->AddPage(page, wxFileName(path).GetFullName(), false,
                           PictureBitmap(Picture::Play));
      m_viewsBook->SetSelection(m_viewsBook->GetPageCount() - 1);
    } else {
      // The reader's reason on a line of its own, when it gave one.
      const wxString reason = page->GetOpenError();
      page->Destroy();
      wxLogWarning("%s", _("Unable to load movie file : ") + path +
                             (reason.empty() ? wxString() : "\n" + reason));
    }
  }
  UpdateMoviePages();
  SyncMovies();
  Update();
}

void MyFrame::UpdateMoviePages() {
  for (VideoPage* page : PagesOf<VideoPage>(m_viewsBook)) {
    ShowControls(page, m_media_show_ctrl);
    myGLCanvas* canvas = page->GetCanvas();
    // Frames cut away before the kept range are skipped in the video too. A trial without
    // point rate gives no offset: the page keeps the one it has.
    if (shapeC3D* motion = GetMotion(canvas); motion && motion->data) {
      const double rate = motion->data->GetPointRate();
      if (rate > 0) page->SetStartOffset(motion->GetCutOffset() / rate);
    }
    if (canvas) SyncMoviePages(canvas, canvas->GetCurrentTime());
  }
}

void MyFrame::SetMovieDelay(const wxString& movieFile, float delay) {
  for (VideoPage* page : PagesOf<VideoPage>(m_viewsBook)) {
    if (page->GetFileName().CmpNoCase(movieFile) != 0) continue;
    page->SetDelay(delay);
    if (myGLCanvas* canvas = page->GetCanvas()) SyncMoviePages(canvas, canvas->GetCurrentTime());
  }
}

void MyFrame::SyncMoviePagesToCanvas(myGLCanvas* canvas) {
  if (canvas) SyncMoviePages(canvas, canvas->GetCurrentTime());
}

void MyFrame::OnMenuSyncMovies(wxCommandEvent&) {
  SyncMoviePagesToCanvas(GetCurrentCanvas());
}

// A player has its file: the current canvas's media pages show its time, even those that do not
// follow it, and come forward (the last one stays selected).
void MyFrame::OnMediaLoaded(wxMediaEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas || !m_viewsBook) return;
  for (VideoPage* page : PagesOf<VideoPage>(m_viewsBook)) {
    auto* media = dynamic_cast<wxMediaPlayerPage*>(page);
    if (!media || media->GetCanvas() != canvas) continue;
    media->SetTime(VideoPosition(*media, canvas->GetCurrentTime(), m_media_use_delay));
    media->ShowPlayerControls(m_media_show_ctrl);
    m_viewsBook->SetSelection(m_viewsBook->GetPageIndex(media));
    media->RefreshMedia(true);
  }
}
