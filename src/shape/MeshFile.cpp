/*
 * Opens mesh files for the importers and splits text meshes into words and numbers. ReadMeshFile
 * makes the path absolute, switches to the file's folder, opens the stream, notes the file name
 * for messages and then runs the importer's callback; LoadMeshFile wraps these steps for a shape.
 * The working folder and the noted name belong to the whole process, so two loads must not run at
 * the same time.
 */
#include "shape/MeshFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include "platform/Numbers.h"
#include "shape/ShapeVP.h"

// The old folder is taken before the switch. A bare file name has no folder part and leaves the
// working folder alone.
MeshFolderScope::MeshFolderScope(const wxString& path) : previous(wxGetCwd()) {
  const wxString folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
  if (!folder.empty()) {
    wxLogNull quiet;
    wxSetWorkingDirectory(folder);
  }
}

MeshFolderScope::~MeshFolderScope() {
  wxLogNull quiet;
  wxSetWorkingDirectory(previous);
}

wxString AbsoluteMeshPath(const wxString& path) {
  wxFileName name(path);
  name.MakeAbsolute();
  return name.GetFullPath();
}

std::unique_ptr<wxInputStream> OpenMeshStream(const wxString& path, const char* function) {
  std::unique_ptr<wxFileInputStream> file;
  {
    wxLogNull quiet;  // the importer's own message names the file
    file = std::make_unique<wxFileInputStream>(path);
  }
  if (!file->IsOk()) {
    LogMeshError(function, _("Unable to open ") + path);
    return nullptr;
  }
  if (path.Right(3).Lower() == ".gz") {
    // The decompressing stream takes ownership of the file stream, hence the release; deleting the
    // result closes both.
    return std::make_unique<wxZlibInputStream>(file.release(), wxZLIB_AUTO);
  }
  return file;
}

namespace {

// The name of the file ReadMeshFile is reading, which the readers' messages start with.
wxString& FileBeingRead() {
  static wxString name;
  return name;
}

}  // namespace

bool ReadMeshFile(const wxString& path, const char* function,
                  const std::function<bool(wxInputStream&)>& read) {
  // Must come before the folder changes: with /w current, "parts/leg" is /w/parts/leg, but made
  // absolute afterwards it would become /w/parts/parts/leg.
  const wxString absolute = AbsoluteMeshPath(path);
  MeshFolderScope folder(absolute);
  std::unique_ptr<wxInputStream> stream = OpenMeshStream(absolute, function);
  if (!stream) return false;
  struct NameScope {
    wxString previous = FileBeingRead();
    ~NameScope() { FileBeingRead() = previous; }
  } scope;
  // Set once the stream is open, so that "Unable to open", which already holds the path, does not
  // get this file's name in front.
  FileBeingRead() = wxFileName(path).GetFullName();
  return read(*stream);
}

void LogMeshError(const char* function, const wxString& message) {
  const wxString& name = FileBeingRead();
  const wxString text = name.empty() ? message : name + ": " + message;
  wxLogger(wxLOG_Error, __FILE__, __LINE__, function, wxLOG_COMPONENT).Log("%s", text);
}

void LogMeshRefusal(const char* function, const wxString& path, const wxString& reason) {
  wxLogger(wxLOG_Error, __FILE__, __LINE__, function, wxLOG_COMPONENT)
      .Log("%s", wxFileName(path).GetFullName() + ": " + reason);
}

wxString NoVerticesReason() {
  return _("The file holds no vertices");
}

wxString NoFacesReason() {
  return _("The file holds no faces");
}

int MeshWords::Get() {
  if (position == length) {
    if (stream.Eof() || !stream.IsOk()) return -1;
    wxLogNull quiet;  // broken compressed data: the importer reports the file as not valid
    stream.Read(buffer, sizeof buffer);
    length = stream.LastRead();
    position = 0;
    if (length == 0) return -1;
  }
  // Through unsigned char a byte 0xFF comes back as 255 and is not taken for the -1 that marks the
  // end.
  return static_cast<unsigned char>(buffer[position++]);
}

bool MeshWords::ReadLine(std::string& line) {
  line.clear();
  int c = Get();
  if (c < 0) return false;
  while (c >= 0 && c != '\n') {
    line += static_cast<char>(c);
    c = Get();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The separator behind the word is consumed with it, so a ReadLine that follows starts at the byte
// after that separator.
bool MeshWords::ReadWord(std::string& word) {
  word.clear();
  int c = Get();
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = Get();
  while (c >= 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
    word += static_cast<char>(c);
    c = Get();
  }
  // A stream that fails part-way (corrupt compressed data) ends the words as well.
  return !word.empty() && (c >= 0 || stream.Eof());
}

bool MeshWords::ReadInteger(long long& value) {
  std::string word;
  if (!ReadWord(word)) return false;
  if (!platform::ParseInteger(word.c_str(), value)) value = 0;
  return true;
}

bool MeshWords::ReadFloat(float& value) {
  std::string word;
  if (!ReadWord(word)) return false;
  double v = 0;
  if (!platform::ParseDouble(word.c_str(), v)) v = 0;
  value = static_cast<float>(v);
  return true;
}

bool ReadNumberedFaces(MeshWords& words, long long count, int vertexCount,
                       std::vector<int>& faces) {
  for (long long f = 0; f < count; ++f) {
    long long corners = 0;
    if (!words.ReadInteger(corners)) return false;
    int face[5] = {static_cast<int>(std::clamp(corners, 0LL, 4LL)), 0, 0, 0, 0};
    bool inside = true;
    for (long long k = 0; k < corners; ++k) {
      long long number = 0;
      if (!words.ReadInteger(number)) return false;
      // Numbers past the fourth are still read, or the next face would start in the middle of this
      // one, but they are not checked. With 4 vertices, "5 1 2 3 4 9" gives {4, 0, 1, 2, 3}
      // although 9 is no vertex.
      if (k >= 4) continue;
      if (number < 1 || number > vertexCount) inside = false;
      face[1 + k] = static_cast<int>(number - 1);
    }
    if (inside) faces.insert(faces.end(), face, face + 5);
  }
  return true;
}

// The result is the loaded flag, which is cleared here and not set again, so read has to set it
// itself. What read returns decides only whether the name and the path are taken over.
bool shapeVP::LoadMeshFile(const wxString& path, const char* function,
                           const std::function<bool(wxInputStream&)>& read) {
  Clear();
  faceCount = 0;  // a failed load shows no stale count
  loaded = false;
  if (ReadMeshFile(path, function, read)) {
    SetName(wxFileName(path).GetName());
    fileName = path;
  }
  return loaded;
}
