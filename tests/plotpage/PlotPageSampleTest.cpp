// The plot page end to end on a published walk: a marker plot and a multi-plot of every analog
// channel, built from a hidden motion view and drawn.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <filesystem>

#include "PlotPageSupport.h"
#include "plot/wxPlotArea.h"

using namespace plotpage_test;

namespace {

class PlotPageSample : public PageFixture {
 protected:
  void SetUp() override {
    // ASSERT_ macros in PageFixture::SetUp would only end that function, but it has none, so the
    // view is ready here.
    PageFixture::SetUp();
    const std::filesystem::path original =
        std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
    // A skip raised in SetUp also keeps the test body from running, while TearDown still deletes
    // the frame.
    if (!std::filesystem::exists(original)) GTEST_SKIP() << "no sample data at " << original;
    // The trial is opened from the scratch folder, so the shared original is only read.
    std::filesystem::copy_file(original, Path("Eb015pi.c3d"));
    ASSERT_TRUE(view->LoadShapeAndMotion(Path("Eb015pi.c3d"), 0));
    walk = dynamic_cast<shapeC3D*>(view->GetMainShape());
    ASSERT_NE(walk, nullptr);
  }
  // The whole page as it paints itself.
  wxImage Render(MyPlotC3D* page) {
    wxBitmap bitmap(page->GetClientSize());
    {
      // The memory DC holds the bitmap while it lives. The inner block ends it before the bitmap
      // is converted, so the drawing is complete and the bitmap released.
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      page->DrawAll(dc, true);
    }
    return bitmap.ConvertToImage();
  }
  // Pixels of one colour inside the plot area.
  int Count(const wxImage& image, MyPlotC3D* page, const wxColour& colour) {
    wxPlotArea* area = page->GetPlotArea();
    // The area's position is relative to the page, which matches the image because Render draws
    // the whole page from its own origin. GetBottom and GetRight are inclusive, hence the <= in
    // both loops.
    const wxRect r(area->GetPosition(), area->GetClientSize());
    int n = 0;
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
      for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
        n += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
             image.GetBlue(x, y) == colour.Blue();
    return n;
  }

  shapeC3D* walk = nullptr;
};

TEST_F(PlotPageSample, MarkerPlotOfAFootMarker) {
  // A negative index means the label was not found. The index goes to MarkerPlot unchanged, as
  // marker items are 0-based.
  const int rft1 = walk->data->FindPoint("RFT1");
  ASSERT_GE(rft1, 0);
  MyPlotC3D* page = MarkerPlot(Items({rft1}), 0, false, false);
  EXPECT_EQ(Labels(page), (std::vector<std::string>{"RFT1.x", "RFT1.y", "RFT1.z"}));
  EXPECT_EQ(page->GetTitle(), "RFT1 (Position)");
  EXPECT_DOUBLE_EQ(page->GetDuration(), 9);
  int header = 0;
  for (int i = 0; i < page->GetEventCount(); ++i) header += page->GetEventContexts()[i] == "Header";
  EXPECT_EQ(header, 3);
  EXPECT_EQ(page->GetPlotKind(), kPlotMarker);
  // The published x of RFT1 at frame 0, in metres.
  EXPECT_NEAR(page->GetCurve(0)->GetY(0), 0.2485833, 1e-6);

  // The layout has to run before Render and Count, since both take their sizes and positions from
  // the page's windows.
  page->SetSize(800, 400);
  page->Layout();
  page->SetCursorTime(2.72);
  const wxImage image = Render(page);
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(Count(image, page, page->GetPaletteColour(i)), 100) << "no curve in colour " << i;
  // AddHandler takes ownership of the new handler. The lookup avoids registering PNG a second time
  // when another test has done so.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  const char* folder = std::getenv("VARODYN_SCREENSHOTS");
  image.SaveFile(wxString(folder ? folder : ".") + "/plot-page-walk.png", wxBITMAP_TYPE_PNG);
}

TEST_F(PlotPageSample, MultiPlotOfEveryChannel) {
  ASSERT_EQ(walk->data->GetChannelCount(), 16);
  wxArrayInt channels;
  // Channel items count from 1, unlike the 0-based points, so the curve at index 15 is CH16.
  for (int c = 1; c <= 16; ++c) channels.Add(c);
  MyPlotC3D* page = MultiPlot(wxArrayInt(), channels, 0);
  ASSERT_EQ(page->GetCurveCount(), 16);
  for (int c = 0; c < 16; ++c) EXPECT_DOUBLE_EQ(page->GetCurve(c)->GetTimeStep(), 0.005) << c;
  EXPECT_EQ(page->GetCurve(15)->GetLabel(), "CH16");
  EXPECT_EQ(page->GetPlotKind(), kPlotAnalog);
  EXPECT_DOUBLE_EQ(page->GetDuration(), 9);
}

}  // namespace
