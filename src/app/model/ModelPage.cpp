// The model page of the model grid: the parameters that steer the body model's computation and
// how its objects and vectors are drawn; and the model-file choice, which lists the model files
// beside the trial.
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/propgrid/propgrid.h>

#include "C3DFile/DataFile.h"
#include "app/frame/MyFrame.h"
#include "app/model/PropertyRows.h"
#include "app/settings/PropertyValues.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "platform/Paths.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

const wxColour kModelBackground(255, 255, 200);
const wxColour kDisplayBackground(255, 255, 170);

// Takes a snapshot of the model's values; nothing here writes back. The first argument of each row
// is the key by which OnPropertyModelChange recognises an edit, so renaming a row means changing
// its handler too. That handler keeps just the text after the last dot, so a key must not contain
// one.
PropertyRows ModelRows(C3DModel* model) {
  using Row = PropertyRow;
  // These values are the type codes themselves: an edit of "Model_type" passes its value on to
  // SetModelType without conversion.
  const wxPGChoices types =
      ValuedChoices({{"Free", 1}, {"Winter", 2}, {"Chandler", 3}, {"Hanavan", 4}}, true);
  // The numbers must agree with those kept in model->AngleType, so a new notation needs a number
  // of its own and the existing ones must stay as they are.
  const wxPGChoices notations =
      ValuedChoices({{"Euler XYZ", 0}, {"Euler YZX", 1}, {"Euler ZXY", 2}, {"Euler ZYX", 3},
                     {"Euler YXZ", 4}, {"Euler XZY", 5}, {"Euler XYX", 6}, {"Euler XZX", 7},
                     {"Euler YXY", 8}, {"Euler YZY", 9}, {"Euler ZXZ", 10}, {"Euler ZYZ", 11},
                     {"Angle axis", 12}, {"Quaternion", 13}},
                    false);
  return {
      Row::Category("model", "Model parameters"),
      Row::Choice("Model_type", "Model type", types, model->Type),
      Row::Real("Invalid", "Invalid Value", model->Invalid),
      Row::Real("Divide", "Value divisor", model->Divide),
      Row::Real("FZseuil", "Force threshold", model->FZseuil),
      Row::Real("CutOff", "Cut off frequency", model->Coupure),
      Row::Switch("IsLabel", "Use marker name", model->IsLabel),
      Row::Switch("SplineOn", "Use Spline", model->SplineOn),
      Row::Switch("Diff2", "Use simple diff", model->Diff2),
      Row::Switch("AvgOn", "Use average filter", model->AvgOn),
      Row::Switch("InverseReaction", "Inverse reaction", model->InverseReaction),
      Row::Real("Total_mass", "Total mass", model->TotalMass),
      Row::Switch("Deg", "Use deg.", model->Degre),
      Row::Switch("AutoScale", "Auto Scale", model->AutoScale),
      Row::Choice("angle_type", "Angle notation", notations, model->AngleType),
      Row::Switch("CheckMarker", "Check marker", model->checkmarker),
      Row::Switch("CheckCoM", "Check center of mass", model->checkcom),
      Row::Switch("CheckContact", "Check contact", model->checkcontact),
      Row::Real("ContactDistance", "Contact Threshold", model->contactdistance),
      Row::Real("FzThreshold", "Fz Threshold", model->FZseuil),
      Row::Category("3D_properties", "3D properties"),
      Row::Switch("ShowSeg", "Show Segments", model->ShowSeg),
      Row::Switch("ShowJoint", "Show Joints", model->ShowJoint),
      Row::Real("Force_div", "Force Divider", Force_div),
      Row::Colour("force_color", "Force Colour", ColourOfChannels(force_color)),
      Row::Real("Torque_div", "Torque Divider", Torque_div),
      Row::Colour("torque_color", "Torque Colour", ColourOfChannels(torque_color)),
      Row::Real("Velocity_div", "Velocity Divider", Velocity_div),
      Row::Colour("velocity_color", "Velocity Colour", ColourOfChannels(velocity_color)),
      Row::Real("Acceleration_div", "Acceleration Divider", Acceleration_div),
      Row::Colour("acceleration_color", "Acceleration Colour",
                  ColourOfChannels(acceleration_color)),
  };
}

// The model files beside the trial, .kv3 before .kv4, the trial's own selected.
void FillModelChoice(wxChoice* choice, shapeC3D* object) {
  if (!choice) return;
  choice->Clear();
  // OnModelChoice builds its path from this same folder and the chosen entry, so the list has to
  // be read from the trial's folder and nowhere else.
  const wxString folder = wxFileName(object->GetFileName()).GetPath(wxPATH_GET_VOLUME);
  wxString current;
  // Without trial data the current name stays empty, and the files are still listed.
  if (object->data) {
    char model[TC3DData::kTextSize] = "";
    object->data->GetDfnModel(model);
    // Written on any system: the name after either separator.
    const platform::PathParts parts = platform::SplitPath(model);
    // The folder is dropped because the entries are compared by file name. LoadModelFile stores a
    // bare name, but SaveModelTo stores whatever file name the model reports, which may carry a
    // path.
    current = platform::ToWx(parts.name + parts.extension);
  }
  int chosen = wxNOT_FOUND;
  // Both extensions are gone through even after a match, since each pass also adds its files. The
  // first match is kept, so a .kv4 result cannot replace one found among the .kv3 files.
  for (const char* extension : {".kv3", ".kv4"}) {
    const int found = MyFrame::AddFilesToChoice(choice, folder, extension, current);
    if (chosen == wxNOT_FOUND) chosen = found;
  }
  // Setting the selection from code sends no choice event in wxWidgets, so filling the list does
  // not load the model again.
  if (chosen != wxNOT_FOUND) choice->SetSelection(chosen);
}

}  // namespace

void MyFrame::FillModelPage() {
  myGLCanvas* canvas = GetCurrentCanvas();
  // This test comes before BeginPage, so a page that was begun always reaches EndPage below.
  if (!canvas || !m_modelGrid) return;
  BeginPage(m_modelGrid);
  if (shapeC3D* object = GetMotion(canvas)) {
    // The file choice is filled before the model is looked at, so a trial that has no model yet
    // can still be given one from the list.
    FillModelChoice(m_modelChoice, object);
    if (C3DModel* model = object->GetModel()) {
      AppendRows(m_modelGrid, ModelRows(model));
      ApplyLooks(m_modelGrid, {{"model", kModelBackground}, {"3D_properties", kDisplayBackground}});
    }
  }
  EndPage(m_modelGrid);
}
