// The trial object's calls into its body model. The model library sits above the scene
// objects, so these are the only lines of the trial object that know the model's class.
#include "shape/trial/ShapeC3D.h"

void shapeC3D::DestroyModel() {
  model = nullptr;
}

void shapeC3D::ModelClearUndo() {}

bool shapeC3D::ModelSaveUndo(const wxString&) {
  return false;
}

void shapeC3D::ModelUndo() {}

void shapeC3D::ModelSetWireframe(bool) {}

wxString shapeC3D::ModelObjectName(int) {
  return wxString();
}

bool shapeC3D::ModelObjectPosition(int, TVector3D&) {
  return false;
}
