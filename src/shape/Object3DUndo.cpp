// Undo of scene objects by whole snapshots in temporary files: a subclass that wants undo
// writes and reads its state in SaveState and RestoreState; the base refuses both, so plain
// objects and meshes have no undo.
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "platform/TempFolder.h"
#include "shape/Object3D.h"

bool object3D::RestoreState(const wxString&) {
  return false;
}
bool object3D::SaveState(const wxString&) {
  return false;
}

// The command goes on without its undo step: the user is told before relying on one.
void object3D::SayUndoStepLost(const wxString& label, const wxString& reason) {
  wxLogWarning(_("Unable to keep \"%s\" for undo (%s): it goes on but cannot be undone"),
               label, reason);
}

bool object3D::PushUndo(const wxString& label) {
  undoError.clear();
  const wxString file = platform::MakeProgramTempFile("vd");
  if (file.empty()) {
    SayUndoStepLost(label, _("no temporary file can be made"));
    return false;
  }
  if (!SaveState(file)) {
    wxRemoveFile(file);  // no snapshot refers to it
    if (!undoError.empty()) SayUndoStepLost(label, undoError);
    return false;
  }
  UndoRef record(file, label, firstFrame, lastFrame, currentFrame);
  record.modified = IsModified();
  undo.Add(record);
  return true;
}

bool object3D::Undo() {
  if (undo.IsEmpty()) return false;
  const UndoRef& last = undo.Last();
  const bool restored = wxFileExists(last.file) && RestoreState(last.file);
  if (restored) {
    firstFrame = last.firstFrame;
    lastFrame = last.lastFrame;
    currentFrame = last.currentFrame;
  }
  DropNewestUndo();
  return restored;
}

void object3D::DropNewestUndo() {
  if (undo.IsEmpty()) return;
  if (wxFileExists(undo.Last().file)) wxRemoveFile(undo.Last().file);
  undo.RemoveAt(undo.GetCount() - 1);
}

int object3D::GetUndoCount() {
  return static_cast<int>(undo.GetCount());
}

void object3D::ClearUndo() {
  for (size_t i = 0; i < undo.GetCount(); ++i) {
    if (wxFileExists(undo[i].file)) wxRemoveFile(undo[i].file);
  }
  undo.DoEmpty();
}

bool object3D::GetUndoModified() {
  return !undo.IsEmpty() && undo.Last().modified;
}

wxString object3D::GetUndoLabel() {
  return undo.IsEmpty() ? wxString() : undo.Last().label;
}
