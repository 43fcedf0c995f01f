// The media page on the toolkit's real media player: which back ends open, lengths and seeks of
// videos the program's own writer made, looping, the volume row of the movie page, and a media
// page following its canvas. The player seeks asynchronously: positions are read after events
// were pumped until they settle (bounded).
#include <wx/mediactrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DataPanesSupport.h"
#include "app/pages/VideoPage.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoFileWriter.h"

namespace apptest {
namespace {

constexpr int kMjpegAvi = 2;
constexpr int kMpeg4Mov = 13;

// Pumps events until done() or ms milliseconds have passed.
bool PumpUntil(const std::function<bool()>& done, long ms = 5000) {
  wxStopWatch clock;
  while (!done() && clock.Time() < ms) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  return done();
}

// Two seconds of 25 pictures a second, 64 x 48, a block moving across.
std::string WriteTwoSeconds(const std::string& path, int row) {
  CVideoFileWriter writer;
  EXPECT_TRUE(writer.Open(path, kVideoCodecTable[row].fourcc, 25, wxSize(64, 48)));
  for (int n = 0; n < 50; ++n) {
    wxImage picture(64, 48);
    picture.SetRGB(wxRect(n, 16, 14, 16), 250, 250, 250);
    writer.AppendImage(picture);
  }
  return path;
}

class MediaPlayerPage : public DataPanes {
 protected:
  void SetUp() override {
    DataPanes::SetUp();
    std::filesystem::create_directories(scratch + "/data");
    avi = WriteTwoSeconds(scratch + "/data/walk.avi", kMjpegAvi);
    mov = WriteTwoSeconds(scratch + "/data/walk.mov", kMpeg4Mov);
  }
  wxMediaPlayerPage* NewPage(const std::string& file, const wxString& backend) {
    auto* page = new wxMediaPlayerPage(book, frame, nullptr, backend, wxString::FromUTF8(file),
                                       20000, 0);
    book->AddPage(page, "video");
    return page;
  }
  // The player's position once it stays put for a few pumps.
  static long Settled(wxMediaPlayerPage* page, long expected) {
    PumpUntil([&] { return page->GetMediaCtrl()->Tell() == expected; }, 3000);
    return static_cast<long>(page->GetMediaCtrl()->Tell());
  }

  std::string avi, mov;
};

TEST_F(MediaPlayerPage, BackEndsThatOpenAndTheControlTheyMake) {
  const struct {
    const char* backend;
    bool opens;
  } rows[] = {{"wxGStreamerMediaBackend", true}, {"", true}, {"wxAMMediaBackend", false}};
  for (const auto& row : rows) {
    wxMediaPlayerPage* page = NewPage(avi, row.backend);
    EXPECT_EQ(page->IsOpened(), row.opens) << row.backend;
    if (!row.opens) continue;
    ASSERT_TRUE(page->GetMediaCtrl()) << row.backend;
    EXPECT_EQ(page->GetMediaCtrl()->GetName(), "mediaCtrl");
    EXPECT_EQ(page->GetMediaCtrl()->GetId(), 20000);
    EXPECT_EQ(page->GetMediaCtrl()->GetParent(), page);
  }
  // Neither a missing file nor one that is no video gets a player.
  std::ofstream(scratch + "/junk.avi") << "not a video";
  for (const char* name : {"/missing.avi", "/junk.avi"}) {
    wxMediaPlayerPage* page = NewPage(scratch + name, "");
    EXPECT_FALSE(page->IsOpened() || page->IsFileReadable() || page->GetMediaCtrl()) << name;
  }
}

TEST_F(MediaPlayerPage, VideosReportTheirLengthAndSeekToTheNearestMillisecond) {
  for (const std::string& file : {avi, mov}) {
    wxMediaPlayerPage* page = NewPage(file, "");
    ASSERT_TRUE(page->IsOpened()) << file;
    EXPECT_TRUE(PumpUntil([&] { return page->GetMediaCtrl()->Length() == 2000; })) << file;
    const struct {
      double seconds;
      long ms;
    } seeks[] = {{1.0004, 1000}, {1.0006, 1001}, {0.52, 520}, {0, 0}};
    for (const auto& seek : seeks) {
      page->SetTime(seek.seconds);
      EXPECT_EQ(Settled(page, seek.ms), seek.ms) << file << " " << seek.seconds;
    }
    EXPECT_EQ(page->GetCalls().Last(), "SetTime 0");
  }
}

TEST_F(MediaPlayerPage, AFinishedVideoPlaysAgainWhileLooping) {
  wxMediaPlayerPage* page = NewPage(avi, "");
  ASSERT_TRUE(page->IsOpened());
  int finished = 0;
  page->Bind(wxEVT_MEDIA_FINISHED, [&](wxMediaEvent& event) {
    ++finished;
    event.Skip();
  });
  page->SetTime(1.8);
  Settled(page, 1800);
  ASSERT_TRUE(page->GetMediaCtrl()->Play());
  ASSERT_TRUE(PumpUntil([&] { return finished > 0; }));
  EXPECT_TRUE(PumpUntil([&] { return page->IsPlaying(); }));
  page->Pause();
  EXPECT_TRUE(PumpUntil([&] { return !page->IsPlaying(); }));

  page->SetLoop(false);
  page->SetTime(1.8);
  Settled(page, 1800);
  ASSERT_TRUE(page->GetMediaCtrl()->Play());
  ASSERT_TRUE(PumpUntil([&] { return finished > 1; }));
  PumpUntil([] { return false; }, 200);
  EXPECT_FALSE(page->IsPlaying());
}

// With the internal player off the frame opens the video in a media page, retrying a back end
// that cannot play with the automatic choice; the page follows its canvas; the movie page's volume
// row reaches its player.
TEST_F(MediaPlayerPage, TheFrameOpensAMediaPageThatFollowsItsCanvasAndTakesTheVolume) {
  myGLCanvas* canvas = AddCanvas(WriteTrial("walk.c3d", {}, 0, 200, 100));
  ASSERT_TRUE(Trial(canvas)->AddMovie("walk.avi", 0));
  frame->m_use_internal_player = false;
  frame->m_media_use_delay = false;
  frame->m_media_backend = "wxAMMediaBackend";
  const size_t pages = book->GetPageCount();
  frame->OpenVideoFiles(wxString::FromUTF8(avi));
  ASSERT_EQ(book->GetPageCount(), pages + 1);
  auto* page = dynamic_cast<wxMediaPlayerPage*>(book->GetPage(pages));
  ASSERT_TRUE(page && page->IsOpened());
  EXPECT_EQ(page->GetBackend(), "");
  EXPECT_EQ(frame->m_media_backend, "");
  EXPECT_EQ(page->GetCanvas(), canvas);

  canvas->SetFrame(130, true);  // the frame brings the canvas's videos to 1.3 s
  EXPECT_EQ(Settled(page, 1300), 1300);
  canvas->SetFrame(45, true);
  EXPECT_EQ(Settled(page, 450), 450);

  book->SetSelection(pages);
  frame->ShowMovieProperties(wxString(), wxString());
  ASSERT_TRUE(Has("video_volume"));
  for (long volume : {40L, 100L, 0L}) {
    Edit("video_volume", volume);
    EXPECT_NEAR(page->GetVolume(), volume / 100.0, 1e-6) << volume;
  }
}

}  // namespace
}  // namespace apptest
