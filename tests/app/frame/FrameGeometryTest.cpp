// Where the frame opens: its saved geometry pulled back onto the attached displays.
#include "AppTestSupport.h"
#include "app/frame/FrameGeometry.h"

namespace apptest {
namespace {

TEST(FitFrameGeometry, PullsPositionAndSizeBackOntoTheDisplays) {
  struct Case {
    FrameGeometry saved;
    DisplayExtent displays;
    FrameGeometry expected;
  } cases[] = {
      // One display 1920 x 1080: a position past its width opens at 50, a size larger than it
      // at its size less 100.
      {{5000, 40, 2500, 700, false}, {1920, 1080}, {50, 40, 1820, 700, false}},
      {{100, 2000, 800, 1500, true}, {1920, 1080}, {100, 50, 800, 980, true}},
      // Exactly on the border stays.
      {{1920, 1080, 1920, 1080, false}, {1920, 1080}, {1920, 1080, 1920, 1080, false}},
      // Two displays side by side, the second taller: the total width and the largest height.
      {{3000, 1300, 3500, 1400, false}, {1920 + 1600, 1440}, {3000, 1300, 3500, 1400, false}},
      {{3600, 1500, 3600, 1500, false}, {1920 + 1600, 1440}, {50, 50, 3420, 1340, false}},
      // Negative positions are kept: a display may lie left of the first one.
      {{-200, -10, 300, 300, false}, {1920, 1080}, {-200, -10, 300, 300, false}},
  };
  for (const Case& c : cases) {
    const FrameGeometry got = FitFrameGeometry(c.saved, c.displays);
    SCOPED_TRACE(testing::Message()
                 << c.saved.x << "," << c.saved.y << " " << c.saved.w << "x" << c.saved.h);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.w, c.expected.w);
    EXPECT_EQ(got.h, c.expected.h);
    EXPECT_EQ(got.maximized, c.expected.maximized);
  }
}

TEST_F(FrameTest, SavedGeometryBeyondTheDisplayOpensInView) {
  const DisplayExtent display = DisplayArea();
  ASSERT_GT(display.totalWidth, 900);
  Store("x", wxString::Format("%d", display.totalWidth + 10));
  Store("y", "60");
  Store("w", wxString::Format("%d", display.totalWidth + 500));
  Store("h", "640");
  Store("IsMaximized", "0");
  MakeFrame();
  EXPECT_FALSE(frame->IsMaximized());
  EXPECT_EQ(frame->GetPosition(), wxPoint(50, 60));
  EXPECT_EQ(frame->GetClientSize(), wxSize(display.totalWidth - 100, 640));
}

}  // namespace
}  // namespace apptest
