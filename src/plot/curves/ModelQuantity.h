// The body-model results a plot can show, by quantity code (0 to 26): which getter of the model
// computes a code, which subject it needs (a segment, two segments or a joint) and how its curve
// is titled and labelled. A result is one matrix row per component (as a rule X, Y, Z and the
// magnitude) and one column per frame.
//
// Titles and labels come from the model for the segment quantities; the joint quantities and the
// segment orientation name themselves here.
#pragma once

#include <wx/string.h>

#include <memory>

#include "C3DFile/geometry/Matrix2D.h"

class C3DModel;
class TC3DData;

// Quantity codes.
enum {
  kModelSegmentPosition = 0,  // 0-2: segment centre of mass, by order
  kModelJointPosition = 3,    // 3-5: joint centre, by order
  kModelSegmentOrientation = 6,
  kModelSegmentAngularVelocity = 7,  // 7-8
  kModelJointAngle = 9,              // 9-11: joint angle, by order
  kModelRelativePosition = 12,       // 12-14: segment against segment, by order
  kModelRelativeOrientation = 15,
  kModelRelativeAngularVelocity = 16,  // 16-17
  kModelSegmentForce = 18,
  kModelJointForce = 19,
  kModelSegmentMoment = 20,
  kModelJointMoment = 21,
  kModelLinearEnergy = 22,
  kModelAngularEnergy = 23,
  kModelSegmentEnergies = 24,
  kModelJointPower = 25,
  kModelMuscularPower = 26,
  kModelQuantityCount = 27,
};

// What one model curve shows.
struct ModelSelection {
  int segment = -1;        // -1 when the quantity belongs to a joint
  int secondSegment = -1;  // the other segment of a relative quantity, else -1
  int joint = -1;          // -1 when the quantity belongs to a segment
  int code = -1;           // 0 to 26
  int component = 0;       // 0 to 3: the row of the result
};

// Who a quantity code belongs to.
enum class ModelSubject { kNone, kSegment, kTwoSegments, kJoint };
ModelSubject SubjectOfQuantity(int code);

struct ModelResult {
  std::unique_ptr<Matrix2D> rows;  // the whole result; the selection's component is a row of it
  wxString title;                  // names the quantity, its subject and its unit
  wxString label;                  // names the component
};

// Computes the selected quantity of the model of trial. False, result untouched, when the code
// is unknown, the subject index it needs is negative, the component lies outside 0..3 or beyond
// the result's rows, or the model cannot compute it (the segment linear kinematics then print
// why on the standard output).
bool ComputeModelResult(C3DModel& model, TC3DData* trial, const ModelSelection& selection,
                        ModelResult& result);
