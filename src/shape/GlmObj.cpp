/*
 * Turns an OBJ file into a compiled display list and keeps that list in step with the display
 * settings. Load does the costly work once, from reading and fitting to smoothing the normals, and
 * Draw only replays the result. The list is a snapshot of geometry and mode, so the wireframe and
 * size setters rebuild it, while SetUseColour only changes the mode for the next build. Building,
 * drawing and deleting the list need the OpenGL context to be current, which includes destruction,
 * since the destructor calls Clear.
 */
#include "shape/GlmObj.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstdio>

#include "platform/Text8.h"
#include "shape/MeshFile.h"

namespace {

// A model flat in z is scaled by its largest extent instead (no division by 0).
float ScaleExtent(const float e[3]) {
  if (e[2] > 0) return e[2];
  const float largest = std::max(e[0], e[1]);
  return largest > 0 ? largest : 1.0f;
}

}  // namespace

glmObj::glmObj() : model(nullptr), smoothingAngle(90.0f), renderMode(0), displayList(0) {}

glmObj::~glmObj() {
  glmObj::Clear();
}

wxString glmObj::GetTypeName() {
  return "glm";
}

bool glmObj::Load(const wxString& path) {
  std::printf("glm reading %s\n", platform::FromWx(path).c_str());
  Clear();
  loaded = false;
  // Absolute before the working folder changes, so that a relative path still names the file.
  wxFileName file(path);
  file.MakeAbsolute();
  const wxString folder = wxGetCwd();
  if (wxDirExists(file.GetPath())) wxSetWorkingDirectory(file.GetPath());
  std::string reason;
  model = glmReadOBJ(platform::FromWx(file.GetFullPath()).c_str(), &reason);
  // A model of vertices alone is refused like an unreadable file, and freed here because nothing
  // else owns it yet.
  if (model && model->numtriangles == 0) {
    glmFree(model);
    model = nullptr;
    reason = "The file holds no faces";
  }
  if (!model) {
    wxSetWorkingDirectory(folder);
    LogMeshRefusal("glmObj::Load", path, wxGetTranslation(platform::ToWx(reason)));
    return false;
  }
  glmFitToUnit(model);
  glmMakeFacetNormals(model);
  float e[3];
  glmGetExtents(model, e);
  // With a z extent of 2 and a target size of 10 the factor is 10 / 2 * 0.5 = 2.5, which makes the
  // extent 5.
  glmScaleBy(model, targetSize / ScaleExtent(e) * 0.5f);
  glmGetExtents(model, e);
  for (int a = 0; a < 3; ++a) size[a] = e[a];
  // The facet normals made before scaling still hold, as the factor does not turn them.
  glmVertexNormals(model, smoothingAngle);
  if (model->nummaterials > 0) renderMode = 2;
  BuildList();
  name = file.GetName();
  loaded = true;
  fileName = path;
  info = wxString::Format(_("v : %d  f : %d"), static_cast<int>(model->numvertices),
                          static_cast<int>(model->numtriangles));
  wxSetWorkingDirectory(folder);
  return true;
}

void glmObj::BuildList() {
  if (displayList != 0) glDeleteLists(displayList, 1);
  displayList = 0;
  if (!model) return;
  const unsigned mode = renderMode == 2 ? GLM_SMOOTH | GLM_MATERIAL : GLM_SMOOTH;
  displayList = glmMakeList(model, mode, wireframe);
}

void glmObj::Draw() {
  if (!model || displayList == 0) return;
  // Set before the list runs: a plain list holds no colour of its own and takes this one.
  if (useColour) glColor4fv(colour);
  glCallList(displayList);
}

void glmObj::Clear() {
  if (model) {
    if (displayList != 0) glDeleteLists(displayList, 1);
    displayList = 0;
    glmFree(model);
    model = nullptr;
  }
  fileName.clear();
  info.clear();
}

void glmObj::SetUseColour(bool use) {
  useColour = use;
  if (!use && renderMode == 2) renderMode = 0;
}

void glmObj::SetWireframe(bool on) {
  wireframe = on;
  if (model) BuildList();
}

void glmObj::SetTargetSize(float newSize) {
  if (!model || newSize <= 0) return;
  float e[3];
  glmGetExtents(model, e);
  targetSize = newSize;
  // The ratio uses the model's present extent, so repeated calls do not accumulate.
  glmScaleBy(model, newSize / ScaleExtent(e));
  BuildList();
  glmGetExtents(model, e);
  for (int a = 0; a < 3; ++a) size[a] = e[a];
}
