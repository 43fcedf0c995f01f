// Building the model of a trial from its body-model files, re-running it after an edit through
// the working copy, and undo through snapshot files.
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>
#include <optional>
#include <string>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/gl/C3DModel.h"
#include "platform/Paths.h"
#include "platform/TempFolder.h"
#include "platform/Text8.h"

namespace {

// The model file named by a DFN string, looked for under its own name (case ignored, as side
// files are) in the trial's folder, whatever folder the string carries. Empty for an empty
// string; the name in the folder when no file matches.
wxString ModelFileInFolder(const wxString& folder, const char* dfnText) {
  const platform::PathParts parts = platform::SplitPath(dfnText);
  const std::string name = parts.name + parts.extension;
  if (name.empty()) return wxString();
  const std::string path = platform::JoinPath(platform::FromWx(folder), name);
  const std::string found = platform::FindFileNoCase(path);
  // The unmatched path is still returned, and BuildModel's existence test on the segment file then
  // ends in an empty model.
  return platform::ToWx(found.empty() ? path : found);
}

}  // namespace

// Runs in a fixed order: segments are loaded and computed, then joints, then the objects and their
// looks. The previous model is cleared at the start, so a failure further on does not bring it
// back.
bool C3DModel::BuildModel(TDataFile* trial, const wxString& fileName, bool showWarnings) {
  if (!trial) return false;
  Reset(true);

  wxString segmentPath, jointPath, objectPath;
  if (!fileName.empty()) {
    wxFileName file(fileName);
    file.MakeAbsolute();
    Folder = file.GetPath();
    segmentPath = jointPath = objectPath = file.GetFullPath();
  } else {
    // With no file name given, the segment, joint and object parts may come from three different
    // files, all sought in the trial's folder.
    char text[1024] = "";
    trial->GetPath(text);
    Folder = platform::ToWx(platform::SplitPath(text).folder);
    if (Folder.empty()) Folder = wxGetCwd();
    wxFileName folder = wxFileName::DirName(Folder);
    folder.MakeAbsolute();
    Folder = folder.GetPath();
    char dfn[1024] = "";
    trial->GetDfnModel(dfn);
    segmentPath = ModelFileInFolder(Folder, dfn);
    trial->GetDfnIn3(dfn);
    objectPath = ModelFileInFolder(Folder, dfn);
    trial->GetDfnJoint(dfn);
    jointPath = ModelFileInFolder(Folder, dfn);
  }
  if (segmentPath.empty() || !wxFileName::FileExists(segmentPath)) return true;

  if (!LoadSegmentModel(segmentPath, trial)) {
    wxLogError("%s%s", _("Unable to load model : "), segmentPath);
    return false;
  }
  if (SegmentCount == 0) {
    // A file that builds nothing is refused with its reason, not in silence.
    wxLogError("%s%s\n%s", _("Unable to load model : "), segmentPath,
               _("The file holds no segment (no model file, or an empty one)"));
    return false;
  }
  if (!RunSegmentModel(trial, showWarnings)) {
    if (!Quiet) wxLogError("%s", _("Unable to calculate model"));
    return false;
  }
  // Inverse dynamics runs only when a joint model was loaded. Its failure is logged, but the build
  // goes on and still succeeds.
  if (LoadJointModel(jointPath, trial) && !InverseDynamics(trial) && !Quiet)
    wxLogError("%s", _("Error in Inverse Dynamics method"));
  // Objects come last because RunSegmentModel resets the model and deletes them. Saved looks then
  // go over the defaults, and SyncObjectNames copies the resulting names back to the records and
  // re-applies automatic scaling.
  CreateObjects();
  LoadObjects(objectPath);
  SyncObjectNames(trial);
  return true;
}

bool C3DModel::RunSegmentModel(TDataFile* trial, bool showWarnings) {
  // Clears earlier results but asks for the bodies to be kept, as the computation needs them.
  Reset(false);
  if (!trial || SegmentCount == 0) return false;
  const int frames = trial->GetFrameCount();
  if (trial->analog) ResampleContactForces(trial->analog, frames);
  int first = 0, last = frames - 1;
  // With checkmarker the range shrinks to the valid frames, and last never passes the final column
  // of points. If first reaches last, it steps back one: 5 and 5 become 4 and 5, while 0 and 0
  // stay at 0 after the clamp.
  if (checkmarker) {
    last = FindLastValidFrame(trial);
    if (trial->points) last = std::min(last, trial->points->GetCols() - 1);
    first = FindFirstValidFrame(trial);
    if (first >= last) first = last - 1;
    if (first < 0) first = 0;
  }
  TLabelList warnings;
  ComputeSegmentModel(trial, first, last, &warnings);
  if (warnings.count > 0 && showWarnings && !Quiet) {
    for (int k = 0; k < warnings.count; ++k) {
      char name[256] = "";
      warnings.GetItem(k)->GetName(name);
      wxLogWarning(_("Warning %d : %s"), k + 1, platform::ToWx(name));
    }
  }
  return Kinematics && SegmentCount != 0;
}

// Saves the edited model to WorkFile and builds it anew from there, so a re-run takes the same
// path as a load. With no segments nothing is rebuilt and NeedsRun is cleared.
bool C3DModel::UpdateModel(TDataFile* trial, bool storePath, bool showWarnings) {
  // The busy cursor needs a running GUI application.
  std::optional<wxBusyCursor> busy;
  if (wxTheApp && wxTheApp->IsGUI()) busy.emplace();
  bool result = true;
  if (SegmentCount > 0) {
    const wxString kept = FileName;
    const bool saved = SaveModel(WorkFile);
    result = saved && BuildModel(trial, WorkFile, showWarnings);
    // Restored whatever the save and the build left in it, so that FileName goes on naming the
    // user's file and not the working copy.
    FileName = kept;
    // A working copy that cannot be written rebuilds nothing: the edit still waits for a run.
    if (!saved) return false;
  }
  NeedsRun = !result;
  if (result && storePath) StoreModelPath(trial, FileName);
  return result;
}

void C3DModel::StoreModelPath(TDataFile* trial, const wxString& path) {
  if (!trial) return;
  // Only the name and extension are kept, since BuildModel looks for the file in the trial's own
  // folder.
  const std::string name = platform::FromWx(wxFileName(path).GetFullName());
  trial->SetDfnModel(name.c_str());
  trial->SetDfnJoint(name.c_str());
  trial->SetDfnIn3(name.c_str());
}

bool C3DModel::SaveUndo(const char* label) {
  wxLogNull quiet;
  const wxString file = platform::MakeProgramTempFile("vd");
  const wxString keptName = FileName;
  const bool keptModified = Modified;
  // The empty test must come first: SaveModel takes an empty name to mean FileName and would write
  // over the user's own model file.
  const bool saved = !file.empty() && SaveModel(file);
  // A snapshot is not a save, so the model's name and its modified state are put back, on failure
  // too.
  FileName = keptName;
  Modified = keptModified;
  if (!saved) {
    if (file.empty())
      SaveError = _("no temporary file can be made");
    else
      wxRemoveFile(file);
    return false;
  }
  UndoList.Add(UndoRef(file, wxString::FromUTF8(label ? label : ""), 0, 1, 1));
  return true;
}

// The newest entry leaves the list whether or not it could be loaded, so a broken snapshot cannot
// block the older ones.
bool C3DModel::Undo(TDataFile* trial) {
  wxLogNull quiet;
  Quiet = true;
  const wxString keptName = FileName;
  bool result = false;
  if (!UndoList.IsEmpty()) {
    const wxString file = UndoList.Last().file;
    if (wxFileName::FileExists(file)) {
      result = BuildModel(trial, file, false);
      // Deleted only after the build, which reads the file in several passes.
      wxRemoveFile(file);
    } else {
      std::printf("Undo Error on %s\n", static_cast<const char*>(file.utf8_str()));
      std::fflush(stdout);
    }
    UndoList.RemoveAt(UndoList.GetCount() - 1);
  }
  // Set after the build, because the reset inside BuildModel clears it.
  Modified = true;
  FileName = keptName;
  Quiet = false;
  return result;
}

void C3DModel::ClearUndo() {
  wxLogNull quiet;
  // Files are deleted before the list is emptied, as the list holds their names.
  for (size_t i = 0; i < UndoList.GetCount(); ++i) {
    const wxString& file = UndoList[i].file;
    if (wxFileName::FileExists(file)) wxRemoveFile(file);
  }
  UndoList.DoEmpty();
}
