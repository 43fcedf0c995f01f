// The drawing-parameters page: what it shows for the selection, and how its frame-range,
// trajectory and per-marker edits are applied and corrected.
#include <wx/propgrid/advprops.h>

#include "DataPanesSupport.h"
#include "shape/LinkColour.h"
#include "app/settings/FittedSpinEditor.h"

namespace apptest {
namespace {

class DrawingPage : public DataPanes {
 protected:
  void SetUp() override {
    DataPanes::SetUp();
    path = WriteTrial("walk.c3d", {}, 0, 60);
    canvas = AddCanvas(path);
    object = Motion(canvas);
  }
  void Select(std::initializer_list<int> markers) {
    object->Select(0, -1, false);
    int order = 0;
    for (int m : markers) object->Select(++order, m + 1, false);
  }
  // The page for the selection, then one edit on it.
  void EditPage(const char* name, const wxVariant& value) {
    frame->ShowDrawingProperties(-1, wxString());
    Edit(name, value);
  }
  std::string path;
  myGLCanvas* canvas = nullptr;
  shapeC3D* object = nullptr;
};

TEST_F(DrawingPage, WhatThePageShowsForTheSelection) {
  // Nothing selected: the frame range and switches only.
  frame->ShowDrawingProperties(-1, wxString());
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Drawaing"}));
  EXPECT_EQ(Label("Drawaing"), "Drawing parameters");
  EXPECT_EQ(Value("First_frame"), "1");
  EXPECT_EQ(Value("Last_frame"), "60");
  EXPECT_EQ(Grid()->GetPropertyByName("First_frame")->GetEditorClass(), FittedSpinEditor());
  EXPECT_EQ(Grid()->GetPropertyBackgroundColour("Show segment"), wxColour(255, 255, 200));

  // One marker: its point page stays below the switches, then its drawing and trajectory.
  object->markers[2].red = 0.5f;
  object->markers[2].green = 1.0f;
  object->markers[2].blue = 0.0f;
  Select({2});
  frame->ShowDrawingProperties(-1, wxString());
  EXPECT_EQ(Categories(),
            (std::vector<std::string>{"Drawaing", "Marker_name", "Marker_drawing", "Trajectory"}));
  EXPECT_EQ(Value("marker_name"), "P2");
  EXPECT_EQ(Label("Marker_drawing"), "Marker Drawing parameters");
  EXPECT_EQ(Value("marker_color"), "(127,255,0)");
  EXPECT_EQ(Grid()->GetPropertyBackgroundColour("Show segment"), wxColour(255, 255, 200));

  // Three: the first selected marker's values for all of them.
  Select({4, 1, 3});
  object->markers[4].size = 0.25f;
  frame->ShowDrawingProperties(-1, wxString());
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Drawaing", "Marker_drawing", "Trajectory"}));
  EXPECT_EQ(Label("Marker_drawing"), "Marker Drawing parameters (All)");
  EXPECT_EQ(Value("marker_size"), "0.25");

  // A computed point has no marker categories.
  object->data->AddAngle("P3", "deg", nullptr);
  Select({3});
  frame->ShowDrawingProperties(-1, wxString());
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Drawaing", "Value_name"}));
}

// A colour goes to every selected marker; a size of 0 only when several are selected.
TEST_F(DrawingPage, MarkerEditsFollowTheSelection) {
  const MarkerDisplay untouched = object->markers[0];
  Select({4, 1, 3});
  EditPage("marker_color", WXVARIANT(wxColour(255, 0, 51)));
  for (int m : {4, 1, 3}) {
    EXPECT_FLOAT_EQ(object->markers[m].red, 1.0f) << m;
    EXPECT_FLOAT_EQ(object->markers[m].green, 0.0f) << m;
    EXPECT_FLOAT_EQ(object->markers[m].blue, 0.2f) << m;
  }
  EXPECT_FLOAT_EQ(object->markers[0].red, untouched.red);
  EXPECT_FLOAT_EQ(object->markers[0].blue, untouched.blue);

  Select({2});
  const float width = object->markers[2].trajectoryWidth;
  EditPage("Trajectory_size", wxVariant(0.0));
  EXPECT_FLOAT_EQ(object->markers[2].trajectoryWidth, width);
  EditPage("Trajectory_size", wxVariant(3.5));
  EXPECT_FLOAT_EQ(object->markers[2].trajectoryWidth, 3.5f);
  Select({2, 0});
  EditPage("Trajectory_size", wxVariant(0.0));
  EXPECT_FLOAT_EQ(object->markers[2].trajectoryWidth, 0.0f);
  EXPECT_FLOAT_EQ(object->markers[0].trajectoryWidth, 0.0f);

  Select({1});
  EditPage("show_marker", wxVariant(false));
  EditPage("show_marker_name", wxVariant(true));
  EditPage("show_trajectory", wxVariant(true));
  EXPECT_FALSE(object->markers[1].visible);
  EXPECT_TRUE(object->markers[1].showName);
  EXPECT_TRUE(object->markers[1].trajectory);
  EXPECT_TRUE(object->markers[0].visible);
}

// Without a selection an edit goes to the marker the page shows, never to marker 0.
TEST_F(DrawingPage, WithoutASelectionEditsGoToThePagesMarker) {
  const MarkerDisplay first = object->markers[0];
  Select({2});
  frame->ShowDrawingProperties(-1, wxString());
  Select({});  // the selection cleared under the page
  Edit("marker_size", wxVariant(0.75));
  EXPECT_FLOAT_EQ(object->markers[2].size, 0.75f);
  frame->ShowDrawingProperties(3, wxString());  // the page of one marker, nothing selected
  Edit("show_marker", wxVariant(false));
  EXPECT_FALSE(object->markers[3].visible);
  EXPECT_FLOAT_EQ(object->markers[0].size, first.size);
  EXPECT_EQ(object->markers[0].visible, first.visible);
}

// Frames before and after: -1 at least, the frame count - 1 at most, shown corrected.
TEST_F(DrawingPage, TrajectoryFramesAreCorrected) {
  Select({1});
  struct {
    const char* name;
    long typed;
    int stored;
  } const cases[] = {{"Before", -5, -1},
                     {"Before", 60, 59},
                     {"Before", 12, 12},
                     {"After", 99, 59},
                     {"After", -1, -1}};
  for (const auto& c : cases) {
    EditPage(c.name, wxVariant(c.typed));
    const int stored = c.name[0] == 'B' ? object->markers[1].before : object->markers[1].after;
    EXPECT_EQ(stored, c.stored) << c.name << " " << c.typed;
    EXPECT_EQ(Value(c.name), std::to_string(c.stored)) << c.name << " " << c.typed;
  }
}

// The canvas's range: first frame from 1 to the last frame, last frame from the first to the
// frame count, shown corrected.
TEST_F(DrawingPage, FrameRangeIsCorrected) {
  EditPage("First_frame", wxVariant(0L));
  EXPECT_EQ(canvas->GetFirstFrame(), 0);
  EXPECT_EQ(Value("First_frame"), "1");
  EditPage("Last_frame", wxVariant(40L));
  EXPECT_EQ(canvas->GetLastFrame(), 39);
  EditPage("First_frame", wxVariant(55L));
  EXPECT_EQ(canvas->GetFirstFrame(), 39);
  EXPECT_EQ(Value("First_frame"), "40");
  EditPage("First_frame", wxVariant(11L));
  EXPECT_EQ(canvas->GetFirstFrame(), 10);
  EditPage("Last_frame", wxVariant(5L));
  EXPECT_EQ(canvas->GetLastFrame(), 10);
  EXPECT_EQ(Value("Last_frame"), "11");
  EditPage("Last_frame", wxVariant(61L));
  EXPECT_EQ(canvas->GetLastFrame(), 59);
}

TEST_F(DrawingPage, SwitchesAndTheDefaultLinkColour) {
  EditPage("Show markers", wxVariant(!object->showStructureMarkers));
  EditPage("Show all markers", wxVariant(!object->showOtherMarkers));
  const bool links = object->showLinks;
  EditPage("Show segment", wxVariant(!links));
  EXPECT_EQ(object->showLinks, !links);
  EditPage("segment_color", WXVARIANT(wxColour(10, 20, 30)));
  int rgb[3];
  GetDefaultLinkColour(rgb);
  EXPECT_EQ(rgb[0] * 10000 + rgb[1] * 100 + rgb[2], 10 * 10000 + 20 * 100 + 30);
}

// A page built for an added trial edits that trial's markers, not the main trial's.
TEST_F(DrawingPage, APageOfAnAddedTrialEditsThatTrial) {
  const std::string other = WriteTrial("other.c3d");
  ASSERT_TRUE(canvas->AddShape(wxString::FromUTF8(other), 0));
  shapeC3D* added = Added(canvas, 0);
  added->Select(1, 2, false);
  frame->ShowDrawingProperties(-1, wxString::FromUTF8(other));
  Edit("marker_size", wxVariant(0.5));
  EXPECT_FLOAT_EQ(added->markers[1].size, 0.5f);
  EXPECT_NE(object->markers[1].size, 0.5f);
  EXPECT_NE(object->markers[0].size, 0.5f);
  frame->ShowDrawingProperties(-1, wxString::FromUTF8(other));
  Edit("marker_name", wxVariant("Heel"));
  char text[256];
  added->data->GetPointLabel(text, 1);
  EXPECT_STREQ(text, "Heel");
  object->data->GetPointLabel(text, 1);
  EXPECT_STREQ(text, "P1");
}

}  // namespace
}  // namespace apptest
