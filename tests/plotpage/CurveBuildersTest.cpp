// The curve builders of the plot page: which curves each selection makes, their labels, pens
// and scale, the page's title and kind, and the selections they refuse.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelTrial.h"
#include "PlotPageSupport.h"
#include "plot/curves/MyCurve.h"

using namespace plotpage_test;

namespace {

using Strings = std::vector<std::string>;

// Each test starts with main.c3d open as the main trial: four markers, P0 to P3, and two analog
// channels, C1 and C2. Markers are selected from 0 and channels from 1, so the first refused
// indexes are marker 4 and channels 0 and 3.
class CurveBuilders : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    PageTrial recipe;
    recipe.markers = 4;
    recipe.channels = 2;
    main = Open("main.c3d", recipe);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use main without
    // checking it again.
    ASSERT_NE(main, nullptr);
  }
  // The cast is unchecked: i must be below the curve count and the curve must really be a MyCurve.
  MyCurve* CurveAt(MyPlotC3D* page, int i) { return static_cast<MyCurve*>(page->GetCurve(i)); }

  shapeC3D* main = nullptr;
};

// Orders 0, 1 and 2 give position, velocity and acceleration. Order 3 is none of these: the labels
// fall back to the plain coordinates and the title is the bare marker name, yet the curves still
// report order 3.
TEST_F(CurveBuilders, MarkerPlotsOfEveryOrder) {
  struct Case {
    int order;
    bool norm;
    Strings labels;
    const char* title;
  } cases[] = {
      {0, false, {"P1.x", "P1.y", "P1.z"}, "P1 (Position)"},
      {0, true, {"P1.x", "P1.y", "P1.z"}, "P1 (Position)"},  // no norm of positions
      {1, false, {"P1.vx", "P1.vy", "P1.vz"}, "P1 (Velocity)"},
      {1, true, {"P1.vx", "P1.vy", "P1.vz", "P1.vn"}, "P1 (Velocity)"},
      {2, true, {"P1.ax", "P1.ay", "P1.az", "P1.an"}, "P1 (Acceleration)"},
      {3, false, {"P1.x", "P1.y", "P1.z"}, "P1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.order << c.norm);
    // Set before the page is built, because the build decides whether the fourth curve, the norm,
    // is added.
    PlotProgramOptions().calcNorm = c.norm;
    // The two flags pick the kind of plot: the first asks for an XY curve, the second for a
    // distance. With both off, one item gives a marker plot and two to four items give an angle.
    MyPlotC3D* page = MarkerPlot(Items({1}), c.order, false, false);
    EXPECT_EQ(Labels(page), c.labels);
    EXPECT_EQ(page->GetTitle(), c.title);
    EXPECT_EQ(page->GetPlotKind(), kPlotMarker);
    // The points are stored in millimetres and shown in metres, hence a divisor of 1000.
    EXPECT_DOUBLE_EQ(page->GetUnitScale(), 1000);
    for (int i = 0; i < page->GetCurveCount(); ++i) {
      EXPECT_EQ(CurveAt(page, i)->m_pen.GetColour(), page->GetPaletteColour(i));
      EXPECT_EQ(CurveAt(page, i)->GetCanvas(), view);
      EXPECT_EQ(CurveAt(page, i)->GetDerivativeOrder(), c.order);
    }
  }
}

// Only orders 1 and 2 change the quantity; anything else, such as 5 or -1, gives the plain
// distance.
TEST_F(CurveBuilders, DistancesByOrder) {
  struct Case {
    int order;
    Strings labels;
    const char* title;
  } cases[] = {
      {0, {"dx", "dy", "dz", "D"}, "Distance [P0 - P3]"},
      {1, {"vx", "vy", "vz", "|V|"}, "Relative velocity [P0 - P3]"},
      {2, {"ax", "ay", "az", "|A|"}, "Relative acceleration [P0 - P3]"},
      {5, {"dx", "dy", "dz", "D"}, "Distance [P0 - P3]"},
      {-1, {"dx", "dy", "dz", "D"}, "Distance [P0 - P3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    MyPlotC3D* page = MarkerPlot(Items({0, 3}), c.order, false, true);
    EXPECT_EQ(Labels(page), c.labels);
    EXPECT_EQ(page->GetTitle(), c.title);
    EXPECT_EQ(page->GetPlotKind(), kPlotDistance);
    // Unlike marker curves, which keep an odd order as given, the distance norm reports the order
    // actually used: 5 and -1 both become 0.
    EXPECT_EQ(CurveAt(page, 3)->GetDerivativeOrder(), c.order == 1 || c.order == 2 ? c.order : 0);
    EXPECT_DOUBLE_EQ(page->GetCurve(0)->GetTimeStep(), 0.01);
  }
  // The norm in metres: the points lie 300 mm apart on each axis.
  MyPlotC3D* page = MarkerPlot(Items({0, 3}), 0, false, true);
  // Curve 3 is the norm, after the three components: the root of 3 x 0.3 squared, about 0.52 m.
  EXPECT_NEAR(page->GetCurve(3)->GetY(5), std::sqrt(3.0) * 0.3, 1e-9);
}

// Two markers give one segment; three give two segments that share the first marker; four give two
// separate segments.
TEST_F(CurveBuilders, AnglesOfTwoThreeAndFourMarkers) {
  struct Case {
    wxArrayInt items;
    int order;
    const char* title;
  } cases[] = {
      {Items({0, 1}), 0, "Angle [P0-P1]"},
      {Items({0, 1, 2}), 0, "Angle [P0-P1,P0-P2]"},
      {Items({0, 1, 2, 3}), 0, "Angle [P0-P1,P2-P3]"},
      {Items({0, 1, 2}), 1, "Angle Velocity [P0-P1,P0-P2]"},
      {Items({0, 1}), 2, "Angle Acceleration [P0-P1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    MyPlotC3D* page = MarkerPlot(c.items, c.order, false, false);
    EXPECT_EQ(Labels(page), (Strings{"Rx", "Ry", "Rz", "A"}));
    EXPECT_EQ(page->GetTitle(), c.title);
    EXPECT_EQ(page->GetPlotKind(), kPlotAngle);
    EXPECT_DOUBLE_EQ(page->GetUnitScale(), 1);
    // The factor is 180 / pi: angles are computed in radians and the curve's scale turns them into
    // degrees. The page's unit scale stays 1, as an angle has no length unit.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(CurveAt(page, i)->GetScale(), 57.29577951308232);
  }
  // A planar trial has one spatial angle.
  main->data->dimension = 2;
  delete main->data->points;
  // Eight rows are four markers of two coordinates, so a row is marker x 2 + coordinate: row 2 is
  // P1.x and row 5 is P2.y. The matrix has to match the dimension set above.
  main->data->points = new Matrix2D(8, 20);
  for (int f = 0; f < 20; ++f) {
    main->data->points->Set(2, f, 1);  // P1 at (1, 0), P2 at (0, 1), P0 at the origin
    main->data->points->Set(5, f, 1);
  }
  MyPlotC3D* planar = MarkerPlot(Items({0, 1, 2}), 0, false, false);
  EXPECT_EQ(Labels(planar), Strings{"Angle"});
  EXPECT_EQ(CurveAt(planar, 0)->m_pen.GetColour(), planar->GetPaletteColour(0));
  // Seen from P0, P1 lies along x and P2 along y, so the angle is 90 degrees in each frame.
  EXPECT_NEAR(planar->GetCurve(0)->GetY(3), 90, 1e-9);
  main->data->dimension = 1;  // one value per point makes no angle
  // The two -1 stand for no third and no fourth marker. The refused build leaves the page's single
  // curve in place.
  EXPECT_FALSE(planar->BuildAngleCurves(main, 0, 1, -1, -1, 0));
  EXPECT_EQ(planar->GetCurveCount(), 1);
}

// Markers picked in two trials: each is read from its own. Q5 exists in the added trial only.
TEST_F(CurveBuilders, DistanceAndAngleOfMarkersInTwoTrials) {
  PageTrial recipe;
  recipe.markers = 6;
  recipe.frames = 12;
  recipe.pointPrefix = "Q";
  ASSERT_NE(Add("other.c3d", recipe), nullptr);
  // This list runs parallel to the items: its first entry tells where item 0 is read, its second
  // where item 5 is.
  wxArrayString files;
  files.Add(wxString());
  files.Add(wxString::FromUTF8(Path("other.c3d")));
  auto* distance = Keep(new MyPlotC3D(frame, view, false, Items({0, 5}), files, 0, false, true));
  EXPECT_EQ(distance->GetTitle(), "Distance [P0 - Q5]");
  ASSERT_EQ(distance->GetCurveCount(), 4);
  // Q5 lies 500 mm from P0 on each axis, over the 12 frames both trials hold.
  EXPECT_EQ(distance->GetCurve(3)->GetLength(), 12);
  EXPECT_NEAR(distance->GetCurve(0)->GetY(7), 0.5, 1e-9);
  EXPECT_NEAR(distance->GetCurve(3)->GetY(7), std::sqrt(3.0) * 0.5, 1e-9);

  // The same pair with the distance flag off gives the angle of the segment P0-Q5; its fourth
  // curve is about 54.74 degrees.
  auto* angle = Keep(new MyPlotC3D(frame, view, false, Items({0, 5}), files, 0, false, false));
  EXPECT_EQ(angle->GetTitle(), "Angle [P0-Q5]");
  ASSERT_EQ(angle->GetCurveCount(), 4);
  // The segment along (1, 1, 1) against Z.
  EXPECT_NEAR(angle->GetCurve(3)->GetY(4), std::acos(1 / std::sqrt(3.0)) * 57.29577951308232,
              1e-9);
}

TEST_F(CurveBuilders, XYCurveNamesItsTwoComponents) {
  // An XY item packs marker and component as marker x 3 + component: 0 is P0.x and 7 is P2.y. The
  // first item is the X axis, the second the Y axis.
  MyPlotC3D* page = MarkerPlot(Items({0 * 3 + 0, 2 * 3 + 1}), 0, true, false);
  EXPECT_EQ(Labels(page), Strings{"[XY] P0.x P2.y"});
  EXPECT_EQ(page->GetTitle(), "XY curve  : P2.y=f(P0.x)");
  EXPECT_EQ(page->GetPlotKind(), kPlotXY);
  EXPECT_TRUE(page->IsXYPlot());
  // The single XY curve takes the class colour, not the first palette entry.
  EXPECT_EQ(CurveAt(page, 0)->m_pen.GetColour(), PlotClassColours().curve);
  EXPECT_NEAR(page->GetCurve(0)->GetX(6), PointValue(0, 6, 0) / 1000, 1e-9);
  EXPECT_NEAR(page->GetCurve(0)->GetY(6), PointValue(2, 6, 1) / 1000, 1e-9);
}

TEST_F(CurveBuilders, AnalogPensAndRefusedSelections) {
  // No items: the page starts without curves, so the analog curves below are numbered from 0.
  MyPlotC3D* page = MarkerPlot(Items({}), 0, false, false);
  PlotClassColours().curve = wxColour(7, 8, 9);  // what new curves get; palette entry 5 kept
  // The palette index counts only when the flag before it is true. The next two calls pass false,
  // so 6 and -1 are both ignored and the class colour is used.
  ASSERT_TRUE(page->BuildAnalogCurve(main, 2, true, 5, 0));
  ASSERT_TRUE(page->BuildAnalogCurve(main, 1, false, 6, 0));
  ASSERT_TRUE(page->BuildAnalogCurve(main, 1, false, -1, 0));
  EXPECT_EQ(CurveAt(page, 0)->m_pen.GetColour(), page->GetPaletteColour(5));
  EXPECT_NE(page->GetPaletteColour(5), wxColour(7, 8, 9));
  EXPECT_EQ(CurveAt(page, 1)->m_pen.GetColour(), wxColour(7, 8, 9));
  EXPECT_EQ(CurveAt(page, 2)->m_pen.GetColour(), wxColour(7, 8, 9));
  // The first curve names the page; adding C1 afterwards leaves the title alone.
  EXPECT_EQ(page->GetTitle(), "C2");
  EXPECT_EQ(Labels(page), (Strings{"C2", "C1", "C1"}));
  EXPECT_DOUBLE_EQ(page->GetCurve(0)->GetTimeStep(), 1.0 / 200);
  EXPECT_EQ(page->GetPlotKind(), kPlotAnalog);

  // Refused selections change neither the curves nor the kind.
  struct Refusal {
    const char* what;
    // The builders run while the array is being filled, one after another on the same page, so the
    // checks after the loop cover the effect of all of them together.
    bool built;
  } refusals[] = {
      {"channel 0", page->BuildAnalogCurve(main, 0, false, 0, 0)},
      {"channel 3", page->BuildAnalogCurve(main, 3, false, 0, 0)},
      {"emg channel 3", page->BuildAnalogCurve(main, 3, false, 0, kEmgOrder)},
      {"no source", page->BuildMarkerCurves(nullptr, 0, false, 0)},
      {"point 4", page->BuildMarkerCurves(main, 4, false, 0)},
      {"point -1", page->BuildMarkerCurves(main, -1, false, 0)},
      {"angle C = 4", page->BuildAngleCurves(main, 0, 1, 4, -1, 0)},
      {"angle D = -2", page->BuildAngleCurves(main, 0, 1, 2, -2, 0)},
      {"distance B = 4", page->BuildDistanceCurves(main, 0, 4, 0)},
      {"xy component 3", page->BuildXYCurve(main, 0, 3, 1, 0)},
      {"xy point 4", page->BuildXYCurve(main, 0, 0, 4, 0)},
  };
  for (const Refusal& r : refusals) EXPECT_FALSE(r.built) << r.what;
  EXPECT_EQ(page->GetCurveCount(), 3);
  EXPECT_EQ(page->GetPlotKind(), kPlotAnalog);
}

TEST_F(CurveBuilders, PointsTakeTheScaleOfTheirOwnUnit) {
  PageTrial metres;
  metres.unit = "m";
  ASSERT_NE(Add("metres.c3d", metres), nullptr);
  const wxString file = Path("metres.c3d");
  MyPlotC3D* marker = MarkerPlot(Items({1}), 0, false, false, file);
  EXPECT_DOUBLE_EQ(marker->GetUnitScale(), 1);
  EXPECT_NEAR(marker->GetCurve(0)->GetY(2), PointValue(1, 2, 0), 1e-4);  // metres as stored
  MyPlotC3D* distance = MarkerPlot(Items({0, 1}), 0, false, true, file);
  EXPECT_DOUBLE_EQ(distance->GetUnitScale(), 1);
  EXPECT_NEAR(distance->GetCurve(0)->GetY(2), 100, 1e-9);
  // Items 3 and 4 are P1.x and P1.y by the marker x 3 + component rule.
  MyPlotC3D* xy = MarkerPlot(Items({3, 4}), 0, true, false, file);
  EXPECT_DOUBLE_EQ(xy->GetUnitScale(), 1);
  EXPECT_NEAR(xy->GetCurve(0)->GetY(2), PointValue(1, 2, 1), 1e-9);
}

TEST_F(CurveBuilders, LabelsInLatin1ReachTheTitle) {
  PageTrial recipe;
  recipe.pointPrefix = "Genou\xE9";  // a Latin-1 e acute, not UTF-8
  ASSERT_NE(Add("latin.c3d", recipe), nullptr);
  MyPlotC3D* page = MarkerPlot(Items({0}), 0, false, false, Path("latin.c3d"));
  // The literal is split because a hex escape takes every hex digit that follows: written
  // together, the marker's 0 would become part of the escape.
  EXPECT_EQ(page->GetTitle(), wxString::FromUTF8("Genou\xC3\xA9"
                                                 "0 (Position)"));
  EXPECT_EQ(page->GetCurve(0)->GetLabel(), wxString::FromUTF8("Genou\xC3\xA9"
                                                              "0.x"));
}

TEST_F(CurveBuilders, ModelQuantities) {
  ASSERT_TRUE(trial_test::WriteModelTrial(Path("leg.c3d")));
  trial_test::WriteModelFile(Path("leg.kv4"));
  ASSERT_TRUE(view->AddShape(Path("leg.c3d"), 0));
  auto* leg = dynamic_cast<shapeC3D*>(view->FindShape(Path("leg.c3d")));
  ASSERT_NE(leg, nullptr);
  ASSERT_TRUE(leg->RunModelFile(Path("leg.kv4")));
  const wxString file = Path("leg.c3d");

  // Set before the plot is built, as the unit in its title follows from it.
  leg->GetModel()->Degre = true;
  // The third argument is the joint and the fourth the quantity; -1 marks a selector that is not
  // used. The orientation plot below selects a segment through the first argument instead.
  MyPlotC3D* angle = ModelPlot(-1, -1, 0, 9, file);
  EXPECT_EQ(angle->GetPlotKind(), kPlotModel);
  EXPECT_EQ(Labels(angle), (Strings{"Theta x", "Theta y", "Theta z", "Theta  "}));
  EXPECT_EQ(angle->GetTitle(), leg->GetModel()->GetJointName(0) + "  Angular Position (deg)");
  EXPECT_EQ(CurveAt(angle, 2)->m_pen.GetColour(), angle->GetPaletteColour(2));
  angle->PlotNextSource();
  EXPECT_EQ(angle->GetTitle(), leg->GetModel()->GetJointName(1) + "  Angular Position (deg)");
  // The step past the last joint wraps round: 0, 1, then 0 again.
  angle->PlotNextSource();
  EXPECT_EQ(angle->GetTitle(), leg->GetModel()->GetJointName(0) + "  Angular Position (deg)");

  leg->GetModel()->AngleType = 0;  // Euler angles: three rows
  MyPlotC3D* orientation = ModelPlot(2, -1, -1, 6, file);
  EXPECT_EQ(Labels(orientation), (Strings{"e1", "e2", "e3"}));
  EXPECT_EQ(orientation->GetTitle(), "Foot Euler XYZ");
  // Stepping works on segments too: from segment 2, the foot, back to 1, the shank.
  orientation->PlotPreviousSource();
  EXPECT_EQ(orientation->GetTitle(), "Shank Euler XYZ");

  // Nothing to plot: the placeholder, kind 8.
  for (MyPlotC3D* empty : {ModelPlot(0, -1, -1, 30, file), ModelPlot(-1, -1, 5, 9, file),
                           ModelPlot(0, -1, -1, 0, Path("absent.c3d")),
                           ModelPlot(0, -1, -1, 0)}) {  // the main trial has no model
    // An unplottable quantity, a joint out of range, a file that is not loaded and a trial without
    // a model all end the same way: one placeholder curve and no title, so the page is never
    // without a curve.
    EXPECT_EQ(Types(empty), Strings{"dummy"});
    EXPECT_EQ(empty->GetPlotKind(), kPlotEmpty);
    EXPECT_TRUE(empty->GetTitle().empty());
  }
}

}  // namespace
