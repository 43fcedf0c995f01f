// The Time toolbar on the screen with the walking sample: the frame slider drawn where the
// current frame is after Page Down in the view, a page switch and a page close; the time box
// showing an event's whole name.
#include <wx/aui/auibar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>

#include "ShownFrameSupport.h"
#include "app/frame/CommandIds.h"
#include "app/frame/ToolbarLayout.h"

namespace apptest {
namespace {

class ShownFrameTimeBar : public ShownFrameTest {
 protected:
  static void Settle() {
    for (int i = 0; i < 25; ++i) {
      wxYield();
      wxMilliSleep(20);
    }
  }
  // A key typed on the focused view, as the user does.
  static void Key(myGLCanvas* view, int key) {
    view->SetFocus();
    Settle();
    wxUIActionSimulator().Char(key);
    Settle();
  }
  // The slider holds frame and the screen shows its thumb there: full is the share filled at
  // the last frame.
  void Shot(const char* name) {
    if (const char* folder = std::getenv("VARODYN_SCREENSHOTS"))
      GrabScreen(frame->GetScreenRect())
          .SaveFile(wxString(folder) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
  }
  void ExpectSliderAt(int frameIndex, double full) {
    wxSlider* slider = frame->m_timeSlider;
    EXPECT_EQ(slider->GetValue(), frameIndex);
    const double expected =
        full * (frameIndex - slider->GetMin()) / (slider->GetMax() - slider->GetMin());
    EXPECT_NEAR(SliderFill(slider), expected, 0.04) << "drawn for frame " << frameIndex;
  }
};

TEST_F(ShownFrameTimeBar, TheSliderFollowsPageDownAPageSwitchAndAPageClose) {
  const std::string walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
  const std::string again = scratch + "/Eb015pi-again.c3d";
  std::filesystem::copy_file(walk, again);
  myGLCanvas* first = nullptr;
  shapeC3D* trial = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowAndOpen(walk, first, trial));
  first->SetFrame(300, true);
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(again), 0));
  myGLCanvas* second = frame->GetSelectedCanvas();
  ASSERT_NE(second, first);
  Settle();

  Key(second, WXK_END);
  ASSERT_EQ(second->GetCurrentFrame(), 449);
  const double full = SliderFill(frame->m_timeSlider);
  ASSERT_GT(full, 0.5);
  Key(second, WXK_HOME);
  ExpectSliderAt(0, full);
  // The first event, RIC, at frame 137 (index 136).
  Key(second, WXK_PAGEDOWN);
  ASSERT_EQ(second->GetCurrentFrame(), 136);
  ExpectSliderAt(136, full);
  Shot("slider-pagedown");

  frame->GetViewsBook()->SetSelection(0);
  Settle();
  ASSERT_EQ(frame->GetCurrentCanvas(), first);
  ExpectSliderAt(300, full);
  Shot("slider-switch");

  ASSERT_TRUE(ClosePage(frame->GetViewsBook(), first));
  Settle();
  ASSERT_EQ(frame->GetCurrentCanvas(), second);
  ExpectSliderAt(136, full);
  Shot("slider-close");
}

// An event's name after the time and frame shows whole: the box grows, the slider beside it
// gives up the room, and the bar stays inside the window. A name longer than the slider can
// give room for is the box's tool tip.
TEST_F(ShownFrameTimeBar, TheTimeBoxShowsAnEventsWholeName) {
  const std::string walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
  myGLCanvas* view = nullptr;
  shapeC3D* trial = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowAndOpen(walk, view, trial));
  wxTextCtrl* box = frame->m_timeText;
  const int barWidth = frame->m_tbTime->GetSize().x;
  trial->data->AddEvent(64, "Right Foot Strike");
  trial->data->AddEvent(80, std::string(200, 'n').c_str());
  view->SetFrame(64, true);
  Settle();
  ASSERT_TRUE(box->GetValue().EndsWith("[65] Right Foot Strike")) << box->GetValue();
  EXPECT_LE(box->GetSizeFromTextSize(box->GetTextExtent(box->GetValue()).x).x, box->GetSize().x);
  EXPECT_FALSE(box->GetToolTip());
  EXPECT_EQ(frame->m_tbTime->GetSize().x, barWidth);
  EXPECT_LE(frame->m_timeSlider->GetScreenRect().GetRight(), frame->GetScreenRect().GetRight());
  Shot("timebox");

  view->SetFrame(80, true);
  Settle();
  ASSERT_TRUE(box->GetToolTip());
  EXPECT_EQ(box->GetToolTip()->GetTip(), box->GetValue());
  EXPECT_EQ(frame->m_tbTime->FindTool(kIdTimeSlider)->GetMinSize().x, kMinTimeSliderWidth);
  EXPECT_EQ(frame->m_tbTime->GetSize().x, barWidth);
  // Back on a short text the tip goes; the box keeps its width.
  view->SetFrame(10, true);
  Settle();
  EXPECT_FALSE(box->GetToolTip());
}

}  // namespace
}  // namespace apptest
