/*
 * Holds the default state and the plain accessors that mesh shapes share, with load and save hooks
 * that report failure until a subclass replaces them. The setters only store their value: a new
 * target size moves no vertex by itself.
 */
#include "shape/Shape3D.h"

shape3D::shape3D() : targetSize(1.0f), normalizeFlag(true), loaded(false), objectCount(1) {
  kind = kObjectShape;
}

bool shape3D::Load(const wxString&) {
  return false;
}
bool shape3D::Import(const wxString&) {
  return false;
}
bool shape3D::Save() {
  return false;
}
bool shape3D::SaveAs(const wxString&) {
  return false;
}
float shape3D::GetTargetSize() {
  return targetSize;
}
bool shape3D::GetNormalizeFlag() {
  return normalizeFlag;
}
void shape3D::SetTargetSize(float size) {
  targetSize = size;
}
void shape3D::SetNormalizeFlag(bool on) {
  normalizeFlag = on;
}
bool shape3D::IsLoaded() {
  return loaded;
}
void shape3D::SetFileName(const wxString& path) {
  fileName = path;
}
wxString shape3D::GetFileName() {
  return fileName;
}
wxString shape3D::GetInfo() {
  return info;
}
int shape3D::GetObjectCount() {
  return objectCount;
}
wxString shape3D::GetTypeName() {
  return "3Dshape";
}

void shape3D::GetObjectList(wxArrayString* list) {
  if (!list) return;
  list->Empty();
  if (fileName.empty()) return;
  // Paths written on another system may use either separator.
  const size_t slash = fileName.find_last_of("/\\");
  wxString base = slash == wxString::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  // The test dot > 0 keeps a name whose only dot comes first: "a/.obj" gives ".obj", while
  // "a/leg.left.obj" loses just its last part and gives "leg.left".
  if (dot != wxString::npos && dot > 0) base.erase(dot);
  list->Add(base);
}
