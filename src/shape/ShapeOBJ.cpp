/*
 * Fills the mesh arrays from an OBJ file by way of objloader and its index file. Load picks one
 * object or all, drops triangles with corners out of range, copies what is left and computes
 * vertex normals. SetObjectIndex must come first, because the constructor's -1 makes Load fail.
 * GetObjectList uses the path and the object count kept from Load.
 */
#include "shape/ShapeOBJ.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Text8.h"
#include "shape/MeshFile.h"
#include "shape/ObjLoader.h"

namespace {

constexpr const char* kFunction = "shapeOBJ::Load";

}  // namespace

shapeOBJ::shapeOBJ() {
  objectIndex = -1;
  targetSize = 1.0f;
}

wxString shapeOBJ::GetTypeName() {
  return "obj";
}

bool shapeOBJ::Load(const wxString& path) {
  Clear();
  loaded = false;
  fileName = path;
  const std::string indexPath = ObjectIndexPath(platform::FromWx(path));
  // Asked before the reader is made, since the reader may write the index: fail() must remove a
  // new one but leave one that was already there.
  const bool hadIndex = objloader::HasIndex(indexPath);
  objloader reader(path, true);
  if (!reader.HasPath()) return false;
  objectCount = reader.GetObjectCount();
  // An index this load wrote goes with a load that fails.
  auto fail = [&]() {
    if (!hadIndex) std::remove(indexPath.c_str());
    return false;
  };
  if (objectIndex < 0) return fail();

  // With 3 objects, index 0 or 4 takes the whole file and index 2 the second object alone.
  const bool all = objectIndex == 0 || objectIndex > objectCount;
  const std::vector<float> v =
      all ? reader.GetAllVertices() : reader.GetObjectVertices(objectIndex);
  std::vector<int> f = all ? reader.GetAllFaces() : reader.GetObjectFaces(objectIndex, true);
  if (v.empty()) {
    LogMeshRefusal(kFunction, path, NoVerticesReason());
    return fail();
  }

  const int count = static_cast<int>(v.size() / 3);
  // Keep only the triangles whose corners are loaded vertices.
  size_t kept = 0;
  // Compacts in place: kept never passes i, so no record is overwritten before it is read. If the
  // second of three records is refused, the third moves from 10 to 5 and f shrinks to 10 ints.
  for (size_t i = 0; i < f.size(); i += 5) {
    const bool inside =
        std::all_of(f.begin() + static_cast<long>(i) + 1, f.begin() + static_cast<long>(i) + 4,
                    [count](int c) { return c >= 0 && c < count; });
    if (!inside) continue;
    std::copy(f.begin() + static_cast<long>(i), f.begin() + static_cast<long>(i) + 5,
              f.begin() + static_cast<long>(kept));
    kept += 5;
  }
  f.resize(kept);
  if (f.empty()) {
    LogMeshRefusal(kFunction, path, NoFacesReason());
    return fail();
  }

  vertexCount = count;
  vertices = new float[v.size()];
  std::copy(v.begin(), v.end(), vertices);
  faceCount = static_cast<int>(f.size() / 5);
  if (!f.empty()) {
    faces = new int[f.size()];
    std::copy(f.begin(), f.end(), faces);
  }
  loaded = true;
  // No list is built here. With lists in use the shape draws nothing until the caller runs
  // Normalize or BuildDisplayList, which then finds the normals in place.
  ComputeVertexNormals();
  return true;
}

void shapeOBJ::GetObjectList(wxArrayString* list) {
  if (!list) return;
  list->Empty();
  objloader reader(fileName, true);
  if (!reader.HasPath()) return;
  for (int k = 1; k <= objectCount; ++k) {
    long firstVertex, firstFace, vertices, faces;
    std::string name;
    reader.GetObjectInfo(k, &firstVertex, &firstFace, &name, &vertices, &faces);
    list->Add(platform::ToWx(name));
  }
}
