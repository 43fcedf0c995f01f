// The trial's links beyond its markers: the body model built from it, the marker or model part
// the view follows, and the marker names and distances the view and the panes read.
#include <wx/intl.h>
#include <wx/log.h>

#include <cmath>
#include <memory>

#include "model/gl/C3DModel.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"
#include "shape/trial/TrialSamples.h"

namespace {

constexpr int kModelPartBase = 100000;  // ids of model parts: 100000 + part index

double Distance(const double p[3], const double q[3]) {
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                   (p[2] - q[2]) * (p[2] - q[2]));
}

}  // namespace

void shapeC3D::SetModelLinks(bool on) {
  for (int i = 0; structure && i < structure->GetSegmentCount(); ++i)
    if (auto* segment = dynamic_cast<wxSegment*>(structure->GetSegment(i)))
      segment->modelLinks = on;
}

TModelBody* shapeC3D::GetModelItem(int index) {
  if (!model || index < 0 || index >= model->SegmentCount) return nullptr;
  return model->Bodies[index];
}

C3DModel* shapeC3D::GetModel() {
  return model;
}

void shapeC3D::DeleteModel() {
  DestroyModel();
  SetModelLinks(false);
}

bool shapeC3D::CreateModel(const wxString&) {
  if (model)
    model->Reset(true);
  else
    model = new C3DModel();
  SetModelLinks(true);
  // The unit of the trial's points, as the scene itself takes it (a model file may give its
  // own).
  if (data) model->Divide = TrialUnitScale();
  return true;
}

bool shapeC3D::RunModelFile(const wxString& modelFile) {
  if (!CreateModel(modelFile)) return false;
  const bool built = model->BuildModel(data, modelFile, false);
  if (!built || model->SegmentCount <= 0) DeleteModel();
  return built;
}

bool shapeC3D::ReplaceModel(const wxString& modelFile) {
  if (!data || modelFile.empty()) return false;
  auto built = std::make_unique<C3DModel>();
  built->Divide = TrialUnitScale();
  if (!built->BuildModel(data, modelFile, false) || built->SegmentCount <= 0) return false;
  if (model) {
    // Undo entries of the trial keep their model snapshots; the chain being built stays as it
    // was, as it does for a file loaded into the model in place.
    for (size_t i = 0; i < model->UndoList.GetCount(); ++i) built->UndoList.Add(model->UndoList[i]);
    model->UndoList.DoEmpty();
    built->ChainStarted = model->ChainStarted;
    DestroyModel();
  }
  model = built.release();
  SetModelLinks(true);
  return true;
}

void shapeC3D::check_model() {
  if (RunModelFile(wxString())) return;
  wxLogger(wxLOG_Warning, "shape/shape_c3d", __LINE__, "shapeC3D::check_model", wxLOG_COMPONENT)
      .Log("%s", _("Error running default model!"));
}

int shapeC3D::GetFollowMarker() {
  return followMarker;
}

bool shapeC3D::IsFollowFrozen() {
  return followFrozen;
}

void shapeC3D::SetFollowMarker(int target, bool freeze) {
  // A model part is taken on trust: the model answers for it when the view is drawn.
  const bool accepted = (data && target >= 0 && target < markerCount) || target >= kModelPartBase;
  followMarker = accepted ? target : -1;
  followFrozen = accepted && freeze;
}

TVector3D* shapeC3D::GetFollowPoint() {
  return &followPoint;
}

wxString shapeC3D::GetMarkerName(int id) {
  if (id >= 0 && id < markerCount && id < markerRecordCount) return markers[id].name;
  if (id >= kModelPartBase && model) return model->GetPickedObjectName(id);
  return wxString();
}

bool shapeC3D::MarkerSample(int marker, int frame, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (!trial_samples::Read(data, marker, frame, out)) return false;
  return !trial_samples::Missing(out, invalidValue);
}

double shapeC3D::GetDistanceAt(int a, int b, int frame) {
  if (!data || a < 0 || a >= markerCount || b < 0 || b >= markerCount) return 0;
  double p[3], q[3];
  if (!MarkerSample(a, frame, p) || !MarkerSample(b, frame, q)) return 0;
  return Distance(p, q) / unitScale;
}

double shapeC3D::GetMeanDistance(int a, int b) {
  if (!data || a < 0 || a >= markerCount || b < 0 || b >= markerCount) return 0;
  double sum = 0;
  int frames = 0;
  for (int f = firstFrame; f <= lastFrame; ++f) {
    double p[3], q[3];
    if (!MarkerSample(a, f, p) || !MarkerSample(b, f, q)) continue;
    sum += Distance(p, q) / unitScale;
    ++frames;
  }
  return frames > 0 ? sum / frames : 0;
}
