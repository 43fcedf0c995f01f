// The 3D-workspace page: shown only for a selected 3D canvas, laid out in its categories, and
// each edit, made as the user makes it, reaching the canvas, its camera or the frame-wide
// setting behind it; refused values leave the setting as it was.
#include <GL/gl.h>
#include <wx/propgrid/propgrid.h>

#include <functional>

#include "PropertyEditTable.h"
#include "TrialCanvasSupport.h"
#include "canvas/GLCamera.h"
#include "shape/TrialSettings.h"

namespace apptest {
namespace {

// Fills the property grid for a selected 3D canvas, changes properties by name and reads the
// result from the object behind each one, not from the grid. An edit may end in the canvas, its
// camera, the ground plane, a light, the frame or settings shared by all views. Property returns
// null for a name the grid lacks, so the page must have been built, by Create3DWorkspaceProperties
// or by activating the canvas, before anything is looked up. The key test goes the other way, from
// the canvas back to the grid.
class Workspace3DPage : public TrialCanvasTest {
 protected:
  wxPropertyGrid* Grid() { return frame->m_workspaceGrid; }
  wxPGProperty* Property(const char* name) { return Grid()->GetPropertyByName(name); }
  size_t Size() { return Grid()->GetRoot()->GetChildCount(); }
  void Edit(const char* name, const wxVariant& value) {
    ASSERT_TRUE(Property(name)) << name;
    // ChangePropertyValue validates the value and sends the change event, as an edit by the user
    // does. SetPropertyValue would alter the grid without telling the frame. The check above
    // leaves just this method on failure, so the test itself goes on.
    Grid()->ChangePropertyValue(name, value);
  }
};

// %g rounds to six digits and drops trailing zeros, so a float such as 51 / 255 reads "0.2" and
// can be compared as text.
std::string Text(double value) {
  return wxString::Format("%g", value).utf8_string();
}
std::string Channels(const float* rgb) {
  return Text(rgb[0]) + " " + Text(rgb[1]) + " " + Text(rgb[2]);
}

TEST_F(Workspace3DPage, ShownOnlyForASelected3DCanvas) {
  EXPECT_EQ(Size(), 0u);  // right after start-up
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  MyPlotC3D* plot = AddPlot(canvas);
  book->SetSelection(book->GetPageIndex(plot));
  // The plot's page is selected here, so even an explicit request to build the page must leave the
  // grid empty.
  frame->Create3DWorkspaceProperties();
  EXPECT_EQ(Size(), 0u);

  book->SetSelection(book->GetPageIndex(canvas));
  frame->ActivateCanvas(canvas, true);
  ASSERT_GT(Size(), 0u);
  std::vector<std::string> categories;
  // Hidden items are asked for because "Lights" and "Plane Position" start collapsed, and the
  // categories inside a collapsed one would otherwise be passed over.
  for (wxPropertyGridIterator it =
           Grid()->GetIterator(wxPG_ITERATE_CATEGORIES | wxPG_ITERATE_HIDDEN);
       !it.AtEnd(); ++it)
    categories.push_back((*it)->GetName().utf8_string());
  EXPECT_EQ(categories,
            (std::vector<std::string>{"3D workspace", "Lights", "Light_1", "Position_1", "Light_2",
                                      "Position_2", "Reference frame", "Plane Position",
                                      "Drawing Parameters", "Camera"}));
  // Categories with 1-based numbers, the lights' properties with 0-based ones.
  EXPECT_EQ(Property("light_color 0")->GetParent()->GetName(), "Light_1");
  EXPECT_EQ(Property("light_position_x 0")->GetParent()->GetName(), "Position_1");
  EXPECT_EQ(Property("Position_1")->GetLabel(), "Positgion_1");
  EXPECT_EQ(Property("light_position_z 1")->GetParent()->GetName(), "Position_2");
  EXPECT_EQ(Property("plane_X")->GetParent()->GetName(), "Plane Position");
  EXPECT_EQ(Property("Save 3D configuration")->GetParent()->GetName(), "Camera");
  EXPECT_FALSE(Property("Lights")->IsExpanded());
  EXPECT_FALSE(Property("Plane Position")->IsExpanded());
  EXPECT_TRUE(Property("Reference frame")->IsExpanded());
  EXPECT_EQ(Grid()->GetPropertyBackgroundColour("Axis Size"), wxColour(255, 255, 170));
  EXPECT_EQ(Grid()->GetPropertyBackgroundColour("USE_RT"), wxColour(255, 255, 200));
}

// The lights are GL state of each view's own context: an edit made while another view's context
// is current reaches the selected view and leaves the other view's lights as they were.
TEST_F(Workspace3DPage, ALightEditReachesTheSelectedViewsOwnContext) {
  // A GL context can be made current only for a window that is on the screen, so the frame has to
  // be shown before the lights are read.
  frame->Show();
  myGLCanvas* other = AddCanvas("other.c3d", 20, 100);
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  book->SetSelection(book->GetPageIndex(canvas));
  frame->Create3DWorkspaceProperties();
  auto diffuse = [](myGLCanvas* view) {
    // Colour channels are not negative, so -1 marks values that were never read. If the context
    // cannot be made current they stay, and the check on the other view reports it.
    GLfloat rgba[4] = {-1, -1, -1, -1};
    if (view->MakeCurrent()) glGetLightfv(GL_LIGHT0, GL_DIFFUSE, rgba);
    return Text(rgba[0]) + " " + Text(rgba[1]) + " " + Text(rgba[2]);
  };
  const std::string otherBefore = diffuse(other);
  ASSERT_NE(otherBefore, "-1 -1 -1") << "no GL context for the other view";
  // Puts the other view's context in front on purpose: the edit must switch to the selected view's
  // context itself, or the red would land in this one.
  ASSERT_TRUE(other->MakeCurrent());
  Edit("light_color 0", WXVARIANT(wxColour(255, 0, 0)));
  EXPECT_EQ(diffuse(canvas), "1 0 0");
  EXPECT_EQ(diffuse(other), otherBefore);
}

// One table of every edit with the setting it reaches, read back after the edit. Refused values
// are rows too: the setting keeps what the row before stored.
TEST_F(Workspace3DPage, EachEditReachesItsSetting) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  frame->Create3DWorkspaceProperties();
  int count = 0;
  // The pointers and references taken here lead to the live settings, so the readers in the table
  // see each value as it stands after their own edit.
  CanvasLight* lights = canvas->GetLights(&count);
  ASSERT_EQ(count, 2);
  GroundPlaneSettings* plane = canvas->GetPlaneColour();
  wxGLCamera* camera = canvas->GetCamera();
  GLCameraSettings& factors = CameraSettings();
  TrialSettings& trial = CurrentTrialSettings();
  // The starting modes are read first so that the rows can set the opposite; a fixed value might
  // equal the start and prove nothing.
  const bool perspective = camera->IsPerspective();
  const bool orbital = camera->IsOrbital();
  // Kept as text before any edit, to show that moving light 1 leaves light 0 alone. The row that
  // moves light 0 must therefore come after the one that compares with this.
  const std::string light0 = Channels(lights[0].position);
  const int fontSize = frame->m_font_size;
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  // The order of the rows is part of the test. Plane Size is set to 500 and then to 0, and still
  // reads 500, because the 0 is refused. Where a refused value comes first, as with -3 for
  // camera_zoom_factor, the setting keeps its starting value, 250. The literals carry the type of
  // the property: 12L for a whole number, 7.5 for a decimal one. The second font row joins the
  // frame's and the canvas's sizes, so "1414" means both took 14.
  const std::vector<PropertyEdit> rows = {
      {"3D background color", WXVARIANT(wxColour(255, 0, 51)),
       [&] { return Channels(canvas->GetBackgroundColour()); }, "1 0 0.2"},
      {"USE_RT", false, [&] { return flag(frame->m_use_rt); }, "0"},
      {"Play all", true, [&] { return flag(frame->m_play_all); }, "1"},
      {"Sync_all", true, [&] { return flag(frame->m_sync_all); }, "1"},
      {"light_color 1", WXVARIANT(wxColour(0, 255, 0)), [&] { return Channels(lights[1].diffuse); },
       "0 1 0"},
      {"light_position_z 1", 7.5,
       [&] { return Text(lights[1].position[2]) + "|" + Channels(lights[0].position); },
       "7.5|" + light0},
      {"light_position_x 0", -2.0, [&] { return Text(lights[0].position[0]); }, "-2"},
      {"Show Plane", false, [&] { return flag(plane->visible); }, "0"},
      {"Auto Calc plane", true, [&] { return flag(plane->autoCalc); }, "1"},
      {"Plane Size", 500.0, [&] { return Text(plane->size); }, "500"},
      {"Plane Size", 0.0, [&] { return Text(plane->size); }, "500"},
      {"Grid number", 12L, [&] { return Text(plane->divisions); }, "12"},
      {"Grid number", -1L, [&] { return Text(plane->divisions); }, "12"},
      {"Plane Type", 2L, [&] { return Text(plane->type); }, "2"},
      {"Show main axis", false, [&] { return flag(plane->showAxis); }, "0"},
      {"Axis Size", 250.0, [&] { return Text(plane->axisSize); }, "250"},
      {"Axis Size", 0.0, [&] { return Text(plane->axisSize); }, "250"},
      {"Plane Colour", WXVARIANT(wxColour(51, 102, 255)), [&] { return Channels(plane->colour); },
       "0.2 0.4 1"},
      {"plane_X", 1.0, [&] { return Text(plane->position[0]); }, "1"},
      {"plane_Z", -3.0, [&] { return Text(plane->position[2]); }, "-3"},
      {"font_size", 0L, [&] { return Text(frame->m_font_size); }, Text(fontSize)},
      {"font_size", 14L, [&] { return Text(frame->m_font_size) + Text(canvas->GetFontSize()); },
       "1414"},
      {"Wire mode", true, [&] { return flag(canvas->GetWireframe()); }, "1"},
      {"Smooth mode", false, [&] { return flag(canvas->GetInitializedFlag()->smooth); }, "0"},
      {"ToolTip", false, [&] { return flag(trial.showToolTips) + flag(canvas->GetShowToolTips()); },
       "00"},
      {"showTraj", false, [&] { return flag(trial.showSelectedTrajectories); }, "0"},
      {"Shape Orientation", 3L, [&] { return Text(canvas->GetOrientation()); }, "3"},
      {"Camera Perspective", !perspective, [&] { return flag(camera->IsPerspective()); },
       flag(!perspective)},
      {"camera_zoom_inc", 0.1, [&] { return Text(factors.zoomIncrement); }, "0.1"},
      {"camera_zoom_factor", -3.0, [&] { return Text(factors.zoomFactor); }, "250"},
      {"camera_zoom_factor", 125.0, [&] { return Text(factors.zoomFactor); }, "125"},
      {"camera_move", 0.0, [&] { return Text(factors.moveFactor); }, "200"},
      {"camera_default_lens", 30.0, [&] { return Text(factors.defaultLens); }, "30"},
      {"Show Buttons", false, [&] { return flag(canvas->GetShowButtons()); }, "0"},
      {"Camera Orbital", !orbital, [&] { return flag(camera->IsOrbital()); }, flag(!orbital)},
      {"Camera Limit", -5.0, [&] { return Text(canvas->GetSceneSize()); }, "-5"},
  };
  ApplyEdits(Grid(), rows);
}

// The wire and smooth ticks follow the canvas's keys (W, S, and R, which resets both) as the
// ticks switch the canvas.
TEST_F(Workspace3DPage, TheModeTicksFollowTheCanvasKeys) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  // Gives the canvas its frame, through which a key press can reach the ticks in the grid.
  canvas->SetMainFrame(frame);
  frame->Create3DWorkspaceProperties();
  const auto key = [canvas](int code) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(canvas);
    // The event is handed straight to the handler, so the test does not depend on which window has
    // the keyboard focus.
    canvas->OnKeyDown(event);
  };
  const auto tick = [this](const char* name) { return Property(name)->GetValue().GetBool(); };
  const CanvasModeFlags* modes = canvas->GetInitializedFlag();
  ASSERT_FALSE(tick("Wire mode"));
  // The starting smooth mode is not assumed: the checks below compare with this value or its
  // opposite.
  const bool smooth = modes->smooth;
  EXPECT_EQ(tick("Smooth mode"), smooth);

  key('W');
  ASSERT_TRUE(canvas->GetWireframe());
  EXPECT_TRUE(tick("Wire mode"));
  key('S');
  EXPECT_EQ(modes->smooth, !smooth);
  EXPECT_EQ(tick("Smooth mode"), !smooth);
  // The lower-case code works like the upper-case one and switches wire mode off again.
  key('w');
  EXPECT_FALSE(tick("Wire mode"));

  Edit("Wire mode", true);
  EXPECT_TRUE(canvas->GetWireframe());
  // Wire mode was switched on through the grid this time, so the reset has to clear a mode the
  // keys did not set. Smooth is compared with the canvas's own flag, whatever the reset makes of
  // it.
  key('R');
  ASSERT_FALSE(canvas->GetWireframe());
  EXPECT_FALSE(tick("Wire mode"));
  EXPECT_EQ(tick("Smooth mode"), modes->smooth);
}

// Off is written too, with the canvas's keys, so that a canvas made later knows.
TEST_F(Workspace3DPage, SavingTheConfigurationWritesTheSwitchEitherWay) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  frame->Create3DWorkspaceProperties();
  Edit("Save 3D configuration", true);
  EXPECT_TRUE(canvas->GetSaveConfig());
  EXPECT_EQ(Stored("/GLcanvas/save_config"), "1");
  // Removed so that the group found at the end can have been written by nothing but the edit that
  // switches saving off.
  Config()->DeleteGroup("/3DCanvas");
  Edit("Save 3D configuration", false);
  EXPECT_FALSE(canvas->GetSaveConfig());
  // An explicit "0" is expected, not a missing entry, which a later reader could not tell from a
  // setting never made.
  EXPECT_EQ(Stored("/GLcanvas/save_config"), "0");
  EXPECT_TRUE(Config()->HasGroup("/3DCanvas"));
}

}  // namespace
}  // namespace apptest
