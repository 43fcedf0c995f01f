// The one change handler of the model grid, whichever page it shows: the edited row, found by
// its name, is written into the current trial's model (PropertyEdits.cpp); an edit that changes
// the computation marks the model out of date, and a model out of date is run again at once
// when the user asked for that. Edits take no undo snapshot.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/propgrid/propgrid.h>

#include "C3DFile/DataFile.h"
#include "app/frame/MyFrame.h"
#include "app/model/PropertyEdits.h"
#include "canvas/MotionView.h"
#include "model/SegmentParameters.h"
#include "model/gl/C3DModel.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The property's name after its last ".", as the pages name their rows.
wxString EditKey(const wxString& name) {
  const int dot = name.Find('.', true);
  return dot == wxNOT_FOUND ? name : name.Mid(dot + 1);
}

}  // namespace

TModelObject* MyFrame::ShownModelObject(C3DModel& model) {
  // The centre of mass's page edits the object it was built from, computed or not.
  if (CurrentSegmentIndex >= 0)
    return CurrentSegmentIndex == model.SegmentCount ? &model.ComObject
                                                     : model.GetSegmentObject(CurrentSegmentIndex);
  return CurrentJointIndex >= 0 ? model.GetJointObject(CurrentJointIndex) : nullptr;
}

EditOutcome MyFrame::ApplyModelTypeEdit(myGLCanvas* canvas, C3DModel& model, long type) {
  int typeCode = static_cast<int>(type);
  wxString measurements;
  // A cancelled question keeps the type the model had; the page, rebuilt, shows it again.
  if (typeCode == kHanavanModel && !HanavanMeasurements(canvas, typeCode, measurements))
    return EditOutcome::kNone;
  model.SetModelType(typeCode, platform::FromWx(measurements).c_str());
  return EditOutcome::kMark;
}

EditOutcome MyFrame::ApplyUserShapeEdit(TModelObject& object) {
  int objectIndex = -1;
  const wxString path =
      ChooseShapeFile(objectIndex, m_installDir + wxFILE_SEP_PATH + "meshes");
  if (path.empty()) return EditOutcome::kNone;  // cancelled: the object keeps its shape
  if (!object.LoadShape(path, object.Size[2], objectIndex))
    wxLogWarning("%s%s", _("Error loading "), path);
  object.Type = kModelShapeFile;
  return EditOutcome::kNone;
}

void MyFrame::OnPropertyModelChange(wxPropertyGridEvent& event) {
  const wxString key = EditKey(event.GetPropertyName());
  const wxVariant value = event.GetValue();
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetMotion(canvas);
  C3DModel* model = motion ? motion->GetModel() : nullptr;
  if (!model) return;
  TDataFile* trial = motion->data;

  // What the grid shows. The centre-of-mass page, one past the segments, has no record.
  TModelBody* body = nullptr;
  TModelJoint* joint = nullptr;
  if (CurrentSegmentIndex >= 0)
    body = motion->GetModelItem(CurrentSegmentIndex);
  else if (CurrentJointIndex >= 0 && CurrentJointIndex < model->JointCount &&
           CurrentJointIndex < TKelvraModel::kMaxJoints)
    joint = model->Joints[CurrentJointIndex];
  TModelObject* object = ShownModelObject(*model);

  EditOutcome outcome = key == "Model_type" ? ApplyModelTypeEdit(canvas, *model, value.GetLong())
                                            : ApplyModelEdit(key, value, *model, trial);
  if (outcome == EditOutcome::kUnknown && body)
    outcome = ApplySegmentEdit(key, value, *model, *body, *motion);
  if (outcome == EditOutcome::kUnknown && joint)
    outcome = ApplyJointEdit(key, value, *joint, *motion);
  if (outcome == EditOutcome::kUnknown && object) {
    outcome = key == "Shape_type" && value.GetLong() == kModelShapeFile
                  ? ApplyUserShapeEdit(*object)
                  : ApplyObjectEdit(key, value, *object);
    if (key == "Name_seg") UpdateModelTree(motion);
  }

  if (outcome == EditOutcome::kJoint) {
    model->AssignForcePlate(joint, trial);
    outcome = EditOutcome::kMark;
  }
  if (outcome == EditOutcome::kMark && !model->NeedsRun) {
    model->NeedsRun = model->Modified = true;
    UpdateModelTree(motion);
  }

  // A run builds the model again, objects included.
  if (model->NeedsRun && m_auto_run_model && DoRunModel()) object = ShownModelObject(*model);
  if (object) {
    canvas->MakeCurrent();
    object->Rebuild();
  }
  canvas->Refresh(false);
  if (key == "Seg_winter" || key == "Seg_hanavan") FillSegmentPage(CurrentSegmentIndex);
  // A type takes its body mass with it (Hanavan's from the measurements), or falls back to a
  // free model when it cannot be had: the page shows the model as it now is.
  if (key == "Model_type") FillModelPage();
}
