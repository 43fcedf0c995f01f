// Building a body model as a user does, on the screen: the leg trial opened, Model > New Model
// (Free), three markers selected, Model > Create a new body segment, Model > Run; the segment is
// drawn where it projects. Undo changes takes it back off the screen.
#include <wx/menu.h>
#include <wx/testing.h>

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "ChoiceAnswers.h"
#include "ModelTrial.h"
#include "ShownFrameSupport.h"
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
  // Whether the screen shows something other than the background at the points.
  std::vector<bool> Lit(myGLCanvas* view, shapeC3D* trial, std::vector<std::array<double, 3>> at) {
    EXPECT_TRUE(MakeViewCurrent(view));
    std::vector<wxPoint> points;
    for (const auto& p : at) points.push_back(InView(view, trial, p.data()));
    view->Refresh(false);
    const wxImage image = GrabFrame();
    std::vector<bool> lit;
    for (const wxPoint& p : points) {
      const wxPoint onScreen = view->ClientToScreen(p) - area.GetTopLeft();
      EXPECT_TRUE(wxRect(image.GetSize()).Contains(onScreen));
      lit.push_back(!Near(Pixel(image, onScreen), BackgroundOf(view), 8));
    }
    return lit;
  }
};

TEST_F(ShownFrameModelRoad, NewModelSegmentRunAndUndo) {
  const std::string path = scratch + "/leg.c3d";
  ASSERT_TRUE(trial_test::WriteModelTrial(path));
  ShowFrame();
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path), 0));
  myGLCanvas* view = frame->GetSelectedCanvas();
  ASSERT_NE(view, nullptr);
  shapeC3D* trial = MyFrame::GetMotion(view);
  ASSERT_NE(trial, nullptr);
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

}  // namespace
}  // namespace apptest
