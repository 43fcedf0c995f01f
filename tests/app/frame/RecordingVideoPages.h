// Video pages that record what the frame asks of them instead of playing, made by a factory the
// tests register in place of the video player's.
#pragma once

#include <wx/filename.h>

#include <vector>

#include "app/pages/VideoPage.h"

namespace apptest {

// A page opens unless its file is called "broken..." or its back end is "bad".
inline bool RecordingPageOpens(const VideoPageRequest& r) {
  return !wxFileName(r.fileName).GetName().StartsWith("broken") && r.backend != "bad";
}
struct RecordingMovieView : CMovieView {
  explicit RecordingMovieView(const VideoPageRequest& r)
      : CMovieView(r.parent, r.frame, r.canvas, r.fileName, r.delay, r.number) {
    SetOpened(RecordingPageOpens(r));
  }
};
// Plays when told to (SetPlaying), as if its player had started on its own.
struct RecordingMediaPage : wxMediaPlayerPage {
  explicit RecordingMediaPage(const VideoPageRequest& r)
      : wxMediaPlayerPage(r.parent, r.frame, r.canvas, r.backend, r.fileName, r.number, r.delay) {
    SetOpened(RecordingPageOpens(r));
  }
  bool IsFileReadable() const override {
    return !wxFileName(GetFileName()).GetName().StartsWith("broken");
  }
  bool IsPlaying() const override { return playing; }
  void SetPlaying(bool on) { playing = on; }
  void Pause() override {
    playing = false;
    wxMediaPlayerPage::Pause();
  }
  void SetTime(double seconds) override { VideoPage::SetTime(seconds); }
  bool playing = false;
};

// While it lives, pages are recording pages and each request is kept; the factory and the page
// number are put back afterwards.
class RecordingVideoPages {
 public:
  RecordingVideoPages() : savedMaker_(VideoPageMaker()), savedNumber_(NextVideoPageNumber()) {
    VideoPageMaker() = [this](const VideoPageRequest& r) -> VideoPage* {
      requests.push_back(r);
      if (r.internal) return new RecordingMovieView(r);
      return new RecordingMediaPage(r);
    };
  }
  ~RecordingVideoPages() {
    VideoPageMaker() = savedMaker_;
    NextVideoPageNumber() = savedNumber_;
  }
  RecordingVideoPages(const RecordingVideoPages&) = delete;
  RecordingVideoPages& operator=(const RecordingVideoPages&) = delete;

  std::vector<VideoPageRequest> requests;

 private:
  VideoPageFactory savedMaker_;
  int savedNumber_;
};

}  // namespace apptest
