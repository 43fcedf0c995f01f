// The videos of the trial: its movie links found beside the data file, their delays, and the
// record of frames cut away that keeps the videos in step with a cropped trial.
#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FileHandle.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// A link names a file beside the trial: a name with a folder in it would reach elsewhere.
bool IsPlainName(const std::string& name) {
  return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

// The existing video of link index, empty when there is none.
wxString shapeC3D::FindLinkedMovie(int index) const {
  // Trials come from Windows machines: a side file may be named in any case.
  const platform::PathParts trial = platform::SplitPath(platform::FromWx(fileName));
  const std::string name(data->movieIds[index],
                         strnlen(data->movieIds[index], sizeof data->movieIds[index]));
  if (!IsPlainName(name)) return wxString();
  std::string found;
  if (!name.empty()) found = platform::FindFileNoCase(platform::JoinPath(trial.folder, name));
  if (found.empty()) {
    const std::string side = name.empty() ? trial.name : trial.name + "." + name;
    found = platform::FindFileNoCase(platform::JoinPath(trial.folder, side, ".avi"));
  }
  return platform::ToWx(found);
}

const wxArrayString& shapeC3D::GetMovieFiles() {
  static wxArrayString files;
  files.clear();
  if (!data) return files;
  const int links = std::min(data->movieCount, int(TC3DData::kMaxMovies));
  for (int i = 0; i < links; ++i)
    if (const wxString found = FindLinkedMovie(i); !found.empty()) files.push_back(found);
  return files;
}

int shapeC3D::GetMovieLink(const wxString& movieFile) {
  if (!data) return -1;
  const int links = std::min(data->movieCount, int(TC3DData::kMaxMovies));
  for (int i = 0; i < links; ++i)
    if (const wxString found = FindLinkedMovie(i); !found.empty() && found == movieFile) return i;
  return -1;
}

bool shapeC3D::ImportMovie(const wxString& source, const wxString& target, int) {
  const std::string to = platform::FromWx(target);
  // A video already there may belong to another trial: it is never replaced.
  if (wxFileName::Exists(target, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return false;
  platform::FileHandle in = platform::OpenFile(platform::FromWx(source).c_str(), "rb");
  if (!in) return false;
  platform::SafeFileWriter out;
  if (!out.Open(to)) return false;
  std::vector<char> buffer(1 << 20);
  while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get()))
    if (!out.Write(buffer.data(), n)) return false;
  if (std::ferror(in.get())) return false;
  return out.Commit();
}

float shapeC3D::GetMovieOffset(int index) {
  if (!data || index < 0 || index >= data->movieCount || index >= TC3DData::kMaxMovies) return 0;
  return data->movieDelays[index];
}

bool shapeC3D::SetMovieOffset(int index, float seconds) {
  if (!data || index < 0 || index >= data->movieCount || index >= TC3DData::kMaxMovies)
    return false;
  data->movieDelays[index] = seconds;
  data->moviesModified = true;  // the next C3D save writes the links
  return true;
}

int shapeC3D::GetCutOffset() {
  return cutOffset;
}

int shapeC3D::GetCutLength() {
  return cutLength;
}

void shapeC3D::CutFrames(int first, int last) {
  if (!data) return;
  // The trial keeps only a range of at least two of its frames; any other range leaves it as
  // it is, and then the videos' record must not move either.
  if (!(first >= 0 && first < last && last < data->GetFrameCount())) return;
  data->Crop(first, last);
  if (!GetMovieFiles().empty()) {
    cutOffset += first + 1;
    cutLength = last - first + 1;
  }
  Rebuild(true);
  SetFirstFrame(0);
  SetLastFrame(frameCount - 1);
  modified = true;
}
