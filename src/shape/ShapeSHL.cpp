/*
 * Parses an SHL text into local vectors and replaces the mesh only when the vertices and faces
 * have been read. Load(path) hands the file's stream to Load(stream), which checks the version
 * line, the counts and the scale before the data. Each refusal is logged and returns the loaded
 * flag unchanged, so true can also mean that an earlier mesh is still in place.
 */
#include "shape/ShapeSHL.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "platform/TextCase.h"
#include "shape/MeshFile.h"

namespace {

constexpr const char* kFunction = "shapeSHL::Load";

}  // namespace

wxString shapeSHL::GetTypeName() {
  return "shl";
}

bool shapeSHL::Load(const wxString& path) {
  return LoadMeshFile(path, kFunction, [this](wxInputStream& stream) { return Load(stream); });
}

bool shapeSHL::Load(wxInputStream& stream) {
  if (!stream.IsOk()) return loaded;
  MeshWords words(stream);
  std::string line;
  if (!words.ReadLine(line) || !platform::EqualNoCase(line, "Version: 2")) {
    LogMeshError(kFunction, _("This is not a valid SHL file"));
    return loaded;
  }
  // Missing header words read as 0, like words that hold no number.
  long long v = 0, f = 0, n = 0;
  float scale = 0;
  (void)(words.ReadInteger(v) && words.ReadInteger(f) && words.ReadInteger(n) &&
         words.ReadFloat(scale));
  if (v == 0 || f == 0 || scale == 0) {
    LogMeshError(kFunction, v == 0   ? NoVerticesReason()
                            : f == 0 ? NoFacesReason()
                                     : _("The scale is 0"));
    return loaded;
  }

  std::vector<float> readVertices, readNormals;
  std::vector<int> readFaces;
  // Negative counts pass the zero test above and are refused here. The upper limits keep the
  // vertex and face counts within the int members.
  bool complete = v > 0 && f > 0 && n >= 0 && v <= INT_MAX && f <= INT_MAX;
  if (complete) {
    // The reservation is capped, so a header that claims a huge count cannot claim the memory
    // before its numbers have been read.
    readVertices.reserve(3 * std::min(v, kMeshReserveLimit));
    for (long long i = 0; complete && i < 3 * v; ++i) {
      float x = 0;
      complete = words.ReadFloat(x);
      readVertices.push_back(x * scale);
    }
  }
  // A count too large for int has already cleared complete, and the && below then skips the faces,
  // so the cut value is not used.
  const int vertexTotal = static_cast<int>(v);
  complete = complete && ReadNumberedFaces(words, f, vertexTotal, readFaces);
  if (!complete) {
    LogMeshError(kFunction, _("This is not a valid SHL file"));
    return loaded;
  }
  if (readFaces.empty()) {
    LogMeshError(kFunction, NoFacesReason());
    return loaded;
  }
  // Normals are per vertex: kept only when there is one for every vertex. Normals cut short
  // leave the mesh with face normals.
  if (n == v) {
    // Four vertices need 12 numbers here; if only 11 can be read, all the normals are dropped and
    // the mesh still loads.
    readNormals.reserve(readVertices.size());
    float x = 0;
    for (long long i = 0; i < 3 * n && words.ReadFloat(x); ++i) readNormals.push_back(x);
    if (readNormals.size() != readVertices.size()) readNormals.clear();
  }

  // Nothing of the old mesh is touched before this point, which is what lets a refused text leave
  // it whole.
  Clear();
  vertices = NewArrayCopy(readVertices);
  normals = NewArrayCopy(readNormals);
  faces = NewArrayCopy(readFaces);
  vertexCount = vertexTotal;
  faceCount = static_cast<int>(readFaces.size() / 5);
  // Comes after the arrays and counts, because it scales the vertices and may compile them, with
  // the normals, into a display list.
  Normalize();
  loaded = true;
  return loaded;
}
