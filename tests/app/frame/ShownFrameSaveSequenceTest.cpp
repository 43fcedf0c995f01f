// File > Save Sequence on the walking sample in a shown window, with the real progress dialog:
// the video read back with the movie view's reader holds one picture per timecode step of the
// trial's range, and its first picture shows RFT1 as the view draws it at the first frame.
#include <cmath>
#include <filesystem>

#include "ShownFrameSupport.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/CommandIds.h"
#include "canvas/ViewSettings.h"
#include "movie/VideoDecoder.h"

namespace apptest {
namespace {

class ShownFrameSaveSequence : public ShownFrameTest {
 protected:
  void TearDown() override {
    ShellFilePrompt() = savedPrompt;
    ShownFrameTest::TearDown();
  }
  ShellFileQuestion savedPrompt = ShellFilePrompt();
};

TEST_F(ShownFrameSaveSequence, TheWalkBecomesAVideoWhoseFirstPictureShowsRFT1) {
  const std::string walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  myGLCanvas* view = nullptr;
  shapeC3D* trial = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowAndOpen(walk, view, trial));
  ASSERT_TRUE(
      WaitFor([&] { return view->GetInitializedFlag()->initialised && MakeViewCurrent(view); }));
  ASSERT_TRUE(trial->IsMarkerValid(0, view->GetFirstFrame())) << "RFT1 is missing at the start";

  const std::string video = scratch + "/anim.avi";
  ShellFilePrompt() = [&](auto&&...) { return wxString::FromUTF8(video); };
  frame->m_video_format = 2;  // Motion-JPEG in AVI
  wxCommandEvent command(wxEVT_MENU, kIdSaveSequence);
  frame->ProcessWindowEvent(command);

  // Pictures at first time + k / rate up to the last time.
  const double period = view->GetFramePeriod(), rate = GetTimecodeRate(-1);
  const int span = view->GetLastFrame() - view->GetFirstFrame();
  int expected = 0;
  while (expected / rate <= span * period + 1e-9) ++expected;
  CVideoDecoder reader;
  ASSERT_TRUE(reader.Open(video));
  EXPECT_EQ(reader.GetFrameCount(), expected);
  ASSERT_TRUE(reader.GrabFrame());
  const unsigned char* data = nullptr;
  int step = 0, width = 0, height = 0, channels = 0;
  ASSERT_TRUE(reader.RetrievePicture(&data, &step, &width, &height, &channels));
  ASSERT_EQ(channels, 3);
  const wxSize client = view->GetClientSize();
  EXPECT_EQ(wxSize(width, height), wxSize(client.x & ~1, client.y & ~1));

  // The view at the first frame: where RFT1 projects, and the colour drawn there.
  view->SetFrame(view->GetFirstFrame(), true);
  ASSERT_TRUE(MakeViewCurrent(view));
  const wxPoint at = MarkerInView(view, trial, 0);
  wxImage drawn;
  view->RenderToImage(&drawn, true);
  ASSERT_TRUE(drawn.IsOk());
  const wxPoint in(at.x, at.y - (client.y - height));  // the image keeps the bottom rows
  ASSERT_TRUE(wxRect(0, 0, width, height).Contains(in));
  const wxColour marker(drawn.GetRed(in.x, in.y), drawn.GetGreen(in.x, in.y),
                        drawn.GetBlue(in.x, in.y));
  EXPECT_FALSE(Near(marker, BackgroundOf(view), 8)) << "RFT1 is not drawn at its projection";
  const unsigned char* p = data + in.y * step + in.x * 3;
  EXPECT_TRUE(Near(wxColour(p[0], p[1], p[2]), marker, 40))
      << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " for " << marker.GetAsString();
}

}  // namespace
}  // namespace apptest
