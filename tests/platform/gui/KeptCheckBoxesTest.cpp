// Check boxes laid from kept pictures show the pixels the toolkit draws itself (to one level of
// rounding), on any ground, in every state, in boxes of the check box's size (whose theme draws
// a little past them) and larger.
#include "platform/gui/KeptCheckBoxes.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include "../../support/NoTestDisplay.h"

#include <cstdlib>
#include <algorithm>

namespace {

// The toolkit needs a display: the suite is run under the project's own one.
bool StartToolkit() {
  static const bool started = [] {
    static int argc = 1;
    static char name[] = "test_platformgui";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (wxEntryStart(argc, argv)) return true;
    ReportNoTestDisplay();
    return false;
  }();
  return started;
}

wxImage Drawn(wxRendererNative& renderer, wxWindow* win, const wxColour& ground, const wxRect& box,
              int flags) {
  wxBitmap picture(box.GetRight() + 6, box.GetBottom() + 5, 24);
  wxMemoryDC dc(picture);
  dc.SetBackground(wxBrush(ground));
  dc.Clear();
  renderer.DrawCheckBox(win, dc, box, flags);
  dc.SelectObject(wxNullBitmap);
  return picture.ConvertToImage();
}

// The largest difference of one colour of one pixel; the picture is composed through a surface
// of premultiplied 8-bit colours, which may round a half-covered edge by one.
int LargestDifference(const wxImage& a, const wxImage& b) {
  const size_t bytes = size_t(a.GetWidth()) * a.GetHeight() * 3;
  int largest = 0;
  for (size_t i = 0; i < bytes; ++i)
    largest = std::max(largest, std::abs(int(a.GetData()[i]) - int(b.GetData()[i])));
  return largest;
}

TEST(KeptCheckBoxes, SamePixelsAsTheToolkit) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under tests/support/own-display";
  ASSERT_TRUE(StartToolkit());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "check boxes");
  wxRendererNative& toolkit = wxRendererNative::GetDefault();
  KeptCheckBoxRenderer kept(toolkit);
  const wxSize size = toolkit.GetCheckBoxSize(frame);
  const wxRect boxes[] = {wxRect(wxPoint(3, 2), size), wxRect(7, 4, size.x + 11, size.y + 6)};
  const int states[] = {0,
                        wxCONTROL_CHECKED,
                        wxCONTROL_DISABLED,
                        wxCONTROL_CHECKED | wxCONTROL_DISABLED,
                        wxCONTROL_UNDETERMINED,
                        wxCONTROL_CURRENT | wxCONTROL_CHECKED};
  const wxColour grounds[] = {*wxWHITE, wxColour(255, 255, 205), wxColour(30, 40, 60)};
  int compared = 0;
  for (const wxRect& box : boxes)
    for (int flags : states)
      for (const wxColour& ground : grounds) {
        SCOPED_TRACE(testing::Message() << box.width << "x" << box.height << " flags " << flags
                                        << " ground " << ground.GetAsString().utf8_string());
        const wxImage direct = Drawn(toolkit, frame, ground, box, flags);
        // The first look of each state makes its picture, every later one is laid from it.
        const wxImage first = Drawn(kept, frame, ground, box, flags);
        const wxImage again = Drawn(kept, frame, ground, box, flags);
        ASSERT_EQ(direct.GetSize(), first.GetSize());
        EXPECT_LE(LargestDifference(direct, first), 1);
        EXPECT_LE(LargestDifference(direct, again), 1);
        ++compared;
      }
  // Something was drawn at all: a checked box differs from an empty one.
  const wxImage empty = Drawn(toolkit, frame, *wxWHITE, boxes[0], 0);
  const wxImage checked = Drawn(kept, frame, *wxWHITE, boxes[0], wxCONTROL_CHECKED);
  EXPECT_GT(LargestDifference(empty, checked), 64);
  EXPECT_EQ(compared, 36);
  frame->Destroy();
}

}  // namespace

namespace {

// The program's check boxes go through the kept pictures once they are asked for, whenever the
// toolkit makes its own renderer.
TEST(KeptCheckBoxes, InstalledForTheWholeProgram) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under tests/support/own-display";
  ASSERT_TRUE(StartToolkit());
  KeepCheckBoxPictures();
  EXPECT_NE(dynamic_cast<KeptCheckBoxRenderer*>(&wxRendererNative::Get()), nullptr);
  KeepCheckBoxPictures();
  EXPECT_NE(dynamic_cast<KeptCheckBoxRenderer*>(&wxRendererNative::Get()), nullptr);
}

}  // namespace
