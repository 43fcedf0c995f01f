/*
 * Reads the objects (named groups) of a Wavefront OBJ file by way of an index file that holds, per
 * object, the lines where its vertices and faces start and how many there are. BuildIndex scans
 * the object file and writes the index, LoadRecords reads it into memory on first need, and the
 * getters then go to the recorded lines through LineReader. Without an index GetObjectInfo scans
 * the file again for each object asked for, while GetObjectCount, GetAllVertices and GetAllFaces
 * yield nothing. Objects are numbered from 1 in file order.
 */
#include "shape/ObjLoader.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/FileHandle.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"

namespace {

const char kIndexHeader[] = "# objidx";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Lines of any length, numbered from 1, without their line end.
class LineReader {
 public:
  explicit LineReader(const std::string& path) : file_(platform::OpenFile(path.c_str(), "rb")) {}
  ~LineReader() { std::free(buffer_); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  bool Next() {
    // The one buffer is reused and may move as it grows, so what Text gave before is no longer
    // valid after this call. The file must be open: callers check IsOpen first.
    const ssize_t n = getline(&buffer_, &capacity_, file_.get());
    if (n < 0) return false;
    size_t length = static_cast<size_t>(n);
    while (length > 0 && (buffer_[length - 1] == '\n' || buffer_[length - 1] == '\r')) --length;
    buffer_[length] = '\0';
    length_ = length;
    ++line_;
    return true;
  }
  // Makes line n the one the next call of Next gives; false when the file ends first.
  bool SkipTo(long n) {
    if (line_ >= n) {
      std::rewind(file_.get());
      line_ = 0;
    }
    while (line_ < n - 1) {
      if (!Next()) return false;
    }
    return true;
  }
  const char* Text() const { return buffer_; }
  size_t Length() const { return length_; }
  long Line() const { return line_; }

 private:
  platform::FileHandle file_;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t length_ = 0;
  long line_ = 0;
};

// "v" followed by a blank or nothing: a vertex (vn and vt lines are not).
bool IsVertexLine(const char* line) {
  return line[0] == 'v' && (line[1] == '\0' || IsBlank(line[1]));
}

// Words 2 to 4 of a vertex line; a word missing or not wholly a number keeps its value.
void ReadVertex(const char* line, float xyz[3]) {
  const char* p = line;
  int word = 0;
  while (*p) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && !IsBlank(*p)) ++p;
    ++word;
    if (word < 2) continue;
    if (word > 4) break;
    const std::string text(start, p);
    double value;
    const char* end;
    if (platform::ParseDouble(text.c_str(), value, &end) && *end == '\0') {
      xyz[word - 2] = static_cast<float>(value);
    }
  }
}

// Adds the fan of a face to out; corners below 1 drop the face. Gives the smallest corner.
void AddFan(const std::vector<long>& corners, long shift, std::vector<int>& out, long* smallest) {
  // All corners are checked before anything is stored, so a dropped face leaves neither part of a
  // fan in out nor a trace in smallest.
  for (long c : corners) {
    if (c < 1 || c - 1 > 0x7fffffffL) return;
  }
  for (long c : corners) *smallest = std::min(*smallest, c);
  // A face of n corners gives n - 2 triangles around its first one. With shift 1, corners 1 2 3 4
  // become {3, 0, 1, 2, 0} and {3, 0, 2, 3, 0}.
  for (size_t k = 2; k < corners.size(); ++k) {
    const long fan[3] = {corners[0], corners[k - 1], corners[k]};
    out.push_back(3);
    for (long c : fan) out.push_back(static_cast<int>(c - shift));
    out.push_back(0);
  }
}

}  // namespace

// Only the part before the first space counts, and case does not: "Arm left" and "arm right" are
// the same group. The equal lengths keep "arm" apart from "arm2".
bool SameGroupName(const char* a, const char* b) {
  size_t la = 0, lb = 0;
  while (a[la] && a[la] != ' ') ++la;
  while (b[lb] && b[lb] != ' ') ++lb;
  return la == lb && platform::CompareNoCaseN(a, b, la) == 0;
}

bool ReadFaceIndices(const char* line, std::vector<long>& corners) {
  corners.clear();
  const char* p = line;
  while (*p && !IsBlank(*p)) ++p;  // the keyword
  while (*p) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && !IsBlank(*p)) ++p;
    const std::string word(start, p);
    // Only the vertex number before the first slash is kept: "f 1/2/3 4//5 6" gives 1, 4 and 6.
    const std::string number = word.substr(0, word.find('/'));
    long long value;
    const char* end;
    // An unreadable word ends the list but not the face: the corners before it stand if there are
    // at least three.
    if (!platform::ParseInteger(number.c_str(), value, &end) || *end != '\0') break;
    if (value < -0x7fffffffLL || value > 0x7fffffffLL) break;
    corners.push_back(static_cast<long>(value));
  }
  return corners.size() >= 3;
}

std::string ObjectIndexPath(const std::string& objectPath) {
  const platform::PathParts parts = platform::SplitPath(objectPath);
  return parts.folder + parts.name + ".idx";
}

// The file is opened here only to see that it can be. On failure objectPath stays empty, which
// makes BuildIndex return false, so that the later queries find no object.
objloader::objloader(const wxString& path, bool buildIndex) {
  const std::string bytes = platform::FromWx(path);
  if (!platform::OpenFile(bytes.c_str(), "rb")) {
    wxLogger(wxLOG_Error, __FILE__, __LINE__, "objloader::objloader", wxLOG_COMPONENT)
        .Log("%s", wxGetTranslation("Unable to open  : ") + path);
    return;
  }
  objectPath = bytes;
  if (buildIndex) indexed = BuildIndex(nullptr);
}

// An index is recognised by its first line alone; its records are checked one by one in
// LoadRecords.
bool objloader::HasIndex(const std::string& path) {
  LineReader in(path);
  return in.IsOpen() && in.Next() && std::strcmp(in.Text(), kIndexHeader) == 0;
}

// Without an entry, an index already there is reused and the result tells whether there were
// objects. With an entry the object file is always scanned and the result tells whether the wanted
// object was met.
bool objloader::BuildIndex(ObjectIndexEntry* entry) {
  if (objectPath.empty()) return false;
  indexPath = ObjectIndexPath(objectPath);
  if (!entry && HasIndex(indexPath)) return true;

  LineReader in(objectPath);
  if (!in.IsOpen()) return false;
  platform::SafeFileWriter out;
  const bool writable = out.Open(indexPath);
  if (writable) out.Printf("%s\n", kIndexHeader);
  // The scan may replace the index, so records read from the former one must not be used again.
  recordsLoaded = false;

  std::string name;
  long firstVertex = 0, firstFace = 0, vertices = 0, faces = 0, objects = 0;
  bool vertexPending = true, facePending = true;
  // Ends the current object; true when the scan is to stop here.
  auto endObject = [&]() {
    if (writable) {
      out.Printf("%ld %ld %s %ld %ld\n", firstVertex, firstFace, name.c_str(), vertices, faces);
    }
    ++objects;
    if (entry && entry->wanted == objects) {
      entry->firstVertexLine = firstVertex;
      entry->firstFaceLine = firstFace;
      entry->name = name;
      entry->vertexCount = vertices;
      entry->faceCount = faces;
      entry->found = true;
      if (entry->stopWhenFound) return true;
    }
    return false;
  };

  while (in.Next()) {
    const char* line = in.Text();
    if (line[0] == 'g') {
      const char* rest = in.Length() >= 2 ? line + 2 : "";
      // Lines met while no name is set are not lost: the counts and first lines are reset only
      // when a named object ends, so they pass to the next named group.
      if (!name.empty()) {
        if (SameGroupName(name.c_str(), rest)) continue;
        if (endObject()) {
          // A partial index is never left in place of a whole one.
          out.Discard();
          return true;
        }
        name.clear();
        vertices = faces = 0;
        vertexPending = facePending = true;
      }
      if (in.Length() >= 3 && IsBlank(line[1])) name = rest;
    } else if (line[0] == 'v') {
      if (vertexPending) {
        firstVertex = in.Line();
        vertexPending = false;
      }
      // Counts every line that begins with "v", normals and texture coordinates included.
      // ReadVertices counts the same way, and the two must stay in step or an object would be read
      // short or run into the next.
      ++vertices;
    } else if (line[0] == 'f') {
      ++faces;
      if (facePending) {
        firstFace = in.Line();
        facePending = false;
      }
    }
  }
  // A file without any named group is one object under the file's own name.
  if (objects == 0 && name.empty()) name = platform::SplitPath(objectPath).name;
  // The last object needs faces; its vertices may all lie in the groups before it.
  if (faces > 0 && !name.empty()) endObject();
  // An index that cannot be written leaves no objects to look up: the caller's load fails.
  // Without objects none is kept, so that the file is scanned again once mended.
  if (writable) {
    if (objects > 0)
      out.Commit();
    else
      out.Discard();
  }
  if (entry) return entry->found;
  return objects > 0;
}

bool objloader::LoadRecords() {
  if (recordsLoaded) return true;
  records.clear();
  if (!indexed || indexPath.empty()) return false;
  LineReader in(indexPath);
  if (!in.IsOpen() || !in.Next() || std::strcmp(in.Text(), kIndexHeader) != 0) return false;
  while (in.Next()) {
    // Two numbers, the name, and two numbers from the end, so that names with blanks read back.
    Record r{0, 0, 0, 0, std::string(), false};
    const std::string line = in.Text();
    const char* p = line.c_str();
    char* end;
    r.firstVertexLine = std::strtol(p, &end, 10);
    bool ok = end != p && IsBlank(*end);
    p = end;
    r.firstFaceLine = std::strtol(p, &end, 10);
    ok = ok && end != p && IsBlank(*end);
    const size_t nameStart = static_cast<size_t>(end - line.c_str()) + 1;
    size_t stop = line.size();
    // Read from the end backwards: in "12 40 left arm 8 6" the first pass takes 6 as the face
    // count, the second 8 as the vertex count, and what is left after the two leading numbers is
    // the name "left arm".
    long tail[2] = {0, 0};
    for (int k = 1; k >= 0 && ok; --k) {
      while (stop > nameStart && IsBlank(line[stop - 1])) --stop;
      size_t start = stop;
      while (start > nameStart && !IsBlank(line[start - 1])) --start;
      const std::string number = line.substr(start, stop - start);
      long long value;
      const char* numberEnd;
      ok = start > nameStart && platform::ParseInteger(number.c_str(), value, &numberEnd) &&
           *numberEnd == '\0' && value >= 0 && value <= 0x7fffffffLL;
      if (ok) tail[k] = static_cast<long>(value);
      stop = start > nameStart ? start - 1 : nameStart;
    }
    if (ok && stop > nameStart) r.name = line.substr(nameStart, stop - nameStart);
    r.vertexCount = tail[0];
    r.faceCount = tail[1];
    r.valid = ok && !r.name.empty() && r.firstVertexLine >= 0 && r.firstFaceLine >= 0;
    // A line that cannot be read is kept as an invalid record, so that the objects after it keep
    // their numbers.
    records.push_back(r);
  }
  recordsLoaded = true;
  return true;
}

int objloader::GetObjectCount() {
  if (!indexed || !LoadRecords()) return 0;
  return static_cast<int>(records.size());
}

bool objloader::GetObjectInfo(long k, long* firstVertexLine, long* firstFaceLine, std::string* name,
                              long* vertexCount, long* faceCount) {
  *firstVertexLine = *firstFaceLine = *vertexCount = *faceCount = 0;
  name->clear();
  if (indexed && !indexPath.empty()) {
    if (!LoadRecords() || k < 1 || k > static_cast<long>(records.size())) return false;
    const Record& r = records[static_cast<size_t>(k - 1)];
    if (!r.valid) return false;
    *firstVertexLine = r.firstVertexLine;
    *firstFaceLine = r.firstFaceLine;
    *name = r.name;
    *vertexCount = r.vertexCount;
    *faceCount = r.faceCount;
    return true;
  }
  ObjectIndexEntry entry;
  entry.wanted = k;
  entry.stopWhenFound = true;
  // The scan stops when object k ends and its partial index is discarded; if k ends only with the
  // file, a whole index is written. The indexed flag stays as it is, so the next call scans again.
  if (!BuildIndex(&entry) || !entry.found) return false;
  *firstVertexLine = entry.firstVertexLine;
  *firstFaceLine = entry.firstFaceLine;
  *name = entry.name;
  *vertexCount = entry.vertexCount;
  *faceCount = entry.faceCount;
  return true;
}

namespace {

// The vertex lines of one object: count lines beginning with "v" from the first, keeping the
// "v" ones.
void ReadVertices(LineReader& in, long first, long count, std::vector<float>& out) {
  if (count <= 0 || !in.SkipTo(first)) return;
  // Declared outside the loop because a vertex with missing words takes them from the one before:
  // "v 1 2 3" followed by "v 4 5" gives 4 5 3. The first vertex falls back on 0.
  float xyz[3] = {0, 0, 0};
  long seen = 0;
  while (seen < count && in.Next()) {
    const char* line = in.Text();
    if (line[0] != 'v') continue;
    ++seen;
    if (!IsVertexLine(line)) continue;
    ReadVertex(line, xyz);
    out.insert(out.end(), xyz, xyz + 3);
  }
}

// The face lines of one object as triangles; gives the smallest corner used.
long ReadFaces(LineReader& in, long first, long count, long shift, std::vector<int>& out) {
  long smallest = 0x7fffffffL;
  if (count <= 0 || !in.SkipTo(first)) return smallest;
  std::vector<long> corners;
  long seen = 0;
  while (seen < count && in.Next()) {
    const char* line = in.Text();
    if (line[0] != 'f') continue;
    ++seen;
    if (ReadFaceIndices(line, corners)) AddFan(corners, shift, out, &smallest);
  }
  return smallest;
}

}  // namespace

std::vector<float> objloader::GetObjectVertices(long k) {
  std::vector<float> out;
  long firstVertex, firstFace, vertices, faces;
  std::string name;
  if (!GetObjectInfo(k, &firstVertex, &firstFace, &name, &vertices, &faces)) return out;
  LineReader in(objectPath);
  if (in.IsOpen()) ReadVertices(in, firstVertex, vertices, out);
  return out;
}

std::vector<int> objloader::GetObjectFaces(long k, bool rebase) {
  std::vector<int> out;
  long firstVertex, firstFace, vertices, faces;
  std::string name;
  if (!GetObjectInfo(k, &firstVertex, &firstFace, &name, &vertices, &faces)) return out;
  LineReader in(objectPath);
  if (!in.IsOpen()) return out;
  const long smallest = ReadFaces(in, firstFace, faces, 1, out);
  if (rebase && !out.empty()) {
    // The object's lowest used vertex becomes index 0 of its own vertex array.
    for (size_t f = 0; f < out.size(); f += 5) {
      // Entries are five numbers long, and only slots 1 to 3 hold corners; the count and the
      // closing 0 stay. If the smallest corner in the file is 9, the shift of 1 has made it 8, and
      // taking off 9 - 1 makes it 0.
      for (size_t c = 1; c <= 3; ++c) out[f + c] -= static_cast<int>(smallest - 1);
    }
  }
  return out;
}

std::vector<float> objloader::GetAllVertices() {
  std::vector<float> out;
  // This call also fills records, which the loop reads directly; without an index the count is 0
  // and the loop does not run.
  const int count = GetObjectCount();
  LineReader in(objectPath);
  if (!in.IsOpen()) return out;
  for (int k = 1; k <= count; ++k) {
    const Record& r = records[static_cast<size_t>(k - 1)];
    if (r.valid) ReadVertices(in, r.firstVertexLine, r.vertexCount, out);
  }
  return out;
}

std::vector<int> objloader::GetAllFaces() {
  std::vector<int> out;
  const int count = GetObjectCount();
  LineReader in(objectPath);
  if (!in.IsOpen()) return out;
  for (int k = 1; k <= count; ++k) {
    const Record& r = records[static_cast<size_t>(k - 1)];
    // Corner numbers run through the whole file, so the shift of 1 is enough to count them from 0
    // and the smallest corner returned is not needed.
    if (r.valid) ReadFaces(in, r.firstFaceLine, r.faceCount, 1, out);
  }
  return out;
}
