/*
 * Every read of a mesh is a fresh walk of the whole file by WalkChunks, which looks up each
 * chunk's id in a table and recurses through the handlers. Open walks once with no object
 * selected, which only counts, and remembers the path. ReadOneObject then sets selectedObject and
 * walks again, while the list handlers compare it with the running objectCount to decide what to
 * keep. Merging repeats that walk once per object, so its cost grows with objects times file size.
 */
#include "shape/Reader3DS.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Chunks nested deeper are skipped by their length: a crafted file cannot exhaust the stack.
constexpr int kMaxDepth = 64;
// Further characters are still read from the file, just not kept.
constexpr std::size_t kNameLimit = 199;

}  // namespace

// Searched in order by id; a chunk that is not listed is skipped by its length.
const Reader3DS::Chunk Reader3DS::kChunks[] = {
    {0x0010, "RGB float", Action::kSkip},
    {0x0011, "RGB byte", Action::kSkip},
    {0xC23D, "Project", Action::kDescend},
    {0x3DAA, "Material Library", Action::kDescend},
    {0x4D4D, "Main", Action::kDescend},
    {0x3D3D, "Object Mesh", Action::kDescend},
    {0x1200, "Background color", Action::kDescend},
    {0x2100, "Ambient color", Action::kDescend},
    {0x4000, "Object Block", Action::kObjectBlock},
    {0x4100, "Tri-Mesh", Action::kDescend},
    {0x4110, "Vertex list", Action::kVertexList},
    {0x4111, "Vertex flag list", Action::kSkip},
    {0x4120, "Face list", Action::kFaceList},
    {0x4165, "Mesh color", Action::kSkip},
    {0x4130, "Face material", Action::kFaceMaterial},
    {0x4140, "Mappings list", Action::kSkip},
    {0x4170, "Texture info", Action::kSkip},
    {0x4150, "Smoothings", Action::kSkip},
    {0x4160, "Matrix", Action::kSkip},
    {0x4600, "Light", Action::kLight},
    {0x4610, "Spotlight", Action::kSkip},
    {0x4700, "Camera", Action::kSkip},
    {0x4F00, "Hierarchy", Action::kDescend},
    {0x7001, "Viewport info", Action::kSkip},
    {0xAFFF, "Material", Action::kDescend},
    {0xA000, "Material name", Action::kSkip},
    {0xA010, "Ambient color", Action::kDescend},
    {0xA020, "Diffuse color", Action::kDescend},
    {0xA030, "Specular color", Action::kDescend},
    {0xA200, "Texture map", Action::kDescend},
    {0xA230, "Bump map", Action::kDescend},
    {0xA300, "Map filename", Action::kSkip},
    {0xB000, "Keyframer data", Action::kDescend},
    {0xB001, "Ambient key", Action::kDescend},
    {0xB002, "Track info", Action::kDescend},
    {0xB008, "Frames", Action::kSkip},
    {0xB010, "Track Obj. Name", Action::kSkip},
    {0xB013, "Pivot point", Action::kSkip},
    {0xB020, "Position keys", Action::kSkip},
    {0xB021, "Rotation keys", Action::kSkip},
    {0xB022, "Scale keys", Action::kSkip},
    {0xB026, "Morph keys", Action::kSkip},
    {0xB029, "Hide keys", Action::kSkip},
    {0xB030, "Object number", Action::kSkip},
    {0xB003, "Camera track", Action::kDescend},
    {0xB004, "Camera target track", Action::kDescend},
    {0xB005, "Pointlight track", Action::kDescend},
    {0xB006, "Pointlight target track", Action::kDescend},
    {0xB007, "Spotlight track", Action::kDescend},
    {0xB023, "FOV track", Action::kSkip},
    {0xB024, "Roll track", Action::kSkip},
    {0xFFFF, "", Action::kSkip},  // ends the table, never matched
};

namespace {

// Builds the value low byte first, whatever the host's byte order: the bytes 10 41 (hex) give
// 0x4110. On a short read, value keeps what the caller put there.
bool ReadU16(std::ifstream& file, std::uint16_t& value) {
  unsigned char b[2];
  if (!file.read(reinterpret_cast<char*>(b), 2)) return false;
  value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool ReadU32(std::ifstream& file, std::uint32_t& value) {
  unsigned char b[4];
  if (!file.read(reinterpret_cast<char*>(b), 4)) return false;
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by
  // 24 would not fit.
  value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
          std::uint32_t{b[3]} << 24;
  return true;
}

bool ReadFloat(std::ifstream& file, float& value) {
  std::uint32_t bits = 0;
  if (!ReadU32(file, bits)) return false;
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

}  // namespace

bool Reader3DS::Open(const std::string& filePath) {
  Reset();
  if (!WalkFile(filePath)) return false;
  // Set only after the walk succeeds, so after a failed Open the path stays empty and the read
  // methods return false.
  path = filePath;
  return true;
}

bool Reader3DS::WalkFile(const std::string& filePath) {
  // A walk that ran into the end of the file leaves error flags on the shared stream.
  file.clear();
  file.open(filePath, std::ios::binary);
  if (!file.is_open()) return false;
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0);
  // Must restart at 0 on each walk, since Selected() compares it with the wanted index. The vertex
  // and face totals are not restarted here and grow with every walk.
  objectCount = 0;
  if (size > 0) WalkChunks(0, static_cast<std::uint64_t>(size));
  file.close();
  return true;
}

bool Reader3DS::Pass() {
  selectedName.clear();
  if (!WalkFile(path)) return false;
  // Waits for the end of the walk because a face list may come before its object's vertex list.
  DropFacesOutsideVertices();
  return true;
}

bool Reader3DS::ReadObject(int index, std::string* nameOut) {
  if (path.empty()) return false;
  if (index >= 0 && index < objectCount) return ReadOneObject(index, nameOut);
  return MergeAllObjects();
}

bool Reader3DS::ReadOneObject(int index, std::string* nameOut) {
  if (index >= objectCount || path.empty()) return false;
  // Has to be set before the walk, and the arrays emptied, so that an object without lists yields
  // an empty mesh and not the previous one.
  selectedObject = index;
  vertices.clear();
  faces.clear();
  const bool read = Pass();
  if (read && nameOut) *nameOut = selectedName;
  return read;
}

bool Reader3DS::MergeAllObjects() {
  if (objectCount == 0 || totalFaces == 0 || totalVertices == 0) return false;
  // Each pass below adds the whole file's counts to the totals again, so they are saved here and
  // put back after the loop.
  const long long vertexTotal = totalVertices, faceTotal = totalFaces;
  std::vector<float> mergedVertices;
  std::vector<int> mergedFaces;
  // A copy, because every pass resets and recounts objectCount.
  const int objects = objectCount;
  for (int i = 0; i < objects; ++i) {
    if (!ReadOneObject(i, nullptr)) break;
    // Taken before the vertices are appended: with 8 vertices merged so far, this object's vertex
    // 2 becomes 10. Its faces were already checked against its own vertices, so no shifted index
    // can land in another object's.
    const int base = static_cast<int>(mergedVertices.size() / 3);
    mergedVertices.insert(mergedVertices.end(), vertices.begin(), vertices.end());
    for (std::size_t f = 0; f < faces.size(); f += 5) {
      mergedFaces.push_back(faces[f]);
      for (int k = 1; k < 5; ++k) mergedFaces.push_back(faces[f + k] + base);
    }
  }
  totalVertices = vertexTotal;
  totalFaces = faceTotal;
  vertices.swap(mergedVertices);
  faces.swap(mergedFaces);
  return true;
}

const float* Reader3DS::GetVertices(int& count) const {
  count = static_cast<int>(vertices.size() / 3);
  // Points into the reader's own array, so it holds only until the next read, Open or Reset.
  return vertices.empty() ? nullptr : vertices.data();
}

const int* Reader3DS::GetFaces(int& count) const {
  count = static_cast<int>(faces.size() / 5);
  return faces.empty() ? nullptr : faces.data();
}

void Reader3DS::Reset() {
  path.clear();
  objectCount = 0;
  // No running count equals -1, so the walk in Open keeps no mesh.
  selectedObject = -1;
  totalVertices = totalFaces = 0;
  vertices.clear();
  vertices.shrink_to_fit();
  faces.clear();
  faces.shrink_to_fit();
  currentName.clear();
  selectedName.clear();
}

void Reader3DS::WalkChunks(int indent, std::uint64_t end) {
  const int depth = indent / 2 + 1;  // of the chunks walked here; the top level is 1
  while (file && static_cast<std::uint64_t>(file.tellg()) < end) {
    const std::uint64_t start = static_cast<std::uint64_t>(file.tellg());
    std::uint16_t id = 0;
    std::uint32_t length = 0;
    if (!ReadU16(file, id) || !ReadU32(file, length)) return;
    // A zero length would seek back to this same chunk forever; any other length moves on by at
    // least one byte.
    if (length == 0) return;
    // The length counts from the chunk's start, its six header bytes included.
    const std::uint64_t chunkEnd = start + length;
    const Chunk* chunk = kChunks;
    while (chunk->id != 0xFFFF && chunk->id != id) ++chunk;
    // An indent of 126 is depth 64, the last level handled; chunks below that are only stepped
    // over.
    if (chunk->id != 0xFFFF && depth <= kMaxDepth) {
      switch (chunk->action) {
        case Action::kSkip:
          break;
        case Action::kDescend:
          WalkChunks(indent + 2, chunkEnd);
          break;
        case Action::kObjectBlock:
          ReadObjectBlock(indent + 2, chunkEnd);
          break;
        case Action::kVertexList:
          ReadVertexList();
          break;
        case Action::kFaceList:
          ReadFaceList(indent + 2, chunkEnd);
          break;
        case Action::kFaceMaterial:
          ReportFaceMaterial(indent + 2);
          break;
        case Action::kLight:
          // Steps over 12 bytes of the light's own data to reach its nested chunks.
          if (file.seekg(12, std::ios::cur)) WalkChunks(indent + 2, chunkEnd);
          break;
      }
    }
    // An absolute seek, so a handler may stop anywhere in its chunk. After a failed read the seek
    // does nothing, and the check below ends the walk at every level.
    file.seekg(static_cast<std::streamoff>(chunkEnd));
    if (!file) return;
  }
}

std::string Reader3DS::ReadName() {
  std::string name;
  char c = 0;
  // Reads through the terminating zero even past the limit, leaving the stream at the field that
  // follows the name.
  while (file.get(c) && c != '\0') {
    if (name.size() < kNameLimit) name += c;
  }
  return name;
}

void Reader3DS::ReadObjectBlock(int indent, std::uint64_t end) {
  currentName = ReadName();
  if (file) WalkChunks(indent, end);
  // Counted after the nested chunks, so while they are walked objectCount is this object's
  // zero-based index: 1 inside the second block.
  ++objectCount;
}

void Reader3DS::ReadVertexList() {
  std::uint16_t n = 0;
  if (!ReadU16(file, n)) return;
  totalVertices += n;
  if (!Selected()) return;
  // A second list in the same object replaces the first. Only the vertices actually read are
  // kept: a count that the data does not hold gives no zero vertices.
  selectedName = currentName;
  vertices.clear();
  vertices.reserve(3u * n);
  for (int i = 0; i < 3 * n; ++i) {
    float x = 0;
    if (!ReadFloat(file, x)) break;
    vertices.push_back(x);
  }
  // Cuts off an incomplete last vertex: 7 floats read leave 6.
  vertices.resize(vertices.size() / 3 * 3);
}

void Reader3DS::ReadFaceList(int indent, std::uint64_t end) {
  std::uint16_t n = 0;
  if (!ReadU16(file, n)) return;
  totalFaces += n;
  if (!Selected()) {
    // Each face takes four 16-bit values, 8 bytes; passing them reaches the chunks nested after
    // the list.
    file.seekg(8 * std::streamoff{n}, std::ios::cur);
  } else {
    faces.clear();
    faces.reserve(5u * n);
    for (int i = 0; i < n; ++i) {
      std::uint16_t a = 0, b = 0, c = 0, flags = 0;
      // The flags are read only to move on. If the data ends early, the complete faces before that
      // point stay.
      if (!ReadU16(file, a) || !ReadU16(file, b) || !ReadU16(file, c) || !ReadU16(file, flags)) {
        return;
      }
      faces.insert(faces.end(), {3, a, b, c, 0});
    }
  }
  if (file) WalkChunks(indent, end);
}

// Runs for every object on every walk, selected or not, so the lines are printed again with each
// pass.
void Reader3DS::ReportFaceMaterial(int indent) {
  ReadName();
  std::uint16_t n = 0;
  if (!ReadU16(file, n)) return;
  // Straight to the process's standard output, not the stream the main window shows.
  std::printf("%*sFaces with this material: %d\n", indent, "", n);
}

// Compacts in place: kept never runs ahead of f, so no face is overwritten before it is examined.
// With 8 vertices and three faces, the second naming vertex 8, the third moves to offset 5 and the
// array shrinks to 10. Without vertices every face goes.
void Reader3DS::DropFacesOutsideVertices() {
  const int count = static_cast<int>(vertices.size() / 3);
  std::size_t kept = 0;
  for (std::size_t f = 0; f + 5 <= faces.size(); f += 5) {
    const int* face = faces.data() + f;
    if (std::all_of(face + 1, face + 4, [count](int i) { return i >= 0 && i < count; })) {
      std::copy(face, face + 5, faces.begin() + static_cast<std::ptrdiff_t>(kept));
      kept += 5;
    }
  }
  faces.resize(kept);
}
