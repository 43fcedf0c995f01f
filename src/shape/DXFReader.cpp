// Reading a text DXF: group-code/value line pairs, sections between ("0", "SECTION"), ("2",
// name) and ("0", "ENDSEC"). Only the layers of TABLES and the LINE and 3DFACE entities of
// ENTITIES are kept.
#include <wx/stream.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "platform/Numbers.h"
#include "shape/DXFRenderer.h"
#include "shape/MeshFile.h"

// The code/value pairs of a DXF text, each line trimmed of white space at both ends (so LF and
// CRLF files read alike). Comment pairs (code "999") are dropped wherever they stand.
class DXFPairReader {
 public:
  enum Result { kPair, kEnd, kError };

  explicit DXFPairReader(wxInputStream& stream) : stream(stream), lines(stream) {}

  // The next pair into code and value. kEnd at the end of the data, also after a code whose
  // value is missing; kError when the stream fails before its end (damaged compressed data),
  // which must stop the reading rather than look like a short file.
  Result Read() {
    do {
      if (!ReadTrimmed(code) || !ReadTrimmed(value)) {
        return stream.GetLastError() == wxSTREAM_READ_ERROR ? kError : kEnd;
      }
    } while (code == "999");
    return kPair;
  }
  bool Is(const char* c, const char* v) const { return code == c && value == v; }

  std::string code, value;

 private:
  bool ReadTrimmed(std::string& line) {
    if (!lines.ReadLine(line)) return false;
    static const char kBlanks[] = " \t\r\n\v\f";
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
      line.clear();
    } else {
      line.erase(line.find_last_not_of(kBlanks) + 1);
      line.erase(0, first);
    }
    return true;
  }

  wxInputStream& stream;
  MeshWords lines;
};

namespace {

// A colour index from the leading digits of text; false when it holds no number, which counts
// as no colour given.
bool ParseColour(const std::string& text, int& colour) {
  long long v = 0;
  if (!platform::ParseInteger(text.c_str(), v)) return false;
  colour = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  return true;
}

// A coordinate from the leading characters of text; 0 when it holds no number. Past the range
// of float it becomes infinite, without the undefined cast.
float ParseCoordinate(const std::string& text) {
  double v = 0;
  if (!platform::ParseDouble(text.c_str(), v)) return 0;
  if (std::fabs(v) > FLT_MAX) return v > 0 ? HUGE_VALF : -HUGE_VALF;
  return static_cast<float>(v);
}

// Corner and axis of a coordinate code: "10" to "13" are x of p0 to p3, "20" to "23" y, "30" to
// "33" z. False for any other code.
bool CoordinateCode(const std::string& code, int& corner, int& axis) {
  if (code.size() != 2 || code[0] < '1' || code[0] > '3' || code[1] < '0' || code[1] > '3') {
    return false;
  }
  axis = code[0] - '1';
  corner = code[1] - '0';
  return true;
}

}  // namespace

bool DXFRenderer::ReadStream(wxInputStream& stream) {
  Clear();
  DXFPairReader pairs(stream);
  DXFPairReader::Result result;
  while ((result = pairs.Read()) == DXFPairReader::kPair) {
    if (!pairs.Is("0", "SECTION")) continue;
    if ((result = pairs.Read()) != DXFPairReader::kPair) break;
    if (pairs.code != "2") continue;
    bool read = true;
    if (pairs.value == "HEADER") {
      read = SkipHeaderSection(pairs);
    } else if (pairs.value == "TABLES") {
      read = ReadTablesSection(pairs);
    } else if (pairs.value == "ENTITIES") {
      read = ReadEntitiesSection(pairs);
    }
    if (!read) return false;
  }
  if (result == DXFPairReader::kError) return false;
  if (normalizeFlag) FitToTargetSize();
  loaded = true;
  return true;
}

bool DXFRenderer::SkipHeaderSection(DXFPairReader& pairs) {
  while (pairs.Read() == DXFPairReader::kPair) {
    if (pairs.Is("0", "ENDSEC")) return true;
  }
  return false;
}

bool DXFRenderer::ReadTablesSection(DXFPairReader& pairs) {
  bool open = false, hasColour = false;
  std::string name;
  int colour = 0;
  while (pairs.Read() == DXFPairReader::kPair) {
    if (pairs.code == "0") {
      // Any "0" pair closes the open layer first. A layer switched off has a negative colour:
      // it is kept like any other.
      if (open && !name.empty() && hasColour) layers.push_back({name, colour});
      name.clear();
      hasColour = false;
      if (pairs.value == "ENDSEC") return true;
      open = pairs.value == "LAYER";
    } else if (open && pairs.code == "2") {
      name = pairs.value;
    } else if (open && pairs.code == "62") {
      hasColour = ParseColour(pairs.value, colour) || hasColour;
    }
  }
  return false;
}

bool DXFRenderer::ReadEntitiesSection(DXFPairReader& pairs) {
  bool open = false, hasColour = false, hasP3 = false;
  DXFEntityItem entity;
  std::string layer;
  int colour = 0;
  while (pairs.Read() == DXFPairReader::kPair) {
    if (pairs.code == "0") {
      if (open) {
        // A face given with three corners repeats the third, as DXF itself reads it: one
        // triangle, and no stray corner at the origin in the extents.
        if (entity.kind == DXFEntityItem::kFace && !hasP3) {
          std::copy(entity.p[2], entity.p[2] + 3, entity.p[3]);
        }
        if (entity.kind == DXFEntityItem::kFace) entity.ComputeNormal();
        // 256 means "the layer's colour"; other indices stand as given.
        entity.colour = hasColour && colour != 256 ? colour : GetLayerColour(layer);
        entities.push_back(entity);
      }
      entity = DXFEntityItem();
      layer.clear();
      hasColour = hasP3 = false;
      if (pairs.value == "ENDSEC") return true;
      open = pairs.value == "LINE" || pairs.value == "3DFACE";
      entity.kind = pairs.value == "3DFACE" ? DXFEntityItem::kFace : DXFEntityItem::kLine;
      continue;
    }
    if (!open) continue;
    int corner = 0, axis = 0;
    if (CoordinateCode(pairs.code, corner, axis)) {
      entity.p[corner][axis] = ParseCoordinate(pairs.value);
      hasP3 = hasP3 || corner == 3;
    } else if (pairs.code == "8") {
      layer = pairs.value;
    } else if (pairs.code == "62") {
      hasColour = ParseColour(pairs.value, colour) || hasColour;
    }
  }
  return false;
}
