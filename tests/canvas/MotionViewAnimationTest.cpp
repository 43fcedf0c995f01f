// The motion view's animation written as a video, read back with FFmpeg directly: how many
// pictures, of what size and codec, which trial frame each shows, cancelling, refusals.
#include <unistd.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <cmath>
#include <filesystem>

#include "../movie/DecodedVideo.h"
#include "CanvasTestSupport.h"
#include "MotionViewSupport.h"
#include "canvas/AnimationProgress.h"
#include "movie/VideoCodecInfo.h"

using namespace motionview_test;

namespace {

// Row index into the codec table handed to SaveAnimation. The first test reads the file back as
// MJPEG, so reordering the table shows up there.
constexpr int kMjpegAvi = 2;

// Notes the trial frame of every picture rendered; from picture `oddFrom` on (0-based) the
// pictures come 2 pixels narrower, from `alphaFrom` on with an alpha channel.
class RenderingView : public TestView {
 public:
  using TestView::TestView;
  // The frame is noted before the base class renders, so the list holds what the trial showed when
  // each picture was asked for, or -1 without a main shape.
  wxImage* RenderToImage(wxImage* out, bool evenSize) override {
    frames.push_back(mainShape ? mainShape->GetCurrentFrame() : -1);
    TestView::RenderToImage(out, evenSize);
    // The list has just grown, so the sizing render gives 1 - 2 = -1 and the first real picture
    // gives 2 - 2 = 0. With either threshold at 0 or above, the sizing render is thus left as it
    // is.
    const int n = static_cast<int>(frames.size()) - 2;  // the first render only learns the size
    if (n >= oddFrom && out->IsOk()) out->Resize(out->GetSize() - wxSize(2, 0), wxPoint());
    if (n >= alphaFrom && out->IsOk()) out->InitAlpha();
    return out;
  }
  std::vector<int> frames;
  // Both thresholds default far above any picture count used here, so a plain view alters nothing.
  int oddFrom = 1 << 30;
  int alphaFrom = 1 << 30;
};

// Records each update of the progress and cancels at the value asked for.
struct ProgressWatch {
  std::vector<int> values;
  std::vector<std::string> messages;
  std::vector<std::string> titles;
  // The export counts its updates from 0, so -1 matches none of them and nothing is cancelled.
  int cancelAt = -1;

  // The maker is global and captures this object's address, so a ProgressWatch must stay where it
  // was built, and only the one built last receives the updates.
  ProgressWatch() {
    AnimationProgressMaker() = [this](const wxString& title, const wxString&, int,
                                      wxWindow*) -> std::unique_ptr<AnimationProgress> {
      titles.push_back(title.utf8_string());
      return std::make_unique<Watched>(this);
    };
  }
  ~ProgressWatch() { AnimationProgressMaker() = nullptr; }

  struct Watched : AnimationProgress {
    explicit Watched(ProgressWatch* w) : watch(w) {}
    bool Update(int value, const wxString& message) override {
      watch->values.push_back(value);
      watch->messages.push_back(message.utf8_string());
      // The value is recorded before the answer is given, so the update that cancels is in the
      // list as well. False means stop.
      return value != watch->cancelAt;
    }
    ProgressWatch* watch;
  };
};

// A shown 100 Hz view of frames 0 .. frames-1 whose client area is 161 x 121, at timecode 25.
struct Export {
  // The order of these members matters: the configuration is built from the folder and so must
  // come after it, and is destroyed before it. savedRate is read by its initializer, before the
  // constructor body changes the global rate.
  Scratch folder;
  ScratchConfig installed{folder};
  RecordingFrame* frame = new RecordingFrame;
  RenderingView* view;
  ProgressWatch progress;
  int savedRate = GetTimecodeRateIndex();

  // With the trial at 100 Hz, n frames span 0 to (n - 1) / 100 s. The odd client size of 161 x 121
  // makes the rounding to even picture sizes visible: the videos come out as 160 x 120.
  explicit Export(int frames = 100) {
    frame->SetClientSize(161, 121);
    view = new RenderingView(frame, wxSize(161, 121));
    TrialRecipe recipe;
    recipe.frames = frames;
    const std::string file = folder.File("walk.c3d");
    EXPECT_TRUE(WriteTrial(file, recipe));
    EXPECT_TRUE(view->LoadShapeAndMotion(file, 0));
    view->SetMainFrame(frame);
    SetTimecodeRateIndex(2);
    frame->Show();
    // Rendering needs a window that is really on screen, and Show alone does not promise that on
    // return.
    canvastest::WaitFor([&] { return view->IsShownOnScreen(); });
  }
  ~Export() {
    SetTimecodeRateIndex(savedRate);
    frame->Destroy();
  }
};

TEST(MotionViewAnimation, WritesOnePictureAtEachTimecodeStepOfTheNearestFrame) {
  ASSERT_EQ(GetTimecodeRate(2), 25);
  Export e;
  wxGauge* gauge = new wxGauge(e.frame, wxID_ANY, 5);
  gauge->Hide();
  wxTextCtrl* log = new wxTextCtrl(e.frame, wxID_ANY, "earlier output");
  e.view->SetGauge(gauge);
  e.view->SetLogText(log);
  // Playback is switched on first, so that the later check that it is off shows that the export
  // stopped it.
  e.view->SetPlaying(true);
  const std::string path = e.folder.File("anim.avi");

  ASSERT_TRUE(e.view->SaveAnimation(path, kMjpegAvi));
  EXPECT_EQ(e.view->GetAnimationError(), myGLCanvas::AnimationError::None);
  const movie_test::DecodedVideo video = movie_test::DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.codec, AV_CODEC_ID_MJPEG);
  EXPECT_EQ(video.indices.size(), 25u);  // t = 0, 0.04 .. 0.96 within 0 .. 0.99
  EXPECT_EQ(wxSize(video.width, video.height), wxSize(160, 120));

  // One render to learn the size, then frame round(100 k / 25) for picture k.
  ASSERT_EQ(e.view->frames.size(), 26u);
  // Entry 0 belongs to the sizing render, hence k + 1. Picture 3 falls at 3 / 25 = 0.12 s, which
  // is frame 12 at 100 Hz.
  for (int k = 0; k < 25; ++k) EXPECT_EQ(e.view->frames[k + 1], 4 * k) << k;
  EXPECT_NEAR(e.view->GetCurrentTime(), 0.96, 1e-9);
  EXPECT_FALSE(e.view->IsPlaying());
  EXPECT_EQ(log->GetValue(), "");
  // The gauge was created with range 5, so 25 can only come from the export. Its value ends at 24,
  // the 0-based number of the last picture.
  EXPECT_EQ(gauge->GetRange(), 25);
  EXPECT_EQ(gauge->GetValue(), 24);
  EXPECT_EQ(e.progress.values.front(), 0);
  EXPECT_EQ(e.progress.values.back(), 24);
  EXPECT_EQ(e.progress.messages.back(), "Saving image 25");
  EXPECT_EQ(e.progress.titles, std::vector<std::string>{path});
}

TEST(MotionViewAnimation, CancelKeepsTheWrittenPicturesInACompleteFile) {
  Export e;
  e.progress.cancelAt = 2;  // the third picture
  const std::string path = e.folder.File("part.avi");
  // Cancelling counts as success. Pictures 0, 1 and 2 are already in the file when update 2
  // answers false, so three are read back and the time stays at 2 / 25 = 0.08 s.
  EXPECT_TRUE(e.view->SaveAnimation(path, kMjpegAvi));
  const movie_test::DecodedVideo video = movie_test::DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.indices.size(), 3u);
  EXPECT_NEAR(e.view->GetCurrentTime(), 0.08, 1e-9);
}

TEST(MotionViewAnimation, RowFourWritesMpeg1AndOddPicturesAreScaledToTheFirst) {
  Export e(20);  // 0 .. 0.19 s: 5 pictures
  // Pictures 0 and 1 are 160 wide and pictures 2 to 4 only 158. The size of the stream is set by
  // the first, so the narrower ones must still fit it.
  e.view->oddFrom = 2;
  const std::string path = e.folder.File("anim.mpg");
  ASSERT_TRUE(e.view->SaveAnimation(path, 4));
  const movie_test::DecodedVideo video = movie_test::DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.codec, AV_CODEC_ID_MPEG1VIDEO);
  EXPECT_EQ(video.indices.size(), 5u);
  EXPECT_EQ(wxSize(video.width, video.height), wxSize(160, 120));
}

TEST(MotionViewAnimation, RefusalsWriteNoFile) {
  Export e;
  const std::string blocker = e.folder.File("plain-file");
  ASSERT_TRUE(WriteTrial(blocker, TrialRecipe()));  // a file where a folder is expected
  using Error = myGLCanvas::AnimationError;
  // Each row must fail before any picture is reported. kVideoCodecCount is the first index past
  // the end of the table, and a path below a plain file cannot be created whatever the user's
  // rights.
  const struct {
    const char* what;
    std::string path;
    int codec;
    Error error;
  } rows[] = {
      {"empty name", "", kMjpegAvi, Error::NothingToWrite},
      {"row past the table", e.folder.File("a.avi"), kVideoCodecCount, Error::NothingToWrite},
      {"negative row", e.folder.File("b.avi"), -1, Error::NothingToWrite},
      {"unwritable folder", blocker + "/c.avi", kMjpegAvi, Error::WriterNotOpened},
      {"unwritable folder", "/proc/d.avi", kMjpegAvi, Error::WriterNotOpened},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(e.view->SaveAnimation(row.path, row.codec)) << row.what;
    EXPECT_EQ(e.view->GetAnimationError(), row.error) << row.what;
    if (!row.path.empty()) {
      EXPECT_FALSE(std::filesystem::exists(row.path)) << row.what;
    }
  }
  // This has to be checked before the second Export below, which replaces the global progress
  // maker with its own.
  EXPECT_TRUE(e.progress.values.empty());

  // Being a local declared after e, this view is destroyed first and leaves its parent before the
  // frame goes.
  TestView empty(e.frame);  // no main shape
  EXPECT_FALSE(empty.SaveAnimation(e.folder.File("e.avi"), kMjpegAvi));
  Export single(1);  // first frame = last frame
  EXPECT_FALSE(single.view->SaveAnimation(single.folder.File("f.avi"), kMjpegAvi));
  EXPECT_EQ(single.view->GetAnimationError(), Error::NothingToWrite);
  EXPECT_FALSE(std::filesystem::exists(single.folder.File("f.avi")));
  EXPECT_FALSE(std::filesystem::exists(e.folder.File("e.avi")));
}

TEST(MotionViewAnimation, APictureTheWriterRefusesEndsTheExportAsAFailure) {
  Export e;
  e.view->alphaFrom = 3;
  LogCapture log;
  const std::string path = e.folder.File("cut.avi");
  EXPECT_FALSE(e.view->SaveAnimation(path, kMjpegAvi));
  EXPECT_EQ(e.view->GetAnimationError(), myGLCanvas::AnimationError::PictureRefused);
  EXPECT_EQ(log.errors, std::vector<std::string>{"Error writing video file : " + path});
  // One sizing render plus pictures 0 to 3, the last being the one with alpha. Only the three
  // accepted pictures reach the progress, so an update follows a successful write.
  EXPECT_EQ(e.view->frames.size(), 5u);  // nothing rendered after the refused picture
  EXPECT_EQ(e.progress.values.size(), 3u);
}

}  // namespace
