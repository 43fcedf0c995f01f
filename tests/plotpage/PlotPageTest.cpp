// The motion plot page on a hidden motion view: what each constructor builds, the event marks
// and time base it takes from the view, adding, removing and selecting curves, stepping, and
// following the view's time.
#include <gtest/gtest.h>

#include <cmath>

#include "PlotPageSupport.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/MyCurve.h"

using namespace plotpage_test;

namespace {

class PlotPage : public PageFixture {
 protected:
  // Main trial: 3 points and 4 channels over 20 frames at 100 Hz.
  void SetUp() override {
    PageFixture::SetUp();
    // The defaults give 2 samples per frame at 100 Hz, so the analog channels run at 200 Hz with a
    // time step of 0.005 s.
    PageTrial recipe;
    recipe.channels = 4;
    main = Open("main.c3d", recipe);
    ASSERT_NE(main, nullptr);
  }
  // The cast is unchecked: call it only for an index whose curve is known to be a MyCurve.
  MyCurve* CurveAt(MyPlotC3D* page, int i) { return static_cast<MyCurve*>(page->GetCurve(i)); }
  // Gives the position of the current curve by comparing pointers, or -1 when there is none or it
  // is not on the page.
  int CurrentIndex(MyPlotC3D* page) {
    for (int i = 0; i < page->GetCurveCount(); ++i)
      if (page->GetCurve(i) == page->GetCurrentCurve()) return i;
    return -1;
  }

  shapeC3D* main = nullptr;
};

TEST_F(PlotPage, IsKnownByItsClassInfo) {
  MyPlotC3D* page = MultiPlot(Items({0}), Items({}), 0);
  EXPECT_EQ(page->GetClassInfo()->GetClassName(), wxString("MyPlotC3D"));
  EXPECT_TRUE(page->IsKindOf(wxCLASSINFO(wxPlotWindow)));
  EXPECT_EQ(page->GetCanvas(), view);
}

TEST_F(PlotPage, AMultiPlotOfFailedItemsHoldsOnePlaceholderUntilCurvesAreAdded) {
  // All four items miss. Points are 0-based here, so 7 and -1 lie outside 0 to 2; channels are
  // 1-based, so 0 and 5 lie outside 1 to 4.
  MyPlotC3D* page = MultiPlot(Items({7, -1}), Items({0, 5}), 0);
  ASSERT_EQ(page->GetCurveCount(), 1);
  EXPECT_EQ(page->GetCurve(0)->GetTypeName(), "dummy");
  EXPECT_DOUBLE_EQ(page->GetCurve(0)->GetTimeStep(), 0.005);
  EXPECT_EQ(page->GetCurve(0)->GetLastIndex(), 20);  // the view's frame count
  EXPECT_TRUE(page->GetTitle().empty());
  EXPECT_EQ(page->GetPlotKind(), kPlotEmpty);

  // Points are 1-based for AddCurves.
  ASSERT_TRUE(page->AddCurves(Items({2}), Items({}), Files(1, ""), wxArrayString(), 0, false));
  // The placeholder is gone: the three marker curves took its place instead of following it.
  EXPECT_EQ(Types(page), (std::vector<std::string>{"marker", "marker", "marker"}));
  EXPECT_EQ(Labels(page), (std::vector<std::string>{"P1.x", "P1.y", "P1.z"}));
  // After an addition the title is made of the curve labels, each followed by a space, without the
  // order suffix that a constructor can give.
  EXPECT_EQ(page->GetTitle(), "P1.x P1.y P1.z ");
  EXPECT_EQ(page->GetPlotKind(), kPlotMarker);

  // Channels then points together make a mixed page.
  ASSERT_TRUE(page->AddCurves(Items({1}), Items({3}), Files(1, ""), Files(1, ""), 0, false));
  EXPECT_EQ(page->GetPlotKind(), kPlotMixed);
  // Three curves of P1, three of P0 and one of channel C3 make seven.
  EXPECT_EQ(page->GetCurveCount(), 7);
  // Nothing built: false, nothing changes.
  EXPECT_FALSE(page->AddCurves(Items({9}), Items({}), Files(1, ""), wxArrayString(), 0, false));
  EXPECT_EQ(page->GetCurveCount(), 7);
}

TEST_F(PlotPage, AMarkerPlotOfNoneOrFivePlusMarkersIsEmpty) {
  // The counts 0, 5 and 6 are refused before any curve is built, so these pages lack even a
  // placeholder.
  for (const wxArrayInt& items : {Items({}), Items({0, 1, 2, 0, 1}), Items({0, 1, 2, 0, 1, 2})}) {
    MyPlotC3D* page = MarkerPlot(items, 0, false, false);
    EXPECT_EQ(page->GetCurveCount(), 0);
    EXPECT_EQ(page->GetPlotKind(), kPlotEmpty);
  }
  // A usable count whose builder fails shows the placeholder.
  MyPlotC3D* page = MarkerPlot(Items({0, 12}), 0, false, true);
  // Two items are an acceptable count, but point 12 does not exist in a trial of three.
  EXPECT_EQ(Types(page), std::vector<std::string>{"dummy"});
}

TEST_F(PlotPage, KindsAndPalettesFollowTheItems) {
  // This setting is global. PageFixture::TearDown puts the saved colours back, so the change does
  // not reach other tests.
  PlotClassColours().curve = wxColour(10, 20, 30);
  MyPlotC3D* points = MultiPlot(Items({0, 2}), Items({}), 0);
  EXPECT_EQ(points->GetPlotKind(), kPlotMarker);
  EXPECT_EQ(points->GetCurveCount(), 6);
  EXPECT_EQ(points->GetTitle(), " P0  P2  (Position)");
  // The six curves run P0.x, P0.y, P0.z, P2.x, P2.y, P2.z. Index 4 is therefore the second y, and
  // the colour goes by coordinate: 4 % 3 = 1.
  EXPECT_EQ(CurveAt(points, 4)->m_pen.GetColour(), wxColour(0, 196, 0));  // P2.y: entry 1
  EXPECT_EQ(CurveAt(points, 4)->m_penSelected.GetWidth(), 2);

  MyPlotC3D* one = MultiPlot(Items({}), Items({2}), 1);
  EXPECT_EQ(one->GetPlotKind(), kPlotAnalog);
  // Order 1 adds the velocity suffix, here also for a page of channels; order 0 adds one for
  // points alone.
  EXPECT_EQ(one->GetTitle(), " C2  (Velocity)");
  PlotClassColours().curve = wxColour(1, 2, 3);  // later pages take the new colour
  // The page took the configured colour into its palette when it was built, so the later change
  // leaves both the pen and the palette entry as they were.
  EXPECT_EQ(CurveAt(one, 0)->m_pen.GetColour(), wxColour(10, 20, 30));  // entry 5
  EXPECT_EQ(one->GetPaletteColour(5), wxColour(10, 20, 30));

  PageTrial more;
  more.channels = 6;
  // The main trial has only four channels, so channels 5 and 6 need a second file.
  ASSERT_NE(Add("six.c3d", more), nullptr);
  MyPlotC3D* six = MultiPlot(Items({}), Items({1, 2, 3, 4, 5, 6}), 0, Path("six.c3d"));
  ASSERT_EQ(six->GetCurveCount(), 6);
  // Several channels cycle through the first five entries, so the sixth curve starts again at red.
  // Entry 5, the configurable colour, is skipped here although a lone channel uses it.
  const wxColour expected[6] = {{255, 0, 0},   {0, 196, 0},   {0, 0, 255},
                                {0, 255, 255}, {255, 0, 255}, {255, 0, 0}};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(CurveAt(six, j)->m_pen.GetColour(), expected[j]) << j;
  EXPECT_EQ(six->GetTitle(), " C1  C2  C3  C4  C5  C6 ");  // order 0 with channels: no suffix

  MyPlotC3D* mixed = MultiPlot(Items({1}), Items({1}), 0);
  EXPECT_EQ(mixed->GetPlotKind(), kPlotMixed);
  EXPECT_EQ(mixed->GetTitle(), " P1  C1 ");
}

TEST_F(PlotPage, EmgOrderBuildsEmgCurvesWithoutSuffix) {
  // The order argument doubles as a switch: kEmgOrder selects another curve type instead of a
  // derivative.
  MyPlotC3D* page = MultiPlot(Items({}), Items({1, 2}), kEmgOrder);
  EXPECT_EQ(Types(page), (std::vector<std::string>{"emg", "emg"}));
  EXPECT_EQ(page->GetTitle(), " C1  C2 ");
  EXPECT_EQ(page->GetPlotKind(), kPlotAnalog);
  // EMG curves keep the analog rate: 100 frames per second times 2 samples per frame is 200 Hz.
  EXPECT_DOUBLE_EQ(page->GetCurve(0)->GetTimeStep(), 1.0 / 200);

  ASSERT_TRUE(page->AddEmgCurves(Items({3}), Files(1, "")));
  // The constructor reported the same type of curves as analog; the kind turns to EMG only once
  // AddEmgCurves has succeeded.
  EXPECT_EQ(page->GetPlotKind(), kPlotEmg);
  EXPECT_EQ(page->GetCurveCount(), 3);
  // An empty list and a list in which no channel exists both return false.
  EXPECT_FALSE(page->AddEmgCurves(Items({}), wxArrayString()));
  EXPECT_FALSE(page->AddEmgCurves(Items({99}), Files(1, "")));
}

TEST_F(PlotPage, EventsComeFromTheMainTrialAndBordersOnlyFromACutRange) {
  PageTrial recipe;
  recipe.channels = 1;
  recipe.events = {{3, "RHS"}, {9, "LTO"}};
  recipe.extendedEvents = {{5, "Foot Strike", 1}};
  ASSERT_NE(Open("events.c3d", recipe), nullptr);
  PageTrial longer;
  longer.frames = 50;
  // This event belongs to an added trial and must not appear among the page's marks, although the
  // curves are read from that very file.
  longer.events = {{40, "Other"}};
  ASSERT_NE(Add("longer.c3d", longer), nullptr);

  // The curves come from the added trial; the marks and the duration from all.
  MyPlotC3D* page = MultiPlot(Items({0}), Items({}), 0, Path("longer.c3d"));
  ASSERT_EQ(page->GetCurveCount(), 3);
  // 50 frames at 100 Hz give 0.5 s, against 0.2 s for the main trial.
  EXPECT_DOUBLE_EQ(page->GetDuration(), 0.5);  // the longest trial
  EXPECT_DOUBLE_EQ(page->GetEventTimeStep(), 0.01);
  EXPECT_EQ(page->GetCurve(0)->GetDataFileCount(), 1);
  // Two header events come first, then the extended one. The order is by kind and not by frame:
  // frame 5 stands after frame 9.
  ASSERT_EQ(page->GetEventCount(), 3);
  EXPECT_EQ(page->GetEventLabels()[0], "RHS");
  EXPECT_EQ(page->GetEventFrames()[0], 3);
  EXPECT_EQ(page->GetEventContexts()[0], "Header");
  EXPECT_EQ(page->GetEventContexts()[1], "Header");
  EXPECT_EQ(page->GetEventLabels()[2], "Foot Strike");
  EXPECT_EQ(page->GetEventFrames()[2], 5);
  EXPECT_NE(page->GetEventContexts()[2], "Header");
  EXPECT_FALSE(page->GetEventContexts()[2].empty());

  // A cut range adds its borders first, named by their context, and narrows the curves.
  view->SetFirstFrame(2);
  view->SetLastFrame(15);
  // The page does not pick up the new range by itself in this test; ReadEvents rebuilds the marks
  // and also sets the index range of the curves.
  page->ReadEvents();
  // Two borders precede the three events, which moves the first real event to index 2.
  ASSERT_EQ(page->GetEventCount(), 5);
  EXPECT_EQ(page->GetEventContexts()[0], "First Frame");
  EXPECT_EQ(page->GetEventFrames()[0], 2);
  EXPECT_TRUE(page->GetEventLabels()[0].empty());
  EXPECT_EQ(page->GetEventContexts()[1], "Last Frame");
  EXPECT_EQ(page->GetEventFrames()[1], 15);
  EXPECT_EQ(page->GetCurve(0)->GetFirstIndex(), 2);
  EXPECT_EQ(page->GetCurve(0)->GetLastIndex(), 15);
  // With the range starting at frame 0 again there is no first border, so the last border moves up
  // to index 0.
  view->SetFirstFrame(0);
  page->ReadEvents();
  EXPECT_EQ(page->GetEventContexts()[0], "Last Frame");
}

TEST_F(PlotPage, ATrialWithoutRateGivesNoCurveAndNoDuration) {
  main->data->pointRate = 0;
  main->data->analogRate = 0;
  // The rates are changed behind the shape's back, so it is rebuilt before a page reads it.
  main->Rebuild(false);
  MyPlotC3D* page = MultiPlot(Items({0}), Items({1}), 0);
  EXPECT_EQ(Types(page), std::vector<std::string>{"dummy"});
  EXPECT_EQ(page->GetDuration(), 0);
  // A time step taken as 1 / rate would be infinite here; the page has to give a finite value even
  // without a rate.
  EXPECT_TRUE(std::isfinite(page->GetEventTimeStep()));
}

TEST_F(PlotPage, MarkerAndAnalogPagesStepWithWrapping) {
  // Item 2 is the last of the three points, so the first step forward already wraps.
  MyPlotC3D* page = MarkerPlot(Items({2}), 0, false, false);
  EXPECT_EQ(page->GetTitle(), "P2 (Position)");
  page->PlotNextSource();  // last point to the first
  EXPECT_EQ(Labels(page), (std::vector<std::string>{"P0.x", "P0.y", "P0.z"}));
  EXPECT_EQ(page->GetTitle(), "P0 (Position)");
  // The trial is in millimetres and the curve in metres: 100 + 10 + 4 = 114 mm must read as 0.114.
  EXPECT_NEAR(page->GetCurve(1)->GetY(4), PointValue(0, 4, 1) / 1000, 1e-6);
  page->PlotPreviousSource();  // first point to the last
  EXPECT_EQ(Labels(page)[2], "P2.z");
  EXPECT_NEAR(page->GetCurve(2)->GetY(4), PointValue(2, 4, 2) / 1000, 1e-6);
  // Reloading rebuilds the curves from the current source, P2, and not from the one the page was
  // first built with.
  page->ReloadCurves();
  EXPECT_EQ(Labels(page)[0], "P2.x");

  MyPlotC3D* analog = MultiPlot(Items({}), Items({1, 4}), 0);
  // Each curve steps on its own by one channel and wraps separately, so the pair keeps its order
  // and does not get sorted.
  analog->PlotPreviousSource();  // C1 to C4, C4 to C3
  EXPECT_EQ(Labels(analog), (std::vector<std::string>{"C4", "C3"}));
  EXPECT_EQ(analog->GetTitle(), "C4 C3 ");
  // GetChannel is 0-based, so label C4 is channel 3.
  EXPECT_EQ(static_cast<MyAnalogCurve*>(analog->GetCurve(0))->GetChannel(), 3);
  // Analog values are not scaled: 0.5 * 4 * 7 = 14 is expected as written.
  EXPECT_DOUBLE_EQ(analog->GetCurve(0)->GetY(7), ChannelValue(3, 7));
  analog->PlotNextSource();  // C4 wraps to C1
  EXPECT_EQ(Labels(analog), (std::vector<std::string>{"C1", "C4"}));

  // Other kinds do not step.
  MyPlotC3D* distance = MarkerPlot(Items({0, 1}), 0, false, true);
  // The labels are recorded first, because stepping and reloading must both leave a distance page
  // as it is.
  const std::vector<std::string> before = Labels(distance);
  distance->PlotNextSource();
  distance->ReloadCurves();
  EXPECT_EQ(Labels(distance), before);
}

TEST_F(PlotPage, TwoPointsWithDistanceBuildOnlyTheDistance) {
  MyPlotC3D* page = MultiPlot(Items({9}), Items({}), 0);
  ASSERT_EQ(Types(page), std::vector<std::string>{"dummy"});
  ASSERT_TRUE(page->AddCurves(Items({1, 3}), Items({}), Files(2, ""), wxArrayString(), 0, true));
  // Here the placeholder stays in front of the four distance curves, unlike with added marker
  // curves. The items 1 and 3 are 1-based and mean P0 and P2.
  EXPECT_EQ(Types(page),
            (std::vector<std::string>{"dummy", "distance", "distance", "distance", "distance"}));
  EXPECT_EQ(page->GetPlotKind(), kPlotDistance);
  EXPECT_EQ(page->GetTitle(), "Distance [P0 - P2]");  // the builder's own title

  MyPlotC3D* xy = MarkerPlot(Items({0, 4}), 0, true, false);
  // An xy page accepts neither more markers nor EMG curves, even when the items themselves are
  // valid; its single curve remains.
  EXPECT_FALSE(xy->AddCurves(Items({1}), Items({}), Files(1, ""), wxArrayString(), 0, false));
  EXPECT_FALSE(xy->AddEmgCurves(Items({1}), Files(1, "")));
  EXPECT_EQ(xy->GetCurveCount(), 1);
}

TEST_F(PlotPage, RemovingAFilesCurvesSelectsTheSecondRemaining) {
  PageTrial other;
  other.channels = 2;
  ASSERT_NE(Add("other.c3d", other), nullptr);
  const wxString mainName = main->GetFileName(), otherName = Path("other.c3d");
  wxArrayString files;
  files.Add(mainName);
  files.Add(otherName);
  files.Add(mainName);
  // Whichever curve was current, the removed one included.
  for (int current = 0; current < 3; ++current) {
    SCOPED_TRACE(current);
    // The constructor is called directly because the MultiPlot helper gives every channel the same
    // file, and this test needs the files interleaved.
    auto* page =
        Keep(new MyPlotC3D(frame, view, Items({}), Items({1, 2, 3}), wxArrayString(), files, 0));
    ASSERT_EQ(page->GetCurveCount(), 3);
    page->SetCurrentCurve(page->GetCurve(current));
    // Curve 1 is the only one from the other trial, so its removal leaves the two curves of the
    // main file.
    const wxString removed = page->GetCurve(1)->GetFileName();
    EXPECT_FALSE(page->RemoveCurvesOfFile(wxString()));
    EXPECT_FALSE(page->RemoveCurvesOfFile(removed.Upper()));  // case counts
    ASSERT_TRUE(page->RemoveCurvesOfFile(removed));
    ASSERT_EQ(page->GetCurveCount(), 2);
    // The selection is reset to index 1 regardless of what was current, so it does not follow a
    // surviving curve: with curve 0 current before, the selection still moves.
    EXPECT_EQ(CurrentIndex(page), 1);
    // No curve of that file is left, so a repeated call reports that nothing was removed.
    EXPECT_FALSE(page->RemoveCurvesOfFile(removed));
  }
}

TEST_F(PlotPage, SelectionWrapsAtEitherEnd) {
  MyPlotC3D* page = MultiPlot(Items({0}), Items({}), 0);
  ASSERT_EQ(CurrentIndex(page), 0);
  page->SelectPreviousCurve();
  // Going back from index 0 lands on the last of the three curves, index 2.
  EXPECT_EQ(CurrentIndex(page), 2);
  page->SelectNextCurve();
  EXPECT_EQ(CurrentIndex(page), 0);
  page->SelectNextCurve();
  EXPECT_EQ(CurrentIndex(page), 1);
  page->SelectPreviousCurve();
  EXPECT_EQ(CurrentIndex(page), 0);

  MyPlotC3D* empty = MarkerPlot(Items({}), 0, false, false);
  // Without curves both steps must do nothing and leave the current curve null.
  empty->SelectNextCurve();
  empty->SelectPreviousCurve();
  EXPECT_EQ(empty->GetCurrentCurve(), nullptr);
}

TEST_F(PlotPage, FollowsTheViewsTimeWithinTheDuration) {
  MyPlotC3D* page = MultiPlot(Items({0}), Items({}), 0);
  ASSERT_DOUBLE_EQ(page->GetDuration(), 0.2);
  view->SetTime(0.1, true);
  // SyncToCanvas copies both the playing state and the time, so both are set on the view first.
  view->SetPlaying(true);
  page->SyncToCanvas();
  EXPECT_TRUE(page->IsPlaying());
  EXPECT_NEAR(page->GetCursorTime(), 0.1, 1e-9);

  // The duration itself lies outside: the cursor stays.
  view->SetPlaying(false);
  // The time is written to the member directly, which PageView makes public, to place the view
  // exactly at the end. Valid cursor times run from 0 up to but not including the duration, so 0.2
  // is not taken over while the playing state still is.
  view->currentTime = 0.2;
  page->SyncToCanvas();
  EXPECT_FALSE(page->IsPlaying());
  EXPECT_NEAR(page->GetCursorTime(), 0.1, 1e-9);
}

TEST_F(PlotPage, SharedZoomReachesTheViewsFrame) {
  MyPlotC3D* page = MultiPlot(Items({0}), Items({}), 0);
  // SameZoomX is static and shared by all plot windows. It is restored right after the zoom so
  // that later tests start with the old value.
  const bool saved = wxPlotWindow::SameZoomX;
  wxPlotWindow::SameZoomX = true;
  // Commands recorded during construction are dropped, so the list below holds just what ZoomIn
  // sent.
  frame->received.clear();
  page->ZoomIn();
  wxPlotWindow::SameZoomX = saved;
  EXPECT_EQ(frame->received, std::vector<int>{kPlotSharedZoomCommand});
  EXPECT_EQ(kPlotSharedZoomCommand, 6925);
}

}  // namespace
