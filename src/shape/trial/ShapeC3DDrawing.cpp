// How the trial draws itself at the current frame: the body model, the marker spheres with
// their names, numbers, handles and boxes, the stick structure and the marker trajectories.
// The same pass serves picking: in GL_SELECT each marker's sphere is named id + marker + 1.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "OpenGL/BitmapFont.h"
#include "OpenGL/FontEncodings.h"
#include "OpenGL/KeptLayer.h"
#include "model/gl/C3DModel.h"
#include "shape/DrawPrimitives.h"
#include "shape/SphereLists.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"
#include "shape/trial/TrialSamples.h"

namespace {

// Radius of a marker whose size is unusable.
constexpr float kDefaultMarkerSize = 0.05f;
// Handles and box of a marker whose zoomed size is out of range.
constexpr float kDefaultBoxSize = 0.01f;

}  // namespace

void shapeC3D::Render(GLenum mode, int activeHandle) {
  if (mode == GL_RENDER) stillState.clear();
  if (!data || !visible) return;
  UpdatePosition();
  TQuaternion q = orientation;
  double ax = 0, ay = 0, az = 1, angle = 0;
  q.GetAxisAngle(&ax, &ay, &az, &angle);

  glPushMatrix();
  glRotated(angle * 180 / M_PI, ax, ay, az);
  if (model) {
    const double origin[3] = {followPoint.x, followPoint.y, followPoint.z};
    model->DrawObjects(currentFrame, mode, activeHandle, origin, followFrozen);
  }
  DrawMarkers(mode, activeHandle);
  glPopMatrix();

  if (mode != GL_RENDER) return;
  // The state the whole-range paths are drawn under here, for the view to compare with the
  // one it drew them under apart.
  if (HasStillPart()) {
    KeptLayer::AppendDrawingState(stillState);
    glGetFloatv(GL_CURRENT_NORMAL, stillNormal);
  }
  if (stillApart) {
    ForEachTrajectory(Paths::kMoving,
                      [this](int m, int start, int end) { DrawTrajectory(m, start, end); });
  } else {
    DrawTrajectories();
  }
  if (CurrentTrialSettings().showSelectedTrajectories) DrawAllTrajectories();
  if (plateCount > 0) DrawForces(GL_RENDER);
}

void shapeC3D::DrawMarkers(GLenum mode, int activeHandle) {
  if (!data) return;
  const int n = data->GetNumPoints();
  // The structure's spheres come from the lists too. Picking and feedback passes draw them
  // directly: the software renderer fails on a list called in selection mode.
  GLint renderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  const bool painting = mode == GL_RENDER && renderMode == GL_RENDER;
  const SphereListsInUse spheres(painting ? &sphereLists : nullptr);
  if (painting) {
    markerBatch.Begin();
    smallSpheres = &markerBatch;
  }
  if (mode == GL_SELECT && renderMode == GL_SELECT) {
    pickVolume.Capture();
    pickCull = &pickVolume;
  }
  drawnBoundsReset = true;
  for (int m = 0; m < n; ++m) {
    const bool linked = structure && structure->HasPoint(m + 1);
    if (IsMarkerVisible(m)) DrawMarker(m, mode, linked, activeHandle);
  }
  smallSpheres = nullptr;
  pickCull = nullptr;
  markerBatch.Draw();
  // No marker drawn: the box of the previous pass stays.
  if (!drawnBoundsReset) {
    centre.Set((drawnBoundsMin[0] + drawnBoundsMax[0]) / 2,
               (drawnBoundsMin[1] + drawnBoundsMax[1]) / 2,
               (drawnBoundsMin[2] + drawnBoundsMax[2]) / 2);
  }
  if (!structure) return;
  structure->ShowMarkers(showStructureMarkers);
  structure->SetShowLinks(showLinks);
  structure->SetRenderMode(mode);
  // Markers are picked through their own spheres, drawn above under their own names. The
  // structure's spheres would be named after the last marker drawn, and a selected one, drawn
  // larger, would then win the pick for the wrong marker: the structure is not drawn for
  // picking (its links never are).
  if (mode == GL_RENDER) structure->Draw();
}

bool shapeC3D::IsMarkerVisible(int m) {
  if (m < 0 || m >= std::min(markerCount, markerRecordCount) || !data) return false;
  if (data->IsComputedPoint(m)) return false;
  if (!markers[m].visible) return false;
  if (structure && structure->HasPoint(m + 1)) return showStructureMarkers;
  return showOtherMarkers;
}

void shapeC3D::DrawMarker(int m, GLenum mode, bool linked, int activeHandle) {
  if (m < 0) {
    if (mode == GL_RENDER) {
      glColor3f(0, 0, 0);
      DrawSolidSphere(0.01f, 10, 15);
    }
    return;
  }
  if (m >= std::min(markerCount, markerRecordCount)) return;
  double raw[3];
  if (!trial_samples::Present(data, m, currentFrame, invalidValue, raw)) return;
  double p[3];
  for (int k = 0; k < 3; ++k) p[k] = raw[k] / unitScale;

  // The box of drawn markers takes the positions before the follow offset.
  for (int k = 0; k < 3; ++k) {
    if (drawnBoundsReset) {
      drawnBoundsMin[k] = drawnBoundsMax[k] = p[k];
    } else {
      drawnBoundsMin[k] = std::min(drawnBoundsMin[k], p[k]);
      drawnBoundsMax[k] = std::max(drawnBoundsMax[k], p[k]);
    }
  }
  drawnBoundsReset = false;
  if (followFrozen && followMarker >= 0) {
    p[0] -= followPoint.x;
    p[1] -= followPoint.y;
    p[2] -= followPoint.z;
  }

  const MarkerDisplay& record = markers[m];
  const GLuint pickName = GLuint(id + m + 1);
  float s = std::fabs(record.size);
  if (s < 1e-6f || s > 100) s = kDefaultMarkerSize;
  const bool selectedMarker = record.selectionOrder != 0;
  float box = std::fabs(record.zoom * s);
  if (box > 0.1f || box < 1e-5f) box = kDefaultBoxSize;
  size[0] = size[1] = size[2] = box;
  if (mode == GL_SELECT) {
    glLoadName(pickName);
    // Out of the pick's reach: no record either way (a selected marker's handles reach
    // further than its sphere). The loaded name keeps the stack as the drawing leaves it.
    if (pickCull && !selectedMarker && !pickCull->MayHit(p, s)) return;
    glPushName(pickName);
  }
  if (mode == GL_RENDER) glColor3f(record.red, record.green, record.blue);
  // A sphere that goes into the batch, with no name, number, box or handles around it, draws
  // nothing here: no matrix of its own either (tens of thousands of markers a paint).
  const bool batched = mode != GL_SELECT && !linked && smallSpheres && !selectedMarker;
  const auto addToBatch = [&] {
    if (smallSpheres->IsSmall(p, s))
      smallSpheres->Add(p, s, record.red, record.green, record.blue);
    else
      smallSpheres->AddFull(p, s, kFullSlices, kFullStacks, record.red, record.green, record.blue);
  };
  if (batched && !record.showName && !record.highlighted && !record.showNumber) {
    addToBatch();
    return;
  }

  glPushMatrix();
  glTranslated(p[0], p[1], p[2]);
  // A marker drawn on its own (selected: larger, with handles and a box; under the pointer:
  // with a dotted box) gives back the current normal it found. The whole-range paths drawn
  // after the markers take their shade from it: they look the same whichever marker is
  // selected or under the pointer, and the view's kept picture of them still serves.
  GLfloat normal[3] = {0, 0, 1};
  if (mode == GL_RENDER) glGetFloatv(GL_CURRENT_NORMAL, normal);
  const double o = box / 2;
  if (mode == GL_RENDER) {
    if (record.showName || record.highlighted)
      DrawMarkerName(o, o, o, m, record.showNumber);
    else if (record.showNumber)
      DrawMarkerNumber(o, o, o, m);
  }
  if (mode == GL_SELECT)
    DrawSolidSphere(s, kFullSlices, kFullStacks);
  else if (batched)
    addToBatch();
  else if (!linked)
    DrawSolidSphere(selectedMarker ? 1.5f * s : s, kFullSlices, kFullStacks);
  if (selectedMarker) {
    rotationHandles = false;
    editable = record.editable && CurrentTrialSettings().useEditData;
    DrawHandles(mode, activeHandle);
  }
  if (mode == GL_RENDER) {
    if (record.highlighted)
      DrawBoundingBox(true);
    else if (selectedMarker)
      DrawBoundingBox(false);
    glNormal3fv(normal);
  }
  glPopMatrix();
  if (mode == GL_SELECT) glPopName();
}

void shapeC3D::DrawMarkerName(double x, double y, double z, int m, bool withNumber) {
  if (!CurrentBitmapFont) return;
  wxString text;
  if (m < 0) {
    text = name;
  } else if (m < std::min(markerCount, markerRecordCount)) {
    text = markers[m].name;
    if (withNumber) text << " [" << (m + 1) << "]";
  } else {
    return;
  }
  glPushMatrix();
  glRasterPos3d(x, y, z);
  // The name is an argument, never the format: a "%" in it is drawn as it stands.
  DrawBitmapText(CurrentBitmapFont, 1, "%s", ToWindows1252(text).c_str());
  glPopMatrix();
}

void shapeC3D::DrawMarkerNumber(double x, double y, double z, int m) {
  if (!CurrentBitmapFont) return;
  if (m >= 0 && m < std::min(markerCount, markerRecordCount))
    glColor3f(markers[m].red, markers[m].green, markers[m].blue);
  glPushMatrix();
  glRasterPos3d(x, y, z);
  DrawBitmapText(CurrentBitmapFont, 1, "%d", m + 1);
  glPopMatrix();
}

void shapeC3D::DrawTrajectories() {
  ForEachTrajectory(Paths::kAll,
                    [this](int m, int start, int end) { DrawTrajectory(m, start, end); });
}

void shapeC3D::ForEachTrajectory(Paths which, const std::function<void(int, int, int)>& each) {
  if (!data) return;
  const int count = std::min(markerCount, markerRecordCount);
  for (int m = 0; m < count; ++m) {
    const MarkerDisplay& record = markers[m];
    if (!record.trajectory || data->IsComputedPoint(m)) continue;
    if (record.before == 0 && record.after == 0) continue;
    const bool still = record.before < 0 && record.after < 0;
    if ((which == Paths::kStill && !still) || (which == Paths::kMoving && still)) continue;
    // before reaches towards later frames, after towards earlier ones; negative: to the end.
    const int start =
        std::max(firstFrame, record.after < 0 ? firstFrame : currentFrame - record.after);
    const int end =
        std::min(lastFrame, record.before < 0 ? lastFrame : currentFrame + record.before);
    each(m, start, end);
  }
}

bool shapeC3D::Trajectory(int m, int first, int last, TrajectoryCall* call) {
  if (!data || m < 0 || m >= data->GetNumPoints() || m >= std::min(markerCount, markerRecordCount))
    return false;
  const MarkerDisplay& record = markers[m];
  call->source = {data, m, first, last, invalidValue, unitScale};
  call->shift[0] = followPoint.x;
  call->shift[1] = followPoint.y;
  call->shift[2] = followPoint.z;
  call->shifted = followFrozen && followMarker >= 0;
  // The whole range stays while the view turns and the time runs: worth keeping.
  call->whole = first == firstFrame && last == lastFrame;
  call->colour[0] = record.red;
  call->colour[1] = record.green;
  call->colour[2] = record.blue;
  call->width = record.trajectoryWidth;
  return true;
}

void shapeC3D::DrawTrajectory(int m, int first, int last) {
  TrajectoryCall call;
  if (!Trajectory(m, first, last, &call)) return;
  // The width is given back as found: what is drawn after a path, drawn before it when the
  // whole-range paths come first from the kept picture, draws its lines as wide either way
  // (a selected marker's box and handles, the plates' outlines).
  GLfloat width = 1;
  glGetFloatv(GL_LINE_WIDTH, &width);
  glColor3fv(call.colour);
  glLineWidth(call.width);
  paths.Draw(call.source, call.shifted ? call.shift : nullptr, call.whole);
  glLineWidth(width);
}

bool shapeC3D::HasStillPart() {
  if (!data || !visible) return false;
  // Selected markers need nothing else: their handles, boxes and paths drawn again come after
  // the markers, over the kept paths as over paths drawn each frame.
  bool still = false;
  ForEachTrajectory(Paths::kStill, [&](int, int, int) { still = true; });
  return still;
}

void shapeC3D::DrawStill() {
  if (!HasStillPart()) return;
  UpdatePosition();  // the follow point of the current frame
  ForEachTrajectory(Paths::kStill,
                    [this](int m, int start, int end) { DrawTrajectory(m, start, end); });
}

void shapeC3D::DigestStill(std::string& key) {
  if (!HasStillPart()) return;
  UpdatePosition();
  ForEachTrajectory(Paths::kStill, [&](int m, int start, int end) {
    TrajectoryCall call;
    if (!Trajectory(m, start, end, &call)) return;
    const int frames[3] = {m, start, end};
    AppendToKey(key, frames, 3);
    AppendToKey(key, call.colour, 3);
    AppendToKey(key, &call.width);
    key.push_back(call.shifted ? 's' : '-');
    if (call.shifted) AppendToKey(key, call.shift, 3);
    paths.Digest(call.source, call.shifted ? call.shift : nullptr, call.whole, key);
  });
}

void shapeC3D::ForgetPaths() {
  paths.Forget();
  forcePaths.Forget();
}

void shapeC3D::DrawAllTrajectories() {
  if (!data || data->GetNumPoints() <= 0) return;
  SetLighting(false);
  const int count = std::min(markerCount, markerRecordCount);
  for (int m = 0; m < count; ++m)
    if (markers[m].selectionOrder != 0 && !data->IsComputedPoint(m))
      DrawTrajectory(m, firstFrame, lastFrame);
  if (model) {
    const double origin[3] = {followPoint.x, followPoint.y, followPoint.z};
    model->DrawTrajectories(firstFrame, lastFrame, origin, followFrozen);
  }
  SetLighting(true);
}
