// The trial object's calls into its body model. The model library sits above the scene
// objects, so these are the only lines of the trial object that know the model's class.
#include "model/gl/C3DModel.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

void shapeC3D::DestroyModel() {
  // The model is always a C3DModel itself, whose destructor the model library leaves
  // non-virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
  delete model;
#pragma GCC diagnostic pop
  model = nullptr;
}

void shapeC3D::ModelClearUndo() {
  if (model) model->ClearUndo();
}

bool shapeC3D::ModelSaveUndo(const wxString& label, wxString& reason) {
  if (!model) return false;
  if (model->SaveUndo(platform::FromWx(label).c_str())) return true;
  reason = model->GetSaveError();
  return false;
}

void shapeC3D::ModelUndo() {
  if (model) model->Undo(data);
}

void shapeC3D::ModelSetWireframe(bool on) {
  if (model) model->SetWireframe(on);
}

wxString shapeC3D::ModelObjectName(int index) {
  return model ? model->GetObjectName(index) : wxString();
}

bool shapeC3D::ModelObjectPosition(int id, TVector3D& out) {
  float position[3];
  if (!model || !model->GetObjectPosition(id, position)) return false;
  out.Set(position[0], position[1], position[2]);
  return true;
}
