// How one edited row of the model grid reaches the body model: each function recognises its own
// property names and writes the new value into the model, a segment or joint record, or a 3D
// object, after the row's check. What the edit asks of the model afterwards is its outcome.
#pragma once

#include <wx/string.h>
#include <wx/variant.h>

class C3DModel;
class TDataFile;
class shapeC3D;
class TModelObject;
struct TModelBody;
struct TModelJoint;

enum class EditOutcome {
  kUnknown,  // not one of the function's names
  kNone,     // applied (or refused by its check) with nothing more to do
  kMark,     // the model needs a run
  kJoint,    // the joint's plate is assigned again, then the model needs a run
};

// Parameters and display of the model. "Model_type" is left to the caller (it may run a script).
EditOutcome ApplyModelEdit(const wxString& key, const wxVariant& value, C3DModel& model,
                           TDataFile* trial);
// A segment record; marker names come from the trial object's marker list.
EditOutcome ApplySegmentEdit(const wxString& key, const wxVariant& value, C3DModel& model,
                             TModelBody& body, shapeC3D& motion);
EditOutcome ApplyJointEdit(const wxString& key, const wxVariant& value, TModelJoint& joint,
                           shapeC3D& motion);
// A 3D object; "Shape_type" 4 (a user shape) is left to the caller (it asks for a file).
EditOutcome ApplyObjectEdit(const wxString& key, const wxVariant& value, TModelObject& object);
