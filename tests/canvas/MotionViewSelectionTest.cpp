// The motion view's selection side: hit records decoded to shapes and items, what each kind of
// press or hover does with them, the status bar and tooltip, the context menu's items by
// selection and follow state and its commands, and the shape orientation.
#include <wx/statusbr.h>

#include <cmath>

#include "CanvasTestSupport.h"
#include "MotionViewSupport.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

using namespace motionview_test;

namespace {

// Hit records of GL_SELECT: name count, two depths, the names.
std::vector<GLuint> Hits(const std::vector<std::vector<GLuint>>& records) {
  std::vector<GLuint> buffer;
  for (const auto& names : records) {
    buffer.push_back(GLuint(names.size()));
    buffer.push_back(0);
    buffer.push_back(0);
    buffer.insert(buffer.end(), names.begin(), names.end());
  }
  return buffer;
}

struct SelectionView {
  Scratch folder;
  ScratchConfig installed{folder};
  RecordingFrame* frame = new RecordingFrame;
  TestView* view = new TestView(frame);
  wxStatusBar* bar = frame->CreateStatusBar(4);

  SelectionView() {
    view->SetMainFrame(frame);
    view->SetStatusBar(bar);
    view->SetCurrent(true);
  }
  ~SelectionView() {
    CurrentTrialSettings().useEditData = false;
    frame->Destroy();
  }
  // A trial of three markers M1 to M3 as main shape.
  shapeC3D* LoadTrial(const char* name = "walk.c3d") {
    TrialRecipe recipe;
    recipe.markers = 3;
    const std::string file = folder.File(name);
    EXPECT_TRUE(WriteTrial(file, recipe));
    EXPECT_TRUE(view->LoadShapeAndMotion(file, 0));
    view->SetShowToolTips(true);
    return dynamic_cast<shapeC3D*>(view->GetMainShape());
  }
  // Runs the hit processing as after a mouse event of that kind.
  void Process(int dragMode, const std::vector<std::vector<GLuint>>& records, bool additive,
               bool alt = false, bool ctrl = false) {
    view->dragMode = dragMode;
    view->additivePick = additive;
    view->altDown = alt;
    view->controlDown = ctrl;
    const std::vector<GLuint> buffer = Hits(records);
    view->ProcessHits(int(records.size()), buffer.data());
    EXPECT_EQ(view->dragMode, 0);
  }
};

TEST(MotionViewPicking, NamesDecodeToTheirShapeAndItem) {
  SelectionView s;
  auto* main = new RecordingShape;
  auto* second = new RecordingShape;
  s.view->AdoptMain(main);
  s.view->AdoptAdded(second, 2000);
  struct Case {
    const char* what;
    std::vector<std::vector<GLuint>> records;
    RecordingShape* shape;  // null: nothing picked
    int item;
  };
  const Case cases[] = {
      {"a main item", {{1, 5}}, main, 5},
      {"the largest main item", {{1, 999}}, main, 999},
      {"an item of the shape 2000", {{2001, 2003}}, second, 3},
      {"no shape 1000", {{1001, 1500}}, nullptr, 0},
      {"a model part", {{1, 100004}}, main, 100004},
      {"name 0", {{1, 0}}, nullptr, 0},
      {"one name only", {{1}}, nullptr, 0},
      {"the last record wins", {{1, 5}, {2001, 2007}}, second, 7},
      {"...in either order", {{2001, 2007}, {1, 6}, {1}}, main, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main->calls.clear();
    second->calls.clear();
    s.Process(4, c.records, true);
    for (RecordingShape* shape : {main, second}) {
      std::vector<std::string> expected{"Highlight 0 -1"};
      if (shape == c.shape) expected.push_back("Highlight 1 " + std::to_string(c.item));
      EXPECT_EQ(shape->calls, expected);
    }
  }
  // A left press picks into the shape with its next order; an overflowed buffer is no hit.
  main->calls.clear();
  main->maxOrder = 2;
  s.Process(1, {{1, 8}}, false);
  EXPECT_EQ(main->calls, (std::vector<std::string>{"Highlight 0 -1", "Select 0 -1", "Select 1 8"}));
  EXPECT_EQ(s.bar->GetStatusText(0), "item8");
  main->calls.clear();
  s.view->dragMode = 6;
  s.view->ProcessHits(-1, nullptr);
  EXPECT_EQ(main->calls, (std::vector<std::string>{"Highlight 0 -1", "Select 0 -1"}));
}

TEST(MotionViewPicking, PressesSelectHoverHighlights) {
  SelectionView s;
  shapeC3D* trial = s.LoadTrial();
  ASSERT_NE(trial, nullptr);
  const auto order = [&](int id) { return trial->IsSelected(id); };

  s.Process(1, {{1, 1}}, false);  // left on M1
  s.Process(1, {{1, 2}}, false);  // left on M2 replaces it
  EXPECT_EQ(order(1), 0);
  EXPECT_EQ(order(2), 1);
  EXPECT_EQ(s.bar->GetStatusText(0), "M2");
  EXPECT_NE(std::find(s.frame->received.begin(), s.frame->received.end(), -1),
            s.frame->received.end());
  s.Process(1, {{1, 3}}, true);  // Ctrl+left adds with the next order
  EXPECT_EQ(order(2), 1);
  EXPECT_EQ(order(3), 2);
  EXPECT_FALSE(trial->markers[2].editable);

  // Right presses and Alt+left make the item editable only with Edit Data on.
  s.Process(2, {{1, 1}}, true);
  EXPECT_EQ(order(1), 3);
  EXPECT_FALSE(trial->markers[0].editable);
  CurrentTrialSettings().useEditData = true;
  s.Process(2, {{1, 1}}, true);
  EXPECT_TRUE(trial->markers[0].editable);
  s.Process(1, {{1, 2}}, true, true);
  EXPECT_TRUE(trial->markers[1].editable);
  s.Process(1, {{1, 3}}, true, false);
  EXPECT_FALSE(trial->markers[2].editable);

  // A handle's name sets the grabbed handle (name 2 is handle 0).
  s.Process(1, {{1, 3, 4}}, true);
  EXPECT_EQ(s.view->activeHandle, 2);
  s.Process(1, {{1, 3, 4}, {1, 2}}, true);  // the handle came with an earlier record
  EXPECT_EQ(s.view->activeHandle, -1);

  // Hover: highlight, name and tooltip; empty space clears highlight and tooltip.
  s.Process(4, {{1, 2}}, true);
  EXPECT_TRUE(trial->IsHighlighted(2));
  EXPECT_EQ(s.bar->GetStatusText(0), "M2");
  EXPECT_EQ(s.view->GetToolTipText(), "M2 [2]");
  s.Process(4, {}, true);
  EXPECT_FALSE(trial->IsHighlighted(2));
  EXPECT_EQ(s.view->GetToolTipText(), "");
  EXPECT_EQ(s.bar->GetStatusText(0), " ");

  // A middle press only clears highlights.
  const int kept = order(2);
  ASSERT_GT(kept, 0);
  s.Process(4, {{1, 1}}, true);
  s.Process(3, {{1, 2}}, true);
  EXPECT_FALSE(trial->IsHighlighted(1));
  EXPECT_FALSE(trial->IsHighlighted(2));
  EXPECT_EQ(order(2), kept);

  // A left press on empty space keeps the selection; a double click there clears it, not with
  // Ctrl.
  s.Process(1, {}, false);
  EXPECT_EQ(order(2), kept);
  s.Process(6, {}, true, false, true);
  EXPECT_EQ(order(2), kept);
  s.Process(6, {}, false);
  EXPECT_EQ(trial->GetSelectionCount(), 0);

  // With added shapes the tooltip names the file too.
  TrialRecipe recipe;
  ASSERT_TRUE(WriteTrial(s.folder.File("run.c3d"), recipe));
  ASSERT_TRUE(s.view->AddShape(s.folder.File("run.c3d"), 0));
  s.Process(5, {{1, 3}}, true);
  EXPECT_EQ(s.view->GetToolTipText(), "M3 [3:walk]");
  s.Process(4, {{1001, 1001}}, true);
  EXPECT_EQ(s.view->GetToolTipText(), "M1 [1:run]");
}

// A handle grabbed on an added shape drags that shape's selection; the main shape stays.
TEST(MotionViewPicking, AHandleOfAnAddedShapeMovesThatShape) {
  SelectionView s;
  auto* main = new RecordingShape;
  auto* added = new RecordingShape;
  s.view->AdoptMain(main);
  s.view->AdoptAdded(added, 1000);
  s.Process(1, {{1, 1003, 5}}, false);  // item 3 of the added shape, handle 3
  ASSERT_EQ(s.view->activeHandle, 3);
  s.view->DragHandle(4, 0);
  EXPECT_TRUE(main->drags.empty());
  ASSERT_EQ(added->drags.size(), 1u);
  EXPECT_EQ(added->drags[0][2], 3);

  s.Process(1, {{1, 2, 4}}, false);  // the main shape's handle 2
  s.view->DragHandle(4, 0);
  ASSERT_EQ(main->drags.size(), 1u);
  EXPECT_EQ(main->drags[0][2], 2);
  EXPECT_EQ(added->drags.size(), 1u);
}

TEST(MotionViewPicking, SelectMarkerAndSelectedMarkersAcrossShapes) {
  SelectionView s;
  s.LoadTrial();
  TrialRecipe recipe;
  recipe.markers = 2;
  ASSERT_TRUE(WriteTrial(s.folder.File("run.c3d"), recipe));
  ASSERT_TRUE(s.view->AddShape(s.folder.File("run.c3d"), 0));
  s.view->SelectMarker(3, false, false, "");
  s.view->SelectMarker(1, true, false, "");
  s.view->SelectMarker(2, false, true, s.folder.File("run.c3d"));
  EXPECT_EQ(s.bar->GetStatusText(0), "M2");
  wxArrayInt markers, orders;
  markers.Add(7);
  orders.Add(7);
  wxArrayString files;
  ASSERT_EQ(s.view->GetSelectedMarkers(markers, orders, true, &files), 3);
  EXPECT_EQ(std::vector<int>(markers.begin(), markers.end()), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(std::vector<int>(orders.begin(), orders.end()), (std::vector<int>{2, 1, 1}));
  EXPECT_TRUE(files[2].EndsWith("run.c3d"));

  // A main shape that is no trial still empties the lists when asked to.
  s.view->AdoptMain(new RecordingShape);
  ASSERT_EQ(s.view->GetSelectedMarkers(markers, orders, true, &files), 1);
  EXPECT_EQ(std::vector<int>(markers.begin(), markers.end()), std::vector<int>{1});
  EXPECT_EQ(files.size(), 1u);
}

TEST(MotionViewMenu, ItemsFollowTheSelectionAndTheFollowState) {
  SelectionView s;
  s.view->AdoptMain(new RecordingShape);
  const std::vector<std::string> views = {"11003 Reset View",
                                          "-",
                                          "11004 Front View",
                                          "11009 Back View",
                                          "11005 Left View",
                                          "11006 Right View",
                                          "11007 Top View",
                                          "11008 Bottom View",
                                          "-",
                                          "11012 Copy Image to the clipboard"};
  s.view->ShowContextMenu(wxPoint(3, 4));
  EXPECT_EQ(s.view->lastMenu, views);

  shapeC3D* trial = s.LoadTrial();
  const auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), views.begin(), views.end());
    return head;
  };
  s.view->ShowContextMenu(wxPoint(3, 4));
  EXPECT_EQ(s.view->lastMenu, views);
  trial->Select(1, 2, false);
  s.view->ShowContextMenu(wxPoint(3, 4));
  EXPECT_EQ(s.view->lastMenu,
            with({"11013 And marker(s) to the display list", "-", "7006 Follow <M2> Position",
                  "7007 Freeze <M2> Position", "11015 Center View", "-"}));
  trial->Select(2, 1, false);
  s.view->ShowContextMenu(wxPoint(3, 4));
  EXPECT_EQ(s.view->lastMenu, with({"11013 And marker(s) to the display list",
                                    "11014 And markers and link to the display list", "-",
                                    "11015 Center View", "-"}));
  trial->SetFollowMarker(2, false);
  trial->Select(0, -1, false);
  s.view->ShowContextMenu(wxPoint(3, 4));
  EXPECT_EQ(s.view->lastMenu, with({"7008 Free <M3> Position"}));
  EXPECT_EQ(s.view->popups, 5);
}

void Command(myGLCanvas* view, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  view->GetEventHandler()->ProcessEvent(event);
}

TEST(MotionViewMenu, CommandsOnTheSelection) {
  SelectionView s;
  shapeC3D* trial = s.LoadTrial();
  ASSERT_EQ(trial->structure, nullptr);

  // View link with one marker only refreshes.
  trial->Select(1, 3, false);
  s.frame->received.clear();
  int refreshes = s.view->refreshes;
  Command(s.view, kMenuViewLink);
  EXPECT_EQ(s.view->GetUndoCount(), 0);
  EXPECT_TRUE(s.frame->received.empty());
  EXPECT_EQ(s.view->refreshes, refreshes + 1);

  trial->Select(2, 1, false);
  Command(s.view, kMenuViewLink);
  EXPECT_EQ(s.view->GetUndoCount(), 1);
  EXPECT_EQ(s.view->GetUndoLabel(), "View link");
  EXPECT_EQ(s.frame->received, std::vector<int>{kCommandDataTree});
  ASSERT_NE(trial->structure, nullptr);
  wxArrayString segments;
  trial->structure->GetSegmentTexts(segments);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0], "3-1");

  trial->Select(0, -1, false);
  trial->Select(1, 2, false);
  Command(s.view, kMenuViewMarker);
  EXPECT_EQ(s.view->GetUndoLabel(), "View marker");
  trial->structure->GetSegmentTexts(segments);
  EXPECT_EQ(segments.size(), 2u);

  // Follow, freeze and free the first selected marker.
  Command(s.view, kMenuFollowMarker);
  EXPECT_EQ(trial->GetFollowMarker(), 1);
  EXPECT_FALSE(trial->IsFollowFrozen());
  trial->UpdatePosition();
  s.view->UpdateViewCenter(true);
  TVector3D centre;
  s.view->GetCamera()->GetCenterDouble(&centre.x, &centre.y, &centre.z);
  const TVector3D* followed = trial->GetFollowPoint();
  EXPECT_NEAR(centre.x, followed->x, 1e-12);
  EXPECT_NEAR(centre.z, followed->z, 1e-12);
  Command(s.view, kMenuFreezeMarker);
  EXPECT_TRUE(trial->IsFollowFrozen());
  s.view->UpdateViewCenter(true);
  s.view->GetCamera()->GetCenterDouble(&centre.x, &centre.y, &centre.z);
  EXPECT_EQ(centre.x, 0);
  EXPECT_EQ(centre.z, 0);
  Command(s.view, kMenuFreeMarker);
  EXPECT_EQ(trial->GetFollowMarker(), -1);

  // Center View looks at the selection's centre, M2 at (200, 201, 202) mm; Reset View keeps it.
  Command(s.view, kMenuCenterView);
  Command(s.view, 11003);
  s.view->GetCamera()->GetCenterDouble(&centre.x, &centre.y, &centre.z);
  EXPECT_NEAR(centre.x, 0.200, 1e-6);
  EXPECT_NEAR(centre.y, 0.201, 1e-6);
  EXPECT_NEAR(centre.z, 0.202, 1e-6);
}

// A gap in the selection orders is no marker: M3 alone makes no link, and only M3 is viewed.
TEST(MotionViewMenu, ViewCommandsSkipGapsInTheSelection) {
  SelectionView s;
  shapeC3D* trial = s.LoadTrial();
  trial->Select(1, 3, false);
  trial->Select(3, 1, false);  // order 3 of two: a gap at order 2
  wxArrayInt listed;
  trial->GetSelection(listed);
  ASSERT_EQ(listed.size(), 2u);
  ASSERT_EQ(listed[1], -1);
  Command(s.view, kMenuViewLink);
  EXPECT_EQ(s.view->GetUndoCount(), 0);
  EXPECT_EQ(trial->structure, nullptr);
  Command(s.view, kMenuViewMarker);
  ASSERT_NE(trial->structure, nullptr);
  wxArrayString segments;
  trial->structure->GetSegmentTexts(segments);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0], "3");
}

TEST(MotionViewMenu, OrientationTurnsTheShapeOrKeepsIt) {
  SelectionView s;
  s.view->SetOrientation(2);  // no main shape: nothing
  EXPECT_EQ(s.view->GetOrientation(), 0);
  auto* shape = new RecordingShape;
  s.view->AdoptMain(shape);
  const double h = std::sqrt(0.5);
  Command(s.view, kMenuOrientationX);
  EXPECT_EQ(s.view->GetOrientation(), 1);
  EXPECT_NEAR(std::fabs(shape->GetOrientation().x), h, 1e-9);
  s.view->SetOrientation(3);
  EXPECT_NEAR(std::fabs(shape->GetOrientation().z), h, 1e-9);
  s.view->SetOrientation(7);
  EXPECT_EQ(s.view->GetOrientation(), 7);
  EXPECT_NEAR(std::fabs(shape->GetOrientation().z), h, 1e-9);
  EXPECT_NEAR(std::fabs(shape->GetOrientation().w), h, 1e-9);
  Command(s.view, kMenuOrientationNone);
  EXPECT_NEAR(std::fabs(shape->GetOrientation().w), 1, 1e-9);
}

}  // namespace

namespace {

// Whether a reddish pixel (the head of the X axis arrow) lies within two pixels of the window
// point.
bool RedNear(const canvastest::Pixels& p, int x, int y) {
  for (int j = y - 2; j <= y + 2; ++j)
    for (int i = x - 2; i <= x + 2; ++i) {
      if (i < 0 || j < 0 || i >= p.width || j >= p.height) continue;
      const unsigned char* c = p.At(i, j);
      if (c[0] > 100 && c[0] > 2 * c[1] && c[0] > 2 * c[2]) return true;
    }
  return false;
}

struct Probe {
  double x, y;  // on the ground, z = 0
  bool plane;   // the plane (not the background) is drawn there
};

TEST(MotionViewDecorations, FrozenFollowShiftsThePlaneAndShortensTheTurnedAxes) {
  Scratch folder;
  ScratchConfig installed(folder);
  TrialRecipe recipe;
  recipe.sample = [](int, int, int d) { return d == 0 ? 3000.0 : 0.0; };  // one marker at x = 3 m
  ASSERT_TRUE(WriteTrial(folder.File("one.c3d"), recipe));
  auto* frame = new RecordingFrame;
  frame->SetClientSize(320, 240);
  auto* view = new TestView(frame, wxSize(320, 240));
  view->ShowButtons(false);
  ASSERT_TRUE(view->LoadShapeAndMotion(folder.File("one.c3d"), 0));
  auto* trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
  frame->Show();
  ASSERT_TRUE(canvastest::WaitFor([&] { return view->GetInitializedFlag()->initialised; }));
  ASSERT_TRUE(view->MakeCurrent());
  GroundPlaneSettings* plane = view->GetPlaneColour();
  plane->position[0] = plane->position[1] = plane->position[2] = 0;
  plane->type = 0;
  plane->size = 4;  // x from -2 to 2
  plane->visible = plane->showAxis = true;
  plane->axisSize = 0.5f;
  wxGLCamera* camera = view->GetCamera();
  camera->SetCenterPoint(TVector3D(0, 0, 0));
  camera->SetEyePoint(TVector3D(0, -2.5, 2));

  const auto check = [&](const char* what, const std::vector<Probe>& probes, double redAt,
                         double noRedAt, bool turned) {
    SCOPED_TRACE(what);
    view->Render();
    const canvastest::Pixels pixels = canvastest::ReadBack(wxSize(320, 240));
    canvastest::SaveScreenshot(pixels, (std::string("motion-view-") + what).c_str());
    const float* bg = view->GetBackgroundColour();
    int x = 0, y = 0;
    for (const Probe& p : probes) {
      canvastest::Project(p.x, p.y, 0, &x, &y);
      EXPECT_EQ(!pixels.Near(x, y, int(bg[0] * 255 + 0.5), int(bg[1] * 255 + 0.5),
                             int(bg[2] * 255 + 0.5), 3),
                p.plane)
          << p.x << ", " << p.y;
    }
    canvastest::Project(turned ? 0 : redAt, turned ? redAt : 0, 0, &x, &y);
    EXPECT_TRUE(RedNear(pixels, x, y)) << "X arrow missing at " << redAt;
    canvastest::Project(turned ? 0 : noRedAt, turned ? noRedAt : 0, 0, &x, &y);
    EXPECT_FALSE(RedNear(pixels, x, y)) << "X arrow reaches " << noRedAt;
    if (turned) {
      canvastest::Project(redAt, 0, 0, &x, &y);
      EXPECT_FALSE(RedNear(pixels, x, y)) << "X arrow still along X";
    }
  };

  check("plane", {{1.5, 0.5, true}, {-1.5, 0.5, true}}, 0.48, 0.8, false);
  trial->SetFollowMarker(0, true);
  trial->UpdatePosition();
  // The marker at x = 3 moves to the origin and the plane with it: x from -5 to -1.
  check("frozen-follow", {{1.5, 0.5, false}, {-1.5, 0.5, true}}, 0.14, 0.48, false);
  trial->SetFollowMarker(-1, false);
  view->SetOrientation(3);
  check("turned", {{1.5, -0.5, true}}, 0.48, 0.8, true);
  frame->Destroy();
}

}  // namespace
