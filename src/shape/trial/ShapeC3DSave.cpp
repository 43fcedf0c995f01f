// Saving the trial, following its file, and undo by whole C3D snapshots of the trial.
#include <wx/filename.h>
#include <wx/intl.h>

#include <string>

#include "C3DFile/OwnedText.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "shape/trial/ShapeC3D.h"

bool shapeC3D::Save() {
  SaveDisplaySettings();
  if (!data) return false;
  // Only a trial that reached its file stops being modified: otherwise the user could close it
  // without being asked and lose the edits.
  const bool saved = data->Save();
  if (saved) modified = false;
  return saved;
}

bool shapeC3D::SaveAs(const wxString& file) {
  if (!data) return false;
  if (!data->SaveAs(platform::FromWx(file).c_str(), kTypeC3D)) return false;
  // The trial now is that C3D file: a later Save must write there, as C3D, and the display
  // settings go beside it.
  SetFileName(file);
  data->fileType = kTypeC3D;
  data->SetModified(false);
  displaySettingsPath = SettingsPathOfTrial();
  modified = false;
  return true;
}

void shapeC3D::SetFileName(const wxString& file) {
  fileName = file;
  if (file.empty()) {
    name.clear();
    return;
  }
  wxFileName path(file);
  name = path.GetName();
  path.MakeAbsolute();
  if (data) data->SetPath(platform::FromWx(path.GetFullPath()).c_str());
}

namespace {

// A writer's message ends in the reason after the file's name ("Unable to save <file>: File too
// large"): the name of a snapshot in the temporary folder tells the user nothing.
wxString ReasonAfterName(const std::string& message, const std::string& path) {
  const std::string named = path + ": ";
  const size_t at = message.find(named);
  const std::string reason = at == std::string::npos ? message : message.substr(at + named.size());
  return platform::ToWx(reason);
}

}  // namespace

bool shapeC3D::SaveState(const wxString& file) {
  if (!data) return false;
  const std::string path = platform::FromWx(file);
  if (data->SaveAs(path.c_str(), kTypeC3D)) return true;
  undoError = ReasonAfterName(data->ErrorMessage(), path);
  if (undoError.empty()) undoError = _("the trial cannot be written");
  return false;
}

bool shapeC3D::RestoreState(const wxString& file) {
  if (!data) return false;
  // The C3D reader looks for marker sets beside the file it reads, and a snapshot lies in the
  // temporary folder, where anyone may leave one: the snapshot is read as it was written, in
  // the trial's own point order, and the trial keeps its own links and marker-set path.
  const bool autoLabel = data->autoLabel;
  const std::string links = data->structureText;
  const std::string markerSet = data->markerSetPath ? data->markerSetPath : "";
  // A snapshot is C3D whatever the trial was read from: its fourth rows mean what they meant.
  const bool residualsMarkGaps = data->residualsMarkGaps;
  data->autoLabel = false;
  ForgetPaths();
  const bool restored = data->LoadKeepingPath(platform::FromWx(file).c_str(), kTypeC3D);
  data->autoLabel = autoLabel;
  data->residualsMarkGaps = residualsMarkGaps;
  platform::CopyBounded(data->structureText, sizeof data->structureText, links.c_str());
  if (markerSet.empty())
    owned_text::FreeText(data->markerSetPath);
  else
    owned_text::ReplaceText(data->markerSetPath, markerSet);
  return restored;
}

bool shapeC3D::PushUndo(const wxString& label) {
  // The flag tells the full rebuild that follows the command to keep the model the trial holds,
  // whether or not the step could be kept: running the default model after a step that could
  // not would throw away the model being built or edited (and free it under the command that
  // holds it).
  modelUndoPushed = model != nullptr;
  if (!object3D::PushUndo(label)) return false;
  if (!model) return true;
  wxString reason;
  if (ModelSaveUndo(label, reason)) return true;
  // Half a step would give the trial back without its model: the step goes whole.
  DropNewestUndo();
  SayUndoStepLost(label, reason);
  return false;
}

bool shapeC3D::Undo() {
  const bool undone = object3D::Undo();
  if (undone) {
    // Names, counts and time fields come from the restored trial. The snapshot's read gave the
    // trial its file's frame numbers: the play range recorded with the snapshot comes back (the
    // one of a trial as long as the restored one), and the current frame of the snapshot stays.
    const int first = firstFrame, last = lastFrame;
    LoadDataFile(fileName);
    if (first >= 0 && first < last && last < frameCount) {
      SetFirstFrame(first);
      SetLastFrame(last);
    }
    ModelUndo();
  }
  return undone;
}

void shapeC3D::ClearUndo() {
  ModelClearUndo();
  object3D::ClearUndo();
}
