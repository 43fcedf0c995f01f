// Reads the vertices and triangles of binary 3DS mesh files: walks the file's chunk tree,
// counts the object blocks, and keeps one object's mesh or all objects merged into one.
// Transforms, materials, lights, cameras and key frames are walked over or skipped.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class Reader3DS {
 public:
  // Forgets any previous file, then counts the objects of path in one walk. False only when
  // the file cannot be opened; a file that is not 3DS has 0 objects.
  bool Open(const std::string& path);
  int GetObjectCount() const { return objectCount; }
  // Keeps object index, or all objects merged when index is not an object's (-1 included).
  // nameOut (when given) receives the kept object's name.
  bool ReadObject(int index, std::string* nameOut);
  bool ReadOneObject(int index, std::string* nameOut);
  // Every object in file order, the faces of each shifted past the vertices of those before.
  // False when the file holds no object, no vertex or no face.
  bool MergeAllObjects();
  // The kept mesh: three floats per vertex; per triangle 3, its three vertex indices and 0.
  const float* GetVertices(int& count) const;
  const int* GetFaces(int& count) const;
  // Forgets the file and frees the arrays.
  void Reset();

 private:
  enum class Action {
    kSkip,
    kDescend,
    kObjectBlock,
    kVertexList,
    kFaceList,
    kFaceMaterial,
    kLight
  };
  struct Chunk {
    std::uint16_t id;
    const char* name;
    Action action;
  };
  static const Chunk kChunks[];

  // One walk of the whole file, counting its objects; false when it cannot be opened.
  bool WalkFile(const std::string& filePath);
  // A walk of the kept file that keeps selectedObject's mesh.
  bool Pass();
  void WalkChunks(int indent, std::uint64_t end);
  void ReadObjectBlock(int indent, std::uint64_t end);
  void ReadVertexList();
  void ReadFaceList(int indent, std::uint64_t end);
  void ReportFaceMaterial(int indent);
  // Reads a zero-terminated name, keeping its first 199 characters.
  std::string ReadName();
  // Drops the kept faces that name a vertex the kept object does not have.
  void DropFacesOutsideVertices();
  bool Selected() const { return objectCount == selectedObject; }

  std::ifstream file;
  std::string path;  // empty: no file
  int objectCount = 0;
  int selectedObject = -1;
  long long totalVertices = 0;
  long long totalFaces = 0;
  std::vector<float> vertices;
  std::vector<int> faces;
  std::string currentName;
  std::string selectedName;
};
