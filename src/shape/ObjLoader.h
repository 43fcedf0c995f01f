// A line reader for Wavefront OBJ files that splits a file into objects at its group lines and
// remembers where each object lies in a side file, the object index ("model.idx" beside
// "model.obj"), so that one object of a large file is read without parsing the whole file again.
//
// Index file: the line "# objidx", then one record per object in file order:
//   first-vertex-line first-face-line name vertex-count face-count
// (line numbers 1-based). The counts are of the lines that begin with "v" (vn and vt lines
// included) and with "f"; only "v" lines become vertices. An existing index is trusted as it
// stands: delete it to have it rebuilt.
//
// Objects are runs of group lines: "g Arm" then "g arm upper" continue one object (first words
// equal without regard to case); a name that comes back after another group starts a new object.
// Lines before the first named group belong to the first object.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// The answer of a scan for one object.
struct ObjectIndexEntry {
  long wanted = 0;  // 1-based object number
  long firstVertexLine = 0;
  long firstFaceLine = 0;
  std::string name;
  long faceCount = 0;
  long vertexCount = 0;
  bool stopWhenFound = false;
  bool found = false;
};

class objloader {
 public:
  // Opens path to test it: on failure logs "Unable to open  : " and the path, and keeps no path.
  // With buildIndex, makes sure the object index exists.
  objloader(const wxString& path, bool buildIndex);

  bool HasPath() const { return !objectPath.empty(); }
  // Writes the index when none is valid (through a temporary file renamed into place) and, with
  // an entry, scans for that object. True when the index is there or the entry was found.
  bool BuildIndex(ObjectIndexEntry* entry);
  // The file opens and its first line is "# objidx".
  static bool HasIndex(const std::string& indexPath);
  int GetObjectCount();
  bool GetObjectInfo(long k, long* firstVertexLine, long* firstFaceLine, std::string* name,
                     long* vertexCount, long* faceCount);
  // x, y, z per vertex of object k (1-based); empty when it is not found.
  std::vector<float> GetObjectVertices(long k);
  // Triangles of object k as records of five ints (3, then three 0-based corners, then 0):
  // polygons become fans. Corners are the file's numbers less one or, with rebase, less the
  // smallest corner of the object. Faces with a corner below 1 are left out.
  std::vector<int> GetObjectFaces(long k, bool rebase);
  // Every object's vertices in file order, and every object's faces in the file's numbering.
  std::vector<float> GetAllVertices();
  std::vector<int> GetAllFaces();

  const std::string& IndexPath() const { return indexPath; }

 private:
  struct Record {
    long firstVertexLine, firstFaceLine, vertexCount, faceCount;
    std::string name;
    bool valid;
  };
  bool LoadRecords();

  std::string objectPath;  // UTF-8 bytes; empty when opening failed
  std::string indexPath;
  bool indexed = false;
  bool recordsLoaded = false;
  std::vector<Record> records;
};

// The two texts cut at their first blank are equal without regard to case.
bool SameGroupName(const char* a, const char* b);
// The corners of a face line: the integer before the first "/" of each word after the keyword,
// until a word does not convert. False when fewer than three were found.
bool ReadFaceIndices(const char* line, std::vector<long>& corners);
// The index file path of an OBJ path: its extension replaced by ".idx" (added when it has none).
std::string ObjectIndexPath(const std::string& objectPath);
