// The movie view on a numbered MJPEG video from the program's own writer: which picture a time,
// a step or the playing clock shows, and what the view paints (read back from its pixels).
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/slider.h>

#include <filesystem>
#include <string>

#include "DecodedVideo.h"
#include "app/pages/VideoPage.h"
#include "movie/VideoCodecInfo.h"

namespace apptest {
namespace {

using movie_test::IndexOfPicture;

constexpr int kPictures = 100;
constexpr double kFps = 25;

class MovieView : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/varodyn-movie-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    scratch = templ;
    path = scratch + "/clip.avi";
    ASSERT_TRUE(movie_test::WriteIndexVideo(path, FourCC('M', 'J', 'P', 'G'), kPictures, kFps));
    top = new wxFrame(nullptr, wxID_ANY, "movie");
  }
  void TearDown() override {
    top->Destroy();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  CMovieView* Open(const wxSize& size = wxSize(400, 100)) {
    auto* view = new CMovieView(top, nullptr, nullptr, wxString::FromUTF8(path), 0, 0);
    view->SetSize(size);
    return view;
  }
  // What the paint handler draws, double-buffered, as an image of the client area.
  static wxImage Painted(CMovieView* view) {
    wxBitmap bitmap(view->GetClientSize());
    {
      wxMemoryDC dc(bitmap);
      view->Paint(dc, true);
    }
    return bitmap.ConvertToImage();
  }
  static int Shown(CMovieView* view) { return IndexOfPicture(view->GetBitmap().ConvertToImage()); }

  std::string scratch;
  std::string path;
  wxFrame* top = nullptr;
};

TEST_F(MovieView, OpensOnTheFirstPictureAndABrokenFileDoesNot) {
  CMovieView* view = Open();
  ASSERT_TRUE(view->IsOpened());
  EXPECT_EQ(view->GetFrameCount(), kPictures);
  EXPECT_EQ(view->GetCurrentFrame(), 0);
  EXPECT_EQ(Shown(view), 0);
  EXPECT_DOUBLE_EQ(view->GetEndTime(), (kPictures - 1) / kFps);

  const std::string broken = scratch + "/broken.avi";
  std::filesystem::copy_file(path, broken);
  std::filesystem::resize_file(broken, 100);
  auto* bad = new CMovieView(top, nullptr, nullptr, wxString::FromUTF8(broken), 0, 0);
  EXPECT_FALSE(bad->IsOpened());
  EXPECT_FALSE(bad->GoToFrame(3));
  bad->SetTime(1);  // nothing to show, nothing breaks
  EXPECT_FALSE(bad->GetBitmap().IsOk());
}

TEST_F(MovieView, TimesAndStepsShowTheirPictures) {
  CMovieView* view = Open();
  const struct {
    double seconds;
    int frame;
  } times[] = {{1.5 / kFps, 1}, {1.6 / kFps, 2}, {-1, 0}, {40 / kFps, 40}, {10.4 / kFps, 10},
               {2.0, 50},       {3.96, 99},      {50, 99}, {0.5, 12}};
  for (const auto& t : times) {
    view->SetTime(t.seconds);
    EXPECT_EQ(view->GetCurrentFrame(), t.frame) << t.seconds;
    EXPECT_EQ(Shown(view), t.frame) << t.seconds;
    EXPECT_DOUBLE_EQ(view->GetCurrentTime(), t.frame / kFps) << t.seconds;
  }
  // Steps wrap round at both ends.
  view->GoToFrame(kPictures - 1);
  view->OnForward();
  EXPECT_EQ(Shown(view), 0);
  view->OnBackward();
  EXPECT_EQ(Shown(view), kPictures - 1);
  view->OnBackward();
  EXPECT_EQ(Shown(view), kPictures - 2);
  view->OnFirstFrame();
  EXPECT_EQ(Shown(view), 0);
  view->OnLastFrame();
  EXPECT_EQ(Shown(view), kPictures - 1);
  // In sequence after a jump, and back to pictures seen before.
  for (int n : {30, 31, 32, 12, 31, 33}) {
    ASSERT_TRUE(view->GoToFrame(n));
    EXPECT_EQ(Shown(view), n);
  }
}

TEST_F(MovieView, PlayingPastTheEndStartsAgain) {
  CMovieView* view = Open();
  long long now = 1000;
  view->SetClock([&now] { return now; });
  view->GoToFrame(90);
  view->Play();
  EXPECT_TRUE(view->IsPlaying());
  EXPECT_FALSE(view->GetButton(CMovieView::kPlayId)->IsEnabled());
  wxTimerEvent tick;
  tick.SetId(view->GetTimerId());
  now += 200;  // 5 frames on
  view->OnTimer(tick);
  EXPECT_EQ(Shown(view), 95);
  now += 400;  // past the end: again from the start
  view->OnTimer(tick);
  EXPECT_EQ(Shown(view), 0);
  now += 120;
  view->OnTimer(tick);
  EXPECT_EQ(Shown(view), 3);
  view->OnForward();  // any button stops playing
  EXPECT_FALSE(view->IsPlaying());
  EXPECT_TRUE(view->GetButton(CMovieView::kPlayId)->IsEnabled());
}

// The picture fills the page's height or width with its aspect kept, centred on dark grey.
TEST_F(MovieView, PaintsThePictureCentredWithItsAspect) {
  const struct {
    wxSize view;
    wxRect picture;  // 64 x 48 scaled
  } cases[] = {{{400, 100}, {133, 0, 133, 100}}, {{100, 400}, {0, 162, 100, 75}},
               {{64, 48}, {0, 0, 64, 48}}};
  for (const auto& c : cases) {
    CMovieView* view = Open(c.view);
    view->GoToFrame(37);
    const wxImage image = Painted(view);
    ASSERT_EQ(image.GetSize(), c.view);
    EXPECT_EQ(view->GetBitmap().GetSize(), c.picture.GetSize());
    const wxRect r = c.picture;
    EXPECT_EQ(IndexOfPicture(image.GetSubImage(r)), 37) << c.view.x;
    // Black inside the picture's corner opposite the blocks, grey just outside it.
    const wxPoint inside(r.GetRight() - 1, r.GetBottom() - 1);
    EXPECT_EQ(image.GetRed(inside.x, inside.y), 0) << c.view.x;
    for (const wxPoint& p : {wxPoint(r.GetLeft() - 1, r.y + 1), wxPoint(r.GetRight() + 1, r.y + 1),
                             wxPoint(r.x + 1, r.GetTop() - 1), wxPoint(r.x + 1, r.GetBottom() + 1)}) {
      if (!wxRect(c.view).Contains(p)) continue;
      EXPECT_EQ(wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)),
                wxColour(64, 64, 64))
          << c.view.x << " at " << p.x << "," << p.y;
    }
    view->Destroy();
  }
}

TEST_F(MovieView, ResizingRescalesAndTheSliderMovesOnlyWithTheControlsShown) {
  CMovieView* view = Open();
  view->GoToFrame(20);
  view->SetSize(200, 300);
  EXPECT_EQ(view->GetBitmap().GetSize(), wxSize(200, 150));
  EXPECT_EQ(IndexOfPicture(Painted(view).GetSubImage(wxRect(0, 75, 200, 150))), 20);

  EXPECT_FALSE(view->GetSlider()->IsShown());
  view->GetSlider()->SetValue(7);
  Painted(view);
  EXPECT_EQ(view->GetSlider()->GetValue(), 7);
  view->EnableControls(true);
  EXPECT_TRUE(view->GetSlider()->IsShown());
  EXPECT_EQ(view->GetSlider()->GetMax(), kPictures - 1);
  Painted(view);
  EXPECT_EQ(view->GetSlider()->GetValue(), 20);
}

}  // namespace
}  // namespace apptest
