// The motion view's scene: loading a file into the scene object its name calls for, the first
// camera placement around a trial, and adding, finding, removing and clearing shapes.
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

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
  double c[3], largest = 0;
  for (int axis = 0; axis < 3; ++axis) {
    double extent = std::fabs(box[2 * axis + 1] - box[2 * axis]);
    if (extent <= 0.001) {
      // A flat cloud still gets a box to look at.
      box[2 * axis] -= 0.1f;
      box[2 * axis + 1] += 0.1f;
      extent = 0.2;
    }
    c[axis] = (box[2 * axis] + box[2 * axis + 1]) / 2;
    largest = std::max(largest, extent);
  }
  const double s = 1.25 * largest;
  const int vertical = trial->GetVerticalAxis();
  if (plane.autoCalc && vertical >= 0 && vertical <= 2) {
    const float offset = 0.015f;
    if (vertical == 2) {
      plane.position[0] = c[0], plane.position[1] = c[1], plane.position[2] = box[4] + offset;
    } else if (vertical == 1) {
      plane.position[0] = c[0], plane.position[1] = c[2], plane.position[2] = box[2] + offset;
    } else {
      plane.position[0] = c[1], plane.position[1] = c[2], plane.position[2] = box[0] + offset;
    }
    plane.type = 0;
    const int size = static_cast<int>(s + 0.5);
    plane.size = size <= 0 ? 1 : size;
  }
  centre.Set(c[0], c[1], c[2]);
  const double d = 1.25 * s, ze = c[2] + s / 3;
  const char* screen = trial->data ? trial->data->xScreen : "";
  if (std::strcmp(screen, "-X") == 0) {
    eye.Set(c[0] - d - 0.6, 1.5 * c[1], ze);
  } else if (std::strcmp(screen, "+Y") == 0) {
    eye.Set(c[0], 1.5 * c[1] + d - 0.6, ze);
  } else if (std::strcmp(screen, "-Y") == 0) {
    eye.Set(c[0], 1.5 * c[1] - d - 0.6, ze);
  } else {
    eye.Set(c[0] + d - 0.6, 1.5 * c[1], ze);
  }
  camera.SetCenterPoint(centre);
  camera.SetEyePoint(eye);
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
