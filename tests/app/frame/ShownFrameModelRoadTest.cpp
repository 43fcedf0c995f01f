// Building a body model as a user does, on the screen: the leg trial opened, Model > New Model
// (Free), three markers selected, Model > Create a new body segment, Model > Run; the segment is
// drawn where it projects. Undo changes takes it back off the screen.
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/testing.h>

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ChoiceAnswers.h"
#include "ModelTrial.h"
#include "ShownFrameSupport.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/CommandIds.h"
#include "model/gl/C3DModel.h"

namespace apptest {
namespace {

class ShownFrameModelRoad : public ShownFrameTest {
 protected:
  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  }
  std::string ModelRoot() {
    wxDataViewTreeCtrl* tree = frame->m_modelTree;
    if (tree->GetChildCount(wxDataViewItem()) < 1) return "<empty>";
    const wxDataViewItem root = tree->GetNthChild(wxDataViewItem(), 0);
    if (tree->GetChildCount(root) < 1) return "<no segments>";
    return tree->GetItemText(tree->GetNthChild(root, 0)).utf8_string();
  }
  // Where a point of the trial (metres, before the trial's own turn) lies in the view's window,
  // on the matrices of a drawing made now.
  static wxPoint InView(myGLCanvas* view, shapeC3D* trial, const double p[3]) {
    view->Render();
    double axis[3] = {0, 0, 1}, angle = 0;
    TQuaternion orientation = trial->GetOrientation();
    orientation.GetAxisAngle(&axis[0], &axis[1], &axis[2], &angle);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRotated(angle * 180 / M_PI, axis[0], axis[1], axis[2]);
    GLdouble modelview[16], projection[16], win[3];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(p[0], p[1], p[2], modelview, projection, viewport, &win[0], &win[1], &win[2]);
    glPopMatrix();
    return wxPoint(int(win[0]), view->GetClientSize().y - int(win[1]));
  }
  // The screen's colours at the points.
  std::vector<wxColour> Seen(myGLCanvas* view, shapeC3D* trial,
                             std::vector<std::array<double, 3>> at) {
    EXPECT_TRUE(MakeViewCurrent(view));
    std::vector<wxPoint> points;
    for (const auto& p : at) points.push_back(InView(view, trial, p.data()));
    view->Refresh(false);
    const wxImage image = GrabFrame();
    std::vector<wxColour> seen;
    for (const wxPoint& p : points) {
      const wxPoint onScreen = view->ClientToScreen(p) - area.GetTopLeft();
      EXPECT_TRUE(wxRect(image.GetSize()).Contains(onScreen));
      seen.push_back(Pixel(image, onScreen));
    }
    return seen;
  }
  // Whether the screen shows something other than the background at the points.
  std::vector<bool> Lit(myGLCanvas* view, shapeC3D* trial, std::vector<std::array<double, 3>> at) {
    std::vector<bool> lit;
    for (const wxColour& c : Seen(view, trial, at)) lit.push_back(!Near(c, BackgroundOf(view), 8));
    return lit;
  }
};

TEST_F(ShownFrameModelRoad, NewModelSegmentRunAndUndo) {
  const std::string path = scratch + "/leg.c3d";
  ASSERT_TRUE(trial_test::WriteModelTrial(path));
  myGLCanvas* view = nullptr;
  shapeC3D* trial = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowAndOpen(path, view, trial));
  ASSERT_TRUE(
      WaitFor([&] { return view->GetInitializedFlag()->initialised && MakeViewCurrent(view); }));

  ShownBox shown;
  wxTEST_DIALOG(Send(kIdNewModel), ChooseOne(shown, 0));
  ASSERT_TRUE(trial->GetModel());
  EXPECT_EQ(ModelRoot(), "Segments [0]");

  // S0A, S0B, S0C: the segment stands from (0.1, 0.2, 0.5) to (0.1, 0.2, 0.9) m; its centre of
  // mass half-way, and a point of its bone a quarter of its length above that.
  const std::vector<std::array<double, 3>> bone = {{0.1, 0.2, 0.7}, {0.1, 0.2, 0.8}};
  EXPECT_EQ(Lit(view, trial, bone), (std::vector<bool>{false, false}));
  for (int m = 0; m < 3; ++m) trial->Select(m + 1, m + 1, false);
  frame->UpdateMenuState();
  EXPECT_TRUE(frame->m_menuBar->IsEnabled(kIdAddSegment));
  Send(kIdAddSegment);
  Send(kIdRunModel);
  EXPECT_EQ(ModelRoot(), "Segments [1]");
  EXPECT_FALSE(trial->GetModel()->NeedsRun);
  EXPECT_EQ(Lit(view, trial, bone), (std::vector<bool>{true, true}));

  Send(kIdUndoChanges);
  EXPECT_EQ(ModelRoot(), "Segments [0]");
  EXPECT_EQ(Lit(view, trial, bone), (std::vector<bool>{false, false}));
}

// "User shape" on a segment's page: the cube of the chosen OBJ file, fitted to the segment's
// length (0.4 m), is drawn in the object's colour about its centre of mass, where the thin bone
// left the background; the view's W key turns it into its outline and back.
TEST_F(ShownFrameModelRoad, UserShapeOnASegmentPage) {
  const std::string path = scratch + "/leg.c3d", model = scratch + "/leg.kv4",
                    cube = scratch + "/cube.obj";
  ASSERT_TRUE(trial_test::WriteModelTrial(path));
  trial_test::WriteModelFile(model);
  {
    std::ofstream out(cube);
    for (int i = 0; i < 8; ++i)
      out << "v " << (i & 1 ? 1 : -1) << " " << (i & 2 ? 1 : -1) << " " << (i & 4 ? 1 : -1) << "\n";
    for (const char* face : {"1 3 4 2", "5 6 8 7", "1 2 6 5", "3 7 8 4", "1 5 7 3", "2 4 8 6"})
      out << "f " << face << "\n";
  }
  ShowFrame();
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path), 0));
  myGLCanvas* view = frame->GetSelectedCanvas();
  shapeC3D* trial = MyFrame::GetMotion(view);
  ASSERT_NE(trial, nullptr);
  ASSERT_TRUE(
      WaitFor([&] { return view->GetInitializedFlag()->initialised && MakeViewCurrent(view); }));
  ASSERT_TRUE(trial->RunModelFile(wxString::FromUTF8(model)));
  frame->FillSegmentPage(0);

  // Points 0.12 m to either side of the segment's axis, by its centre of mass (0.1, 0.2, 0.7).
  const std::vector<std::array<double, 3>> at = {{0.1, 0.32, 0.7}, {0.1, 0.08, 0.8}};
  EXPECT_EQ(Lit(view, trial, at), (std::vector<bool>{false, false}));
  const ShellFileQuestion kept = ShellFilePrompt();
  ShellFilePrompt() = [&](const wxString&, const wxString&, const wxString&, const wxString&,
                          const wxString&, int, wxWindow*) { return wxString::FromUTF8(cube); };
  wxVariant red;
  red << wxColour(255, 0, 0);
  frame->m_modelGrid->ChangePropertyValue("body_color", red);
  frame->m_modelGrid->ChangePropertyValue("Shape_type", wxVariant(4L));
  ShellFilePrompt() = kept;
  EXPECT_EQ(trial->GetModel()->GetSegmentObject(0)->Type, kModelShapeFile);
  const auto isRed = [](const wxColour& c) {
    return c.Red() > 60 && c.Green() + c.Blue() < c.Red() / 2;
  };
  for (const wxColour& c : Seen(view, trial, at))
    EXPECT_TRUE(isRed(c)) << c.GetAsString().utf8_string();

  // W typed on the trial's view draws the segment's shape as its outline, and W again whole.
  const auto typeW = [view] {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'W';
    view->OnKeyDown(key);
  };
  typeW();
  for (const wxColour& c : Seen(view, trial, at))
    EXPECT_FALSE(isRed(c)) << c.GetAsString().utf8_string();
  typeW();
  for (const wxColour& c : Seen(view, trial, at))
    EXPECT_TRUE(isRed(c)) << c.GetAsString().utf8_string();
}

}  // namespace
}  // namespace apptest
