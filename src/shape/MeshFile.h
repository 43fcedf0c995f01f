// What the mesh importers share when they load a file: the file's folder made current for the
// length of the load, the file opened plain or, for a name ending in ".gz" (any case),
// decompressed (zlib or gzip detected from the data), and the words of a text mesh.
#pragma once

#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Makes the folder of a file the working folder and restores the previous one when destroyed,
// whatever way the load ends.
class MeshFolderScope {
 public:
  explicit MeshFolderScope(const wxString& path);
  ~MeshFolderScope();
  MeshFolderScope(const MeshFolderScope&) = delete;
  MeshFolderScope& operator=(const MeshFolderScope&) = delete;

 private:
  wxString previous;
};

// The path made absolute against the working folder, so that the file is still found once its
// own folder has been made current.
wxString AbsoluteMeshPath(const wxString& path);

// The file's data stream, decompressed when the name ends in ".gz". Null (with the error
// "Unable to open " and the path logged under the name of function) when it cannot be opened.
std::unique_ptr<wxInputStream> OpenMeshStream(const wxString& path, const char* function);

// Logs an error under the name of the function that met it. While ReadMeshFile reads a file,
// the message reads "<file name>: <message>".
void LogMeshError(const char* function, const wxString& message);

// Logs "<file name>: <reason>" under the name of the function that refused the file.
void LogMeshRefusal(const char* function, const wxString& path, const wxString& reason);

// The reasons a mesh file is refused when it yields nothing to draw.
wxString NoVerticesReason();
wxString NoFacesReason();

// Runs read over the file's data (decompressed for ".gz") with the file's folder current. False
// when the file cannot be opened (logged as OpenMeshStream does) or read returns false.
bool ReadMeshFile(const wxString& path, const char* function,
                  const std::function<bool(wxInputStream&)>& read);

// The words of a text mesh, separated by blanks, tabs and line ends; the first line can be read
// as a line. Numbers use "." as the decimal mark whatever the locale.
class MeshWords {
 public:
  explicit MeshWords(wxInputStream& stream) : stream(stream) {}
  // The next line without its line end (a "\r" before the "\n" included). False at the end of
  // the data.
  bool ReadLine(std::string& line);
  // The next word. False when the data ends (or the stream fails) before one.
  bool ReadWord(std::string& word);
  // A number from the leading characters of the next word; a word that does not start with one
  // reads as 0. False when there is no word left.
  bool ReadInteger(long long& value);
  bool ReadFloat(float& value);

 private:
  int Get();  // the next byte, or -1 at the end

  wxInputStream& stream;
  char buffer[4096];
  size_t length = 0;
  size_t position = 0;
};

// Reads count faces written as a corner count k and k vertex numbers counted from 1, into the
// face layout of shapeVP: min(k, 4) (0 for a negative k), then the first four numbers less 1;
// the numbers past the fourth are read and dropped. A face with a kept corner that is not one
// of the vertexCount vertices is dropped. False when the words end first.
bool ReadNumberedFaces(MeshWords& words, long long count, int vertexCount, std::vector<int>& faces);

// Room reserved before reading a text mesh, whatever its header claims: the arrays grow with
// the data actually read.
constexpr long long kMeshReserveLimit = 1 << 16;

// A copy made with new[], as shapeVP owns its arrays; null for an empty vector.
template <typename T>
T* NewArrayCopy(const std::vector<T>& data) {
  if (data.empty()) return nullptr;
  T* copy = new T[data.size()];
  std::copy(data.begin(), data.end(), copy);
  return copy;
}
