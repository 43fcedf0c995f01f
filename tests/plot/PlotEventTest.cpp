// The plot events: their types, what they carry and how they reach the frame.
#include "PlotTestSupport.h"

namespace {

// Only the distances from the first type count, not its own number; a type allocated between these
// four would break the test.
TEST(PlotEvent, TypesAreAllocatedInOrder) {
  const wxEventType selecting = PLOT_CURVE_SELECTING;
  EXPECT_EQ(wxEventType(PLOT_CURVE_SELECTED), selecting + 1);
  EXPECT_EQ(wxEventType(PLOT_CURVE_CLICK), selecting + 2);
  EXPECT_EQ(wxEventType(PLOT_CURVE_DCLICK), selecting + 3);
}

// The fields are checked at their defaults first, then set to other values, so a copy that lost
// one would show up.
TEST(PlotEvent, CarriesCurveZoomPositionAndTimeAlsoInACopy) {
  TestCurve curve({1, 2, 3});
  wxPlotEvent event(PLOT_CURVE_CLICK, 42);
  EXPECT_EQ(event.GetCurve(), nullptr);
  EXPECT_EQ(event.GetZoom(), 1.0);
  EXPECT_EQ(event.GetPosition(), 0);
  EXPECT_EQ(event.GetTime(), 0);
  EXPECT_TRUE(event.IsAllowed());
  EXPECT_TRUE(event.IsCommandEvent());
  event.SetCurve(&curve);
  event.SetZoom(2.5);
  event.SetPosition(7);
  event.SetTime(0.07);
  // Clone hands over a new event that the caller must delete. The cast below fails if the copy is
  // only of a base class.
  std::unique_ptr<wxEvent> copy(event.Clone());
  auto* plotCopy = dynamic_cast<wxPlotEvent*>(copy.get());
  ASSERT_NE(plotCopy, nullptr);
  // The copy points to the same curve; the curve itself is not duplicated.
  EXPECT_EQ(plotCopy->GetCurve(), &curve);
  EXPECT_EQ(plotCopy->GetZoom(), 2.5);
  EXPECT_EQ(plotCopy->GetPosition(), 7);
  EXPECT_EQ(plotCopy->GetTime(), 0.07);
  EXPECT_EQ(plotCopy->GetId(), 42);
  EXPECT_EQ(plotCopy->GetEventType(), wxEventType(PLOT_CURVE_CLICK));
}

using PlotEvents = PlotFixture;

TEST_F(PlotEvents, SelectedReachesTheParentFrameAtOnce) {
  Destroy();
  frame = new wxFrame(nullptr, wxID_ANY, "plot test");
  plot = new wxPlotWindow(frame, false, 1234);
  TestCurve* a = Add({1});
  TestCurve* b = Add({1});
  std::vector<wxPlotEvent> seen;
  // Bound on the frame, not the plot, so the event has to travel up from the child window.
  frame->Bind(PLOT_CURVE_SELECTED, [&](wxPlotEvent& e) { seen.push_back(e); });
  plot->SetZoomX(2);
  // The first curve added is current until here, so choosing b is a real change.
  plot->SetCurrentCurve(b);
  ASSERT_EQ(seen.size(), 1u);  // before SetCurrentCurve returned
  EXPECT_EQ(seen[0].GetCurve(), b);
  EXPECT_EQ(seen[0].GetEventObject(), plot);
  EXPECT_EQ(seen[0].GetId(), 1234);
  EXPECT_EQ(seen[0].GetZoom(), 2);
  EXPECT_EQ(seen[0].GetPosition(), 0);
  EXPECT_EQ(seen[0].GetTime(), 0);
  EXPECT_EQ(b->plotBufferCalls, 1);
  // A null curve is ignored: b stays current and no further event arrives.
  plot->SetCurrentCurve(nullptr);
  EXPECT_EQ(plot->GetCurrentCurve(), b);
  EXPECT_EQ(seen.size(), 1u);
  (void)a;
}

}  // namespace
