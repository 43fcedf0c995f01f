/*
 * Loads one object or the merged objects of a 3DS file through Reader3DS and copies the result
 * into the arrays of shapeVP. Load clears the old mesh before it opens the file, so after a
 * failure the shape is empty and not loaded. On success the mesh is fitted, given vertex normals
 * and named after the file. GetObjectList depends on the fileName and objectCount that Load left
 * and opens the file again.
 */
#include "shape/Shape3DS.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <string>

#include "platform/Text8.h"
#include "shape/MeshFile.h"
#include "shape/Reader3DS.h"
#include "shape/ShapeReport.h"

namespace {

// "<file name>: <reason>".
void Report(const wxString& path, const wxString& reason) {
  ReportShapeError(wxFileName(path).GetFullName() + ": " + reason, _("3DS Report"));
}

std::string FileSystemPath(const wxString& path) {
  return std::string(path.fn_str());
}

}  // namespace

shape3DS::shape3DS() {
  SetObjectIndex(-1);
  // Without a list Draw sends the arrays themselves, so the normals that Load computes after
  // Normalize still reach the screen.
  SetUseDisplayList(false);
}

wxString shape3DS::GetTypeName() {
  return "3ds";
}

bool shape3DS::Load(const wxString& path) {
  Clear();
  faceCount = 0;  // a failed load shows no stale count
  loaded = false;
  const wxString absolute = AbsoluteMeshPath(path);
  MeshFolderScope folder(absolute);
  Reader3DS reader;
  if (!reader.Open(FileSystemPath(absolute))) {
    Report(path, _("Unable to open 3DS file"));
    return false;
  }
  objectCount = reader.GetObjectCount();
  if (!reader.ReadObject(GetObjectIndex(), nullptr)) {
    Report(path, _("Unable to read 3DS object"));
    return false;
  }
  int readVertices = 0, readFaces = 0;
  const float* v = reader.GetVertices(readVertices);
  const int* f = reader.GetFaces(readFaces);
  if (readVertices == 0 || readFaces == 0 || !v || !f) {
    // The box's own text first, then which of the two lists is empty.
    Report(path, _("Empty file - Unable to read 3DS file") + " (" +
                     (readVertices == 0 || !v ? NoVerticesReason() : NoFacesReason()) + ")");
    return false;
  }
  // Three floats a vertex and five ints a face (corner count, then four indices). The cast comes
  // before the product, so a large count does not overflow int.
  vertices = new float[3 * static_cast<size_t>(readVertices)];
  std::copy(v, v + 3 * static_cast<size_t>(readVertices), vertices);
  faces = new int[5 * static_cast<size_t>(readFaces)];
  std::copy(f, f + 5 * static_cast<size_t>(readFaces), faces);
  vertexCount = readVertices;
  faceCount = readFaces;
  // Only after both copies: v and f were handed out by the reader.
  reader.Reset();
  Normalize();
  ComputeVertexNormals();
  loaded = true;
  // Clear emptied fileName, so it is set again only once the load has succeeded.
  fileName = path;
  SetName(wxFileName(path).GetName());
  return true;
}

void shape3DS::GetObjectList(wxArrayString* list) {
  if (!list) return;
  list->Clear();
  Reader3DS reader;
  const bool open = !fileName.empty() && reader.Open(FileSystemPath(AbsoluteMeshPath(fileName)));
  for (int i = 0; i < objectCount; ++i) {
    std::string name;
    // A name that cannot be read is added blank, which keeps entry i of the list on object i.
    if (open && !reader.ReadOneObject(i, &name)) name.clear();
    list->Add(platform::ToWx(name));
  }
  reader.Reset();
}
