// The motion view's picking: a GL_SELECT pass around the mouse, the hit records turned into a
// highlight or a selection on the shape the name belongs to, the picked item in the status bar
// and the tooltip, and the selection queries of the panes and plots.
//
// Names: 1 to 999 are items of the main shape, k x 1000 + n item n of the added shape with pick
// id k x 1000, 100000 and above the main trial's body-model parts. The main trial's markers past
// the 999th have no name of their own, so they are selected through the panes (SelectMarker).
#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/filename.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "canvas/MotionView.h"
#include "canvas/ViewFrame.h"
#include "shape/Shape3D.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"
#include "shape/trial/TrialSamples.h"

namespace {

constexpr int kSelectBufferSize = 2048;
constexpr int kShapeIdStep = 1000;
constexpr int kModelPartIds = 100000;

shapeC3D* AsTrial(object3D* shape) {
  return shape && shape->GetTypeName() == "c3d" ? dynamic_cast<shapeC3D*>(shape) : nullptr;
}

// Spheres overlap on screen, and the record the hits end with is only the last one drawn: among
// the records of the main trial's markers, those of the marker whose centre lies nearest to the
// pointer (ties, within half a pixel: the nearest to the eye) are moved to the end, where the hit
// processing takes its item from. centreDistance gives the pixel distance of a marker's centre
// (false when it has no position).
void NearestMarkerLast(int hits, GLuint* buffer,
                       const std::function<bool(int marker, double* distance)>& centreDistance) {
  if (hits < 2) return;
  std::vector<std::vector<GLuint>> records;
  const GLuint* record = buffer;
  for (int i = 0; i < hits; ++i) {
    records.emplace_back(record, record + 3 + record[0]);
    record += 3 + record[0];
  }
  long best = -1;
  double bestDistance = HUGE_VAL;
  GLuint bestDepth = 0;
  for (const std::vector<GLuint>& r : records) {
    if (r[0] < 2 || r[4] < 1 || r[4] >= GLuint(kShapeIdStep)) continue;
    double distance = 0;
    if (!centreDistance(int(r[4]) - 1, &distance)) continue;
    if (distance < bestDistance - 0.5 ||
        (std::fabs(distance - bestDistance) <= 0.5 && r[1] < bestDepth)) {
      best = r[4];
      bestDistance = distance;
      bestDepth = r[1];
    }
  }
  if (best < 0) return;
  // Stable: the chosen marker's own records keep their order (a handle's record stays last).
  std::stable_partition(records.begin(), records.end(), [best](const std::vector<GLuint>& r) {
    return !(r[0] >= 2 && long(r[4]) == best);
  });
  GLuint* out = buffer;
  for (const std::vector<GLuint>& r : records) out = std::copy(r.begin(), r.end(), out);
}

}  // namespace

void myGLCanvas::Pick() {
  pickPending = false;
  if (!mainShape) return;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLuint buffer[kSelectBufferSize];
  glSelectBuffer(kSelectBufferSize, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(pickPoint[0], viewport[3] - pickPoint[1], pickSize, pickSize, viewport);
  camera.SetProjection(false);  // multiplied onto the pick matrix; leaves the model-view mode
  camera.ApplyView();           // the view the last drawing used
  mainShape->Render(GL_SELECT, activeHandle);
  for (object3D* shape : shapes) shape->Render(GL_SELECT, -1);
  glFlush();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glFlush();
  const GLint hits = glRenderMode(GL_RENDER);

  if (shapeC3D* trial = AsTrial(mainShape)) {
    // Where the markers' centres fall on the window: the drawing's projection and view, turned
    // as the trial turns itself when it draws.
    GLdouble projection[16], view[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    double ax = 0, ay = 0, az = 1, angle = 0;
    TQuaternion turn = trial->GetOrientation();
    turn.GetAxisAngle(&ax, &ay, &az, &angle);
    glPushMatrix();
    glRotated(angle * 180 / M_PI, ax, ay, az);
    glGetDoublev(GL_MODELVIEW_MATRIX, view);
    glPopMatrix();
    const double pointer[2] = {double(pickPoint[0]), double(viewport[3] - pickPoint[1])};
    NearestMarkerLast(hits, buffer, [&](int marker, double* distance) {
      double p[3];
      if (marker >= trial->markerCount ||
          !trial_samples::Present(trial->data, marker, trial->GetCurrentFrame(),
                                  trial->invalidValue, p))
        return false;
      for (double& v : p) v /= trial->unitScale;
      if (trial->followFrozen && trial->followMarker >= 0) {
        p[0] -= trial->followPoint.x;
        p[1] -= trial->followPoint.y;
        p[2] -= trial->followPoint.z;
      }
      GLdouble x = 0, y = 0, z = 0;
      if (gluProject(p[0], p[1], p[2], view, projection, viewport, &x, &y, &z) != GL_TRUE)
        return false;
      *distance = std::hypot(x - pointer[0], y - pointer[1]);
      return true;
    });
  }
  ProcessHits(hits, buffer);
  UpdateViewport();
  glPopAttrib();
  Refresh(true);
}

void myGLCanvas::ClearShapes(bool clearSelection) {
  if (mainShape) {
    if (clearSelection)
      mainShape->Select(0, -1, false);
    else
      mainShape->Highlight(false, -1);
  }
  for (object3D* shape : shapes) {
    if (clearSelection)
      shape->Select(0, -1, false);
    else
      shape->Highlight(false, -1);
  }
}

void myGLCanvas::ProcessHits(int hits, const GLuint* buffer) {
  if (!mainShape) return;
  ClearShapes(false);
  activeHandle = -1;
  if (statusBar && isCurrent) statusBar->SetStatusText(" ", 0);
  if (hits >= 1) {
    if (!additivePick) {
      ClearShapes(true);
      activeHandle = -1;
    }
    // The last record with an item name wins; its handle (if any) comes from the same record.
    long n = 0;
    GLuint handle = 0;
    const GLuint* record = buffer;
    for (int i = 0; i < hits; ++i) {
      const GLuint count = record[0];
      const GLuint* names = record + 3;
      if (count >= 2) {
        n = static_cast<long>(names[1]);
        handle = count >= 3 ? names[2] : 0;
      }
      record = names + count;
    }
    object3D* shape = nullptr;
    int item = 0;
    if (n >= 1 && n < kShapeIdStep) {
      shape = mainShape;
      item = static_cast<int>(n);
    } else if (n >= kShapeIdStep && n < kModelPartIds) {
      const int id = static_cast<int>(n / kShapeIdStep * kShapeIdStep);
      for (object3D* added : shapes) {
        if (added->GetId() != id) continue;
        shape = added;
        item = static_cast<int>(n) - id;
        break;
      }
    } else if (n >= kModelPartIds && n <= INT32_MAX) {
      shape = mainShape;
      item = static_cast<int>(n);
    }
    if (shape) {
      switch (dragMode) {
        case 1:
        case 2:
        case 6: {
          const bool editable = (dragMode == 2 || altDown) && CurrentTrialSettings().useEditData;
          shape->Select(shape->GetMaxSelectionOrder() + 1, item, editable);
          if (statusBar && isCurrent) {
            statusBar->SetStatusText(shape->GetName(item), 0);
            if (frame) frame->Update();
          }
          if (handle > 1) {
            activeHandle = static_cast<int>(handle) - 2;
            handleShapeId = shape == mainShape ? -1 : shape->GetId();
          }
          break;
        }
        case 4:
        case 5:
          shape->Highlight(true, item);
          ShowSelectionStatus(shape, item, false);
          break;
        default:
          break;
      }
    }
  } else {
    if (dragMode == 6 && !controlDown) {
      ClearShapes(true);
      if (frame) frame->Update();
    }
    SetToolTip(wxString());
  }
  dragMode = 0;
}

void myGLCanvas::ShowSelectionStatus(object3D* shape, int item, bool notify) {
  if (!statusBar || !isCurrent || !shape) return;
  const wxString name = shape->GetName(item);
  statusBar->SetStatusText(name, 0);
  if (notify) {
    if (frame) frame->Update();
    return;
  }
  if (!showToolTips) return;
  const int number = shape->MapPickId(item);
  wxString tip;
  if (shapes.empty()) {
    tip = name + wxString::Format(" [%d]", number);
  } else {
    auto* file = dynamic_cast<shape3D*>(shape);
    const wxString fileName = file ? wxFileName(file->GetFileName()).GetName() : wxString();
    tip = name + wxString::Format(" [%d:%s]", number, fileName);
  }
  SetToolTip(tip);
}

void myGLCanvas::SelectMarker(int marker, bool add, bool notify, const wxString& file) {
  object3D* shape = FindShape(file);
  if (!shape) return;
  if (!add) shape->Select(0, -1, false);
  shape->Select(shape->GetSelectionCount() + 1, marker, false);
  ShowSelectionStatus(shape, marker, notify);
}

int myGLCanvas::GetSelectedMarkers(wxArrayInt& markers, wxArrayInt& orders, bool clear,
                                   wxArrayString* files) {
  int count = 0;
  if (shapeC3D* trial = AsTrial(mainShape)) {
    count = trial->GetSelectedMarkers(markers, orders, clear, files);
  } else if (clear) {
    // Asked for a fresh list: the added trials' markers must not follow stale entries.
    markers.Empty();
    orders.Empty();
    if (files) files->Empty();
  }
  for (object3D* shape : shapes)
    if (shapeC3D* trial = AsTrial(shape))
      count += trial->GetSelectedMarkers(markers, orders, false, files);
  return count;
}

bool myGLCanvas::GetFocusPoint(float out[3]) {
  shapeC3D* trial = AsTrial(mainShape);
  return trial && trial->GetSelectionCentroid(out);
}

void myGLCanvas::UpdateViewCenter(bool apply) {
  shapeC3D* trial = apply ? AsTrial(mainShape) : nullptr;
  if (!trial || trial->GetFollowMarker() < 0) return;
  TVector3D point(0, 0, 0);
  if (!trial->IsFollowFrozen()) {
    const TVector3D* followed = trial->GetFollowPoint();
    if (followed) point = *followed;
  }
  centre = point;
  camera.SetCenterPoint(point);
}
