// The motion view's scene: loading a file into the scene object its name calls for, the first
// camera placement around a trial, and adding, finding, removing and clearing shapes.
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>

#include "canvas/MotionView.h"
#include "shape/DXFRenderer.h"
#include "shape/GlmObj.h"
#include "shape/Isosurface.h"
#include "shape/Shape3DS.h"
#include "shape/ShapeSHL.h"
#include "shape/ShapeTVP.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Pick ids from 100000 up name the parts of the main trial's body model.
constexpr int kShapeIdStep = 1000;
constexpr int kModelPartIds = 100000;

bool IsExt(const wxString& ext, const char* wanted) {
  return ext.CmpNoCase(wanted) == 0;
}

// The scene object for a file name, null when no format takes it; trial tells a motion trial.
std::unique_ptr<shape3D> ShapeForName(const wxString& fileName, bool* trial) {
  *trial = false;
  const wxFileName parts(fileName);
  const wxString ext = parts.GetExt();
  const wxString tail = fileName.Right(7).Lower();
  if (tail == ".dxf.gz" || IsExt(ext, "dxf")) return std::make_unique<DXFRenderer>();
  if (IsExt(ext, "dat")) return std::make_unique<isosurface>();
  if (IsExt(ext, "obj")) return std::make_unique<glmObj>();
  if (IsExt(ext, "3ds")) return std::make_unique<shape3DS>();
  if (tail == ".txv.gz" || IsExt(ext, "txv")) return std::make_unique<shapeTVP>();
  if (tail == ".shl.gz" || IsExt(ext, "shl")) return std::make_unique<shapeSHL>();
  static const char* const kTrialExts[] = {"bvh", "c3d", "mdf", "mpc", "cme", "ric", "rif",
                                           "raw", "rah", "trt", "txt", "trb", "trc", "taf"};
  bool isTrial = parts.GetName().StartsWith("c#");
  for (const char* wanted : kTrialExts) isTrial = isTrial || IsExt(ext, wanted);
  if (!isTrial) return nullptr;
  *trial = true;
  return std::make_unique<shapeC3D>();
}

}  // namespace

object3D* myGLCanvas::LoadShape(wxString fileName, int importFlag, bool asMain) {
  if (asMain) {
    centre.Set(0, 0, 0);
    eye.Set(0, -3, 0);
  }
  wxBusyCursor busy;
  if (fileName.empty()) return nullptr;
  bool trial = false;
  std::unique_ptr<shape3D> shape = ShapeForName(fileName, &trial);
  if (!shape) return nullptr;
  if (trial && asMain) {
    centre.Set(0, 0, 1.25);
    eye.Set(0, -5, 1.5);
    plane.visible = true;
    showToolTips = CurrentTrialSettings().showToolTips;
  }
  const bool read = importFlag ? shape->Import(fileName) : shape->Load(fileName);
  // The trial reader's own words: why it refused the file, or what a partial read left out.
  auto* motion = dynamic_cast<shapeC3D*>(shape.get());
  const wxString readerSays = motion ? motion->loadMessage : wxString();
  if (!read || !shape->IsLoaded()) {
    wxString text = _("Unable to load : ") + fileName;
    if (!readerSays.empty()) text += "\n" + readerSays;
    std::cout << text.utf8_string() << std::endl;  // the Log page
    wxLogger(wxLOG_Error, __FILE__, __LINE__, "myGLCanvas::LoadShape", wxLOG_COMPONENT)
        .Log("%s", text);
    return nullptr;
  }
  if (!readerSays.empty()) {
    std::cout << readerSays.utf8_string() << std::endl;
    wxLogger(wxLOG_Warning, __FILE__, __LINE__, "myGLCanvas::LoadShape", wxLOG_COMPONENT)
        .Log("%s", readerSays);
  }
  if (asMain) {
    shape->SetId(0);
    if (shape->GetTypeName() == "c3d") PlaceTrialCamera(shape.get());
  } else {
    shape->SetId(NextShapeId());
  }
  std::cout << (_("Loading ") + fileName).utf8_string() << std::endl;
  return shape.release();
}

void myGLCanvas::PlaceTrialCamera(object3D* object) {
  auto* trial = dynamic_cast<shapeC3D*>(object);
  if (!trial) return;
  float* box = trial->dataBounds;
  for (int axis = 0; axis < 3; ++axis)
    if (std::fabs(box[2 * axis + 1] - box[2 * axis]) <= 0.001) {
      // A flat cloud still gets a box to look at.
      box[2 * axis] -= 0.1f;
      box[2 * axis + 1] += 0.1f;
    }
  // The trial is drawn turned by its orientation (its vertical axis made Z): the camera and the
  // ground plane go around the box as drawn, not as stored.
  double ax = 0, ay = 0, az = 1, angle = 0;
  TQuaternion turn = trial->GetOrientation();
  turn.GetAxisAngle(&ax, &ay, &az, &angle);
  const double norm = std::sqrt(ax * ax + ay * ay + az * az);
  if (norm > 0) ax /= norm, ay /= norm, az /= norm;
  const double cosA = std::cos(angle), sinA = std::sin(angle);
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int corner = 0; corner < 8; ++corner) {
    const double v[3] = {box[corner & 1], box[2 + ((corner >> 1) & 1)],
                         box[4 + ((corner >> 2) & 1)]};
    const double k[3] = {ax, ay, az};
    const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2],
                             k[0] * v[1] - k[1] * v[0]};
    for (int i = 0; i < 3; ++i) {
      const double w = v[i] * cosA + cross[i] * sinA + k[i] * kv * (1 - cosA);
      lo[i] = std::min(lo[i], w);
      hi[i] = std::max(hi[i], w);
    }
  }
  double c[3], largest = 0, radius = 0;
  for (int i = 0; i < 3; ++i) {
    c[i] = (lo[i] + hi[i]) / 2;
    largest = std::max(largest, hi[i] - lo[i]);
    radius += (hi[i] - lo[i]) * (hi[i] - lo[i]) / 4;
  }
  radius = std::sqrt(radius);
  const double s = 1.25 * largest;
  if (plane.autoCalc) {
    plane.position[0] = static_cast<float>(c[0]);
    plane.position[1] = static_cast<float>(c[1]);
    plane.position[2] = static_cast<float>(lo[2] + 0.015);
    plane.type = 0;
    const int size = static_cast<int>(s + 0.5);
    plane.size = size <= 0 ? 1 : size;
  }
  // Looking from the side the trial's screen X names, a third of the way up.
  double* side = framing.side;
  side[0] = 1, side[1] = side[2] = 0;
  const char* screen = trial->data ? trial->data->xScreen : "";
  if (std::strcmp(screen, "-X") == 0)
    side[0] = -1;
  else if (std::strcmp(screen, "+Y") == 0)
    side[0] = 0, side[1] = 1;
  else if (std::strcmp(screen, "-Y") == 0)
    side[0] = 0, side[1] = -1;
  std::copy(c, c + 3, framing.centre);
  framing.radius = radius;
  framing.on = true;
  FrameTrial();
}

void myGLCanvas::FrameTrial() {
  const wxSize client = GetClientSize();
  const double aspect =
      client.x > 0 && client.y > 0 ? static_cast<double>(client.x) / client.y : 1.0;
  const double halfLens = camera.GetLens() * M_PI / 360;
  const double halfField = std::min(halfLens, std::atan(std::tan(halfLens) * aspect));
  const double distance = 1.1 * framing.radius / std::sin(halfField);
  const double* c = framing.centre;
  const double* side = framing.side;
  const double rise = 1.0 / 3, length = std::sqrt(1 + rise * rise);
  centre.Set(c[0], c[1], c[2]);
  eye.Set(c[0] + distance * side[0] / length, c[1] + distance * side[1] / length,
          c[2] + distance * rise / length);
  camera.SetCenterPoint(centre);
  camera.SetEyePoint(eye);
}

void myGLCanvas::KeepTrialFramed() {
  if (!framing.on) return;
  double e[3], c[3];
  camera.GetEyeDouble(&e[0], &e[1], &e[2]);
  camera.GetCenterDouble(&c[0], &c[1], &c[2]);
  const bool placed = e[0] == eye.x && e[1] == eye.y && e[2] == eye.z && c[0] == centre.x &&
                      c[1] == centre.y && c[2] == centre.z;
  if (placed)
    FrameTrial();
  else
    framing.on = false;  // moved by the user: left where they put it
}

int myGLCanvas::NextShapeId() {
  for (int id = kShapeIdStep; id < kModelPartIds; id += kShapeIdStep) {
    bool taken = false;
    for (object3D* shape : shapes) taken = taken || shape->GetId() == id;
    if (!taken) return id;
  }
  return -1;
}

bool myGLCanvas::LoadShapeAndMotion(const wxString& fileName, int importFlag) {
  ClearScene();
  UpdateViewport();
  if (!fileName.empty()) {
    showToolTips = false;
    mainShape = LoadShape(fileName, importFlag, true);
    if (!mainShape) {
      // A reader that refused the file has said why; only a name no format takes is left.
      bool trial = false;
      if (!ShapeForName(fileName, &trial))
        wxLogger(wxLOG_Error, __FILE__, __LINE__, "myGLCanvas::LoadShapeAndMotion", wxLOG_COMPONENT)
            .Log(_("Format not supported : ") + fileName);
      return false;
    }
    firstTime = mainShape->GetFirstFrame() * mainShape->GetFramePeriod();
    lastTime = mainShape->GetLastFrame() * mainShape->GetFramePeriod();
    ResetCamera();
  }
  UpdateViewport();
  pickPending = false;
  if (mainShape) mainShape->SetWireframe(modeFlags.wireframe);
  SetWireframe(modeFlags.wireframe);
  Refresh(false);
  return mainShape != nullptr;
}

bool myGLCanvas::AddShape(const wxString& fileName, int importFlag) {
  if (FindShape(fileName)) return true;
  const int id = NextShapeId();
  if (id < 0) {
    wxLogError(_("Unable to add %s: the view holds as many shapes as it can."), fileName);
    return false;
  }
  object3D* shape = LoadShape(fileName, importFlag, false);
  if (!shape) return false;
  shape->SetId(id);
  shapes.push_back(shape);
  Refresh(false);
  return true;
}

bool myGLCanvas::RemoveShape(const wxString& fileName) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    auto* shape = dynamic_cast<shape3D*>(shapes[i]);
    if (!shape || shape->GetFileName().CmpNoCase(fileName) != 0) continue;
    MakeCurrent();  // its GL objects belong to this view's context
    delete shape;
    shapes.RemoveAt(i);
    return true;
  }
  return false;
}

object3D* myGLCanvas::FindShape(const wxString& fileName) {
  if (fileName.empty()) return mainShape;
  auto* main = dynamic_cast<shape3D*>(mainShape);
  if (main && main->GetFileName().CmpNoCase(fileName) == 0) return mainShape;
  for (object3D* object : shapes) {
    auto* shape = dynamic_cast<shape3D*>(object);
    if (shape && shape->GetFileName().CmpNoCase(fileName) == 0) return object;
  }
  return nullptr;
}

object3D* myGLCanvas::GetShape(int index) {
  if (index < 0 || index >= GetShapeCount()) return nullptr;
  return shapes[index];
}

wxString myGLCanvas::GetFileName() {
  auto* main = dynamic_cast<shape3D*>(mainShape);
  return main ? main->GetFileName() : wxString();
}

bool myGLCanvas::HasFrames() {
  return mainShape && mainShape->GetFrameCount() != 0;
}

void myGLCanvas::ClearScene() {
  playing = false;
  framing.on = false;
  currentTime = 0;
  if (statusBar && isCurrent)
    for (int field = 0; field < 4; ++field) statusBar->SetStatusText(" ", field);
  MakeCurrent();  // the shapes' GL objects belong to this view's context
  for (object3D* shape : shapes) delete shape;
  shapes.clear();
  delete mainShape;
  mainShape = nullptr;
  ResetView();
  firstTime = lastTime = 0;
}
