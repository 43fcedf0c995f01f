/*
 * Parses a vertex-and-polygon text into local vectors and moves them into the mesh once the whole
 * text has been accepted. Load(path) supplies the stream and Load(stream) does the work: header
 * line, counts, vertices with their normals, then faces. The loaded flag drops at the start and
 * rises only at the end, so a refused text leaves the old arrays but marks the shape as not
 * loaded.
 */
#include "shape/ShapeTVP.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/TextCase.h"
#include "shape/MeshFile.h"

namespace {

constexpr const char* kFunction = "shapeTVP::Load";

}  // namespace

wxString shapeTVP::GetTypeName() {
  return "tvp";
}

bool shapeTVP::Load(const wxString& path) {
  return LoadMeshFile(path, kFunction, [this](wxInputStream& stream) { return Load(stream); });
}

bool shapeTVP::Load(wxInputStream& stream) {
  loaded = false;
  if (!stream.IsOk()) return false;
  MeshWords words(stream);
  std::string line;
  if (!words.ReadLine(line) || !platform::EqualNoCase(line, "#vertex and polygon text file")) {
    LogMeshError(kFunction, _("This file is not a vertex and polygon text file."));
    return false;
  }
  // Missing header words read as 0, like words that hold no number.
  long long v = 0, f = 0;
  (void)(words.ReadInteger(v) && words.ReadInteger(f));
  if (v == 0 || f == 0) {
    LogMeshError(kFunction, v == 0 ? NoVerticesReason() : NoFacesReason());
    return false;
  }

  std::vector<float> readVertices, readNormals;
  std::vector<int> readFaces;
  // The counts are unsigned 32-bit; a vertex count past int cannot be indexed.
  bool complete = v > 0 && f > 0 && v <= INT_MAX && f <= UINT32_MAX;
  if (complete) {
    // Both reservations are capped; past the cap the vectors grow only as numbers are read.
    readVertices.reserve(3 * std::min(v, kMeshReserveLimit));
    readNormals.reserve(3 * std::min(v, kMeshReserveLimit));
    for (long long i = 0; complete && i < v; ++i) {
      // Position and normal alternate in the text: "1 2 3 0 0 1" puts (1, 2, 3) in readVertices
      // and (0, 0, 1) in readNormals.
      float values[6];
      for (float& x : values) complete = complete && words.ReadFloat(x);
      readVertices.insert(readVertices.end(), values, values + 3);
      readNormals.insert(readNormals.end(), values + 3, values + 6);
    }
  }
  // The min keeps the cast within int. A count it cuts has already cleared complete, so no faces
  // are read against the wrong total.
  const int vertexTotal = static_cast<int>(std::min<long long>(v, INT_MAX));
  complete = complete && ReadNumberedFaces(words, f, vertexTotal, readFaces);
  if (!complete) {
    LogMeshError(kFunction, _("This file is not a vertex and polygon text file."));
    return false;
  }
  if (readFaces.empty()) {
    LogMeshError(kFunction, NoFacesReason());
    return false;
  }

  // Clear deletes the old arrays and must run before the pointers are replaced, or they would
  // leak.
  Clear();
  vertices = NewArrayCopy(readVertices);
  normals = NewArrayCopy(readNormals);
  faces = NewArrayCopy(readFaces);
  vertexCount = vertexTotal;
  // Counted from the array and not from f: the test for an empty result above allows for fewer
  // faces than the header names.
  faceCount = static_cast<int>(readFaces.size() / 5);
  Normalize();
  loaded = true;
  return true;
}
