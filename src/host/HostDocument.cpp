// The current document of the host data API: which trial scripts work on, opening, closing and
// saving it, its model and movie files, its frame counts and working range.
#include <wx/filename.h>

#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/HostState.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/values/CArray.h"
#include "script/values/CString.h"

namespace host_detail {

HostState& State() {
  static HostState state;
  return state;
}

void Refresh() {
  if (State().frame) State().frame->UpdateCurrentData();
}

bool CopyName(char* out, const char* text) {
  if (!out) return false;
  platform::CopyBounded(out, kHostNameSize, text ? text : "");
  return true;
}

}  // namespace host_detail

using host_detail::Data;
using host_detail::State;

void HostSetMainFrame(HostFrame* frame) {
  State().frame = frame;
}

HostFrame* HostGetMainFrame() {
  return State().frame;
}

void HostSetCurrentData(TDataFile* trial) {
  State().data = trial;
  State().dataFileName = trial && trial->path ? platform::ToWx(trial->path) : wxString();
}

void HostResetCurrentData() {
  HostSetCurrentData(nullptr);
}

TDataFile* HostGetCurrentData() {
  return Data();
}

wxString HostGetDataFileName() {
  return State().dataFileName;
}

bool HostOpenDataFile(const wxString& path) {
  State().dataFileName = path;
  return State().frame && State().frame->OpenScriptDataFile();
}

bool HostCloseData() {
  TDataFile* trial = Data();
  if (!trial || State().dataFileName.empty()) return false;
  if (State().frame) {
    State().frame->CloseDataPage(trial);
  } else {
    delete trial;
    HostResetCurrentData();
  }
  return true;
}

bool HostSave() {
  return Data() && Data()->Save();
}

bool HostSaveAs(const char* path, int format) {
  TDataFile* trial = Data();
  if (!trial || !path) return false;
  if (format == 3 && State().frame) return State().frame->SaveAsC3D(platform::ToWx(path));
  const int type = format == 1 ? kTypeText : format == 2 ? kTypeMat : kTypeC3D;
  return trial->SaveAs(path, type);
}

bool HostSetAnalogData(const char* path) {
  TDataFile* trial = Data();
  if (!trial || !path) return false;
  const bool ok = trial->LoadAnalogFile(path);
  host_detail::Refresh();
  return ok;
}

void HostSetModelFileName(const char* path) {
  TDataFile* trial = Data();
  if (!trial || !path) return;
  trial->SetDfnModel(path);
  trial->SetDfnJoint(path);
  trial->SetDfnIn3(path);
}

int HostGetMovieFileNames(CArray* out) {
  if (!out) return 0;
  out->clear();
  TDataFile* trial = Data();
  if (!trial || trial->movieCount <= 0 || !trial->path) return 0;
  const wxFileName file(platform::ToWx(trial->path));
  const wxString folder = file.GetPathWithSep();
  const wxString base = file.GetName();
  int found = 0;
  for (int i = 0; i < trial->movieCount && i < TC3DData::kMaxMovies; ++i) {
    const wxString link = platform::ToWx(trial->movieIds[i]);
    wxString path = folder + link;
    if (link.empty() || !wxFileExists(path))
      path = link.empty() ? folder + base + ".avi" : folder + base + "." + link + ".avi";
    if (!wxFileExists(path)) continue;
    out->add(new CString(platform::FromWx(path).c_str()));
    ++found;
  }
  return found;
}

int HostGetFrameCount() {
  return Data() ? Data()->GetFrameCount() : 0;
}

int HostGetColumnCount() {
  return Data() ? Data()->GetPointRowCount() : 0;
}

int HostGetMarkerCount() {
  return Data() ? Data()->GetPointCount() : 0;
}

int HostGetDimension() {
  return Data() ? Data()->GetDimension() : 0;
}

double HostGetRate() {
  return Data() ? double(Data()->GetPointRate()) : 0.0;
}

int HostGetFirstFrame() {
  return Data() ? Data()->firstFrame : 0;
}

int HostGetLastFrame() {
  return Data() ? Data()->lastFrame : 0;
}

void HostSetFirstFrame(int frame) {
  TDataFile* trial = Data();
  if (!trial || frame < 0 || frame >= trial->lastFrame) return;
  trial->firstFrame = frame;
  if (State().frame) State().frame->SetCurrentFirstFrame(frame);
}

void HostSetLastFrame(int frame) {
  TDataFile* trial = Data();
  if (!trial || frame <= trial->firstFrame || frame >= trial->GetFrameCount()) return;
  trial->lastFrame = frame;
  if (State().frame) State().frame->SetCurrentLastFrame(frame);
}

// One crop only: the frame's cut (which pushes its undo point before changing anything) when
// there is a frame, the trial's own otherwise. Cropping here first and again in the frame would
// cut frames the first crop kept whenever the working range started later than first.
void HostCutBorder(int first, int last) {
  TDataFile* trial = Data();
  if (!trial) return;
  first = first < 0 ? 0 : first;
  if (!(first < last && last < trial->GetFrameCount())) return;
  if (State().frame) {
    State().frame->CutBorder(first, last);
    return;
  }
  trial->Crop(first, last);
  // The working range named frames that moved: it becomes the whole trial kept, as the view
  // leaves it after a cut.
  trial->firstFrame = 0;
  trial->lastFrame = trial->GetFrameCount() - 1;
}
