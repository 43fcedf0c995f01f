// The walking sample with a video of its own: Eb015pi (50 Hz, 450 frames) beside a 25 fps MJPEG
// Eb015pi.avi of 225 numbered pictures linked to it. The movie item of the data tree opens a
// movie view that follows the 3D view's frame, with and without the link's delay, while playing
// on the frame's own timer too; the sync button stores the delay in the link; a broken video
// opens no page.
#include <wx/clipbrd.h>
#include <wx/dataview.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "DataPanesSupport.h"
#include "DecodedVideo.h"
#include "app/frame/CommandIds.h"
#include "app/pages/VideoPage.h"
#include "movie/VideoCodecInfo.h"
#include "plot/page/MyPlotC3D.h"

namespace apptest {
namespace {

using movie_test::IndexOfPicture;

constexpr double kVideoFps = 25;

class MovieViewRoad : public DataPanes {
 protected:
  void SetUp() override {
    DataPanes::SetUp();
    const std::filesystem::path sample =
        std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no sample data";
    std::filesystem::create_directories(scratch + "/data");
    walk = scratch + "/data/Eb015pi.c3d";
    std::filesystem::copy_file(sample, walk);
    ASSERT_TRUE(movie_test::WriteIndexVideo(scratch + "/data/Eb015pi.avi",
                                            FourCC('M', 'J', 'P', 'G'), 225, kVideoFps));
    canvas = AddCanvas(walk);
    ASSERT_TRUE(Trial(canvas)->AddMovie("Eb015pi.avi", 0.4f));
    frame->m_use_internal_player = true;
    frame->m_media_show_ctrl = false;
    frame->m_media_use_delay = false;
    Rebuild(canvas);
  }

  // The movie view the tree's movie item opens.
  CMovieView* OpenFromTree() {
    const wxDataViewItem item = Path({"Eb015pi", "Movie List [1]", "Eb015pi.avi"});
    if (!item.IsOk()) return nullptr;
    Tree()->UnselectAll();
    Tree()->Select(item);
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, Tree(), item);
    event.SetId(kIdDataTree);
    frame->GetEventHandler()->ProcessEvent(event);
    return book->GetPageCount() == 2 ? dynamic_cast<CMovieView*>(book->GetPage(1)) : nullptr;
  }
  static int Shown(CMovieView* view) { return IndexOfPicture(view->GetBitmap().ConvertToImage()); }
  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  }

  std::string walk;
  myGLCanvas* canvas = nullptr;
};

TEST_F(MovieViewRoad, TheVideoFollowsTheTrialWhetherSteppedOrPlayed) {
  CMovieView* view = OpenFromTree();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetFileName(), wxString::FromUTF8(scratch + "/data/Eb015pi.avi"));
  EXPECT_EQ(view->GetFrameCount(), 225);
  EXPECT_DOUBLE_EQ(view->GetDelay(), 0.4f);

  book->SetSelection(0);
  frame->GotoFrame(100);  // 2 s
  EXPECT_EQ(Shown(view), 50);
  frame->m_media_use_delay = true;
  frame->GotoFrame(100);
  EXPECT_EQ(Shown(view), 40);

  // A marker plot of the trial, open beside the video.
  wxArrayInt points, channels;
  points.Add(0);
  wxArrayString files;
  files.Add(wxString::FromUTF8(walk));
  auto* plot = new MyPlotC3D(book, canvas, points, channels, files, files, 0);
  book->AddPage(plot, "Plot 1", false);
  book->SetSelection(0);

  Send(kIdPlay);
  ASSERT_TRUE(frame->m_playTimer.IsRunning());
  int ticks = 0;
  double last = canvas->GetCurrentTime();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(800)) {
    wxYield();
    const double t = canvas->GetCurrentTime();
    if (t == last) {
      wxMilliSleep(5);
      continue;
    }
    last = t;
    ++ticks;
    // The nearest picture to the movie time, halves down (the link's delay is a float).
    const double x = VideoPosition(*view, t, true) * kVideoFps;
    const int expected = static_cast<int>(x > std::floor(x) + 0.5 ? std::ceil(x) : std::floor(x));
    ASSERT_EQ(Shown(view), expected) << "at " << t;
    ASSERT_NEAR(plot->GetCursorTime(), t, 1e-9) << "at " << t;
  }
  Send(kIdStop);
  EXPECT_GT(ticks, 3);
}

TEST_F(MovieViewRoad, SyncStoresTheDelayInTheTrialsLink) {
  CMovieView* view = OpenFromTree();
  ASSERT_NE(view, nullptr);
  book->SetSelection(0);
  frame->GotoFrame(150);  // 3 s
  book->SetSelection(1);
  view->GoToFrame(60);    // 2.4 s of video
  view->OnSync();
  EXPECT_NEAR(view->GetDelay(), 0.6, 1e-9);
  EXPECT_NEAR(Motion(canvas)->GetMovieOffset(0), 0.6f, 1e-6);
}

TEST_F(MovieViewRoad, ABrokenVideoIsLoggedAndOpensNoPage) {
  const std::string broken = scratch + "/data/broken.avi";
  {
    wxFile file(wxString::FromUTF8(broken), wxFile::write);
    ASSERT_TRUE(file.IsOpened() && file.Write(wxString("not a video")));
  }
  CapturedLog().clear();
  frame->OpenVideoFiles(wxString::FromUTF8(broken));
  EXPECT_EQ(book->GetPageCount(), 1u);
  EXPECT_NE(std::find_if(CapturedLog().begin(), CapturedLog().end(),
                         [](const std::string& line) {
                           return line.find("Unable to open movie file") != std::string::npos;
                         }),
            CapturedLog().end());
}

// The clipboard is the display's: this runs alone (the serial entry of the suite's name).
using ShownFrameMovieClipboard = MovieViewRoad;

TEST_F(ShownFrameMovieClipboard, CopyImagePutsTheShownPictureThere) {
  frame->Show();
  CMovieView* view = OpenFromTree();
  ASSERT_NE(view, nullptr);
  view->GoToFrame(77);
  view->CopyImage();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxBitmapDataObject copied;
  const bool read = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(copied);
  wxTheClipboard->Close();
  ASSERT_TRUE(read);
  EXPECT_EQ(copied.GetBitmap().GetSize(), view->GetBitmap().GetSize());
  EXPECT_EQ(IndexOfPicture(copied.GetBitmap().ConvertToImage()), 77);
}

}  // namespace
}  // namespace apptest
