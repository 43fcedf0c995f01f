// The motion view's context menu and its commands: adding the selected markers (and their links)
// to the display list, following, freezing and freeing a marker, centring the view on the
// selection, the standard views and copying the image; also the shape orientation commands and
// the decorations that follow a frozen marker and the shape's orientation.
#include <GL/gl.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <cmath>

#include "canvas/MotionView.h"
#include "shape/DrawPrimitives.h"
#include "shape/trial/ShapeC3D.h"

namespace {

shapeC3D* AsTrial(object3D* shape) {
  return shape && shape->GetTypeName() == "c3d" ? dynamic_cast<shapeC3D*>(shape) : nullptr;
}

// The main trial when it follows a marker with the follow frozen, else null.
shapeC3D* FrozenFollow(object3D* shape) {
  shapeC3D* trial = AsTrial(shape);
  return trial && trial->GetFollowMarker() >= 0 && trial->IsFollowFrozen() ? trial : nullptr;
}

}  // namespace

wxMenu* myGLCanvas::BuildContextMenu() {
  auto* menu = new wxMenu;
  if (mainShape) {
    if (shapeC3D* trial = AsTrial(mainShape)) {
      wxArrayInt selection;
      trial->GetSelection(selection);
      if (!selection.empty()) {
        const wxString name = trial->GetMarkerName(selection[0]);
        menu->Append(kMenuViewMarker, _("And marker(s) to the display list"));
        if (selection.size() >= 2)
          menu->Append(kMenuViewLink, _("And markers and link to the display list"));
        menu->AppendSeparator();
        if (selection.size() == 1 && !name.empty()) {
          menu->Append(kMenuFollowMarker, _("Follow <") + name + _("> Position"));
          menu->Append(kMenuFreezeMarker, _("Freeze <") + name + _("> Position"));
        }
      }
      const int followed = trial->GetFollowMarker();
      if (followed >= 0)
        menu->Append(kMenuFreeMarker,
                     _("Free <") + trial->GetMarkerName(followed) + _("> Position"));
    }
    float focus[3];
    if (GetFocusPoint(focus)) {
      menu->Append(kMenuCenterView, _("Center View"));
      menu->AppendSeparator();
    }
  }
  menu->Append(11003, _("Reset View"));
  menu->AppendSeparator();
  menu->Append(11004, _("Front View"));
  menu->Append(11009, _("Back View"));
  menu->Append(11005, _("Left View"));
  menu->Append(11006, _("Right View"));
  menu->Append(11007, _("Top View"));
  menu->Append(11008, _("Bottom View"));
  menu->AppendSeparator();
  menu->Append(11012, _("Copy Image to the clipboard"));
  return menu;
}

void myGLCanvas::ShowContextMenu(const wxPoint& p) {
  pickPending = false;
  wxMenu* menu = BuildContextMenu();
  PopupContextMenu(menu, p);
  delete menu;
}

void myGLCanvas::PopupContextMenu(wxMenu* menu, const wxPoint& p) {
  PopupMenu(menu, p);
}

void myGLCanvas::AppendSelectionToDisplayList(bool link) {
  shapeC3D* trial = AsTrial(mainShape);
  wxArrayInt selection;
  if (trial) {
    // Markers only: a gap in the orders (-1) or a model part is no point to link.
    wxArrayInt listed;
    trial->GetSelection(listed);
    for (int m : listed)
      if (m >= 0 && m < trial->markerCount) selection.Add(m);
  }
  // Links need two markers; with fewer the command only refreshes.
  if (selection.size() >= (link ? 2u : 1u)) {
    PushUndo(link ? _("View link") : _("View marker"));
    trial->AppendLinks(selection, link);
    Notify(kCommandDataTree);
  }
  Refresh(true);
}

void myGLCanvas::FollowFirstSelected(bool freeze) {
  shapeC3D* trial = AsTrial(mainShape);
  wxArrayInt selection;
  if (trial) trial->GetSelection(selection);
  if (!selection.empty()) trial->SetFollowMarker(selection[0], freeze);
}

void myGLCanvas::OnFreeMarker(wxCommandEvent&) {
  if (shapeC3D* trial = AsTrial(mainShape)) trial->SetFollowMarker(-1, false);
}

void myGLCanvas::OnCenterView(wxCommandEvent&) {
  float focus[3];
  if (mainShape && GetFocusPoint(focus)) {
    centre.Set(focus[0], focus[1], focus[2]);
    MakeCurrent();  // the camera loads its projection into this view's context
    camera.SetCenterPoint(centre);
  }
  Refresh(true);
}

void myGLCanvas::OnOrientation(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kMenuOrientationX:
      SetOrientation(1);
      break;
    case kMenuOrientationY:
      SetOrientation(2);
      break;
    case kMenuOrientationZ:
      SetOrientation(3);
      break;
    default:
      SetOrientation(0);
      break;
  }
}

void myGLCanvas::SetOrientation(int index) {
  if (!mainShape) return;
  orientation = index;
  pickPending = false;
  const double q = M_PI / 2;
  switch (index) {
    case 0:
      mainShape->SetRotation(0, 0, 0);
      break;
    case 1:
      mainShape->SetRotation(q, 0, 0);
      break;
    case 2:
      mainShape->SetRotation(0, q, 0);
      break;
    case 3:
      mainShape->SetRotation(0, 0, q);
      break;
    default:
      break;
  }
  Refresh(true);
}

void myGLCanvas::DrawDecorations() {
  if (showOrientationAxes) DrawOrientationAxes();
  shapeC3D* frozen = FrozenFollow(mainShape);
  float at[3] = {plane.position[0], plane.position[1], plane.position[2]};
  if (frozen) {
    // The trial shifted itself so that the marker sits at the origin; the floor moves with it.
    const TVector3D* followed = frozen->GetFollowPoint();
    if (followed) {
      at[0] -= static_cast<float>(followed->x);
      at[1] -= static_cast<float>(followed->y);
      at[2] -= static_cast<float>(followed->z);
    }
  }
  if (plane.visible) DrawGroundPlane(at);
  const float length = frozen ? 0.15f : plane.axisSize;
  if (!plane.showAxis || length <= 0) return;
  glPushMatrix();
  if (mainShape) {
    TQuaternion q;
    q.SetFromMatrix4(*mainShape->GetRotationMatrix());
    double ax = 0, ay = 0, az = 1, angle = 0;
    q.GetAxisAngle(&ax, &ay, &az, &angle);
    glRotated(angle * 180 / M_PI, ax, ay, az);
  }
  DrawAxesArrows(length);
  glPopMatrix();
}
