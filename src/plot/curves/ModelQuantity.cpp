/*
 * Maps a quantity code to the model call that computes it and to a title and label.
 * ComputeModelResult checks the selection against SubjectOfQuantity and then takes one of three
 * paths: joint results and segment orientation are named here, while for the rest the model writes
 * the text into buffers. Each path hands the matrix to Accept and fills a local ModelResult, so
 * the caller's result changes only on success.
 */
#include "plot/curves/ModelQuantity.h"

#include <wx/intl.h>

#include <cstdio>

#include "model/gl/C3DModel.h"
#include "platform/Text8.h"

namespace {

constexpr int kTextSize = 256;  // the model's title and label buffers

// The result getters that print their own title and labels, by code; the buffers are the
// model's: a title and, for the selected component only, a label.
Matrix2D* ComputeTitledByModel(C3DModel& m, const ModelSelection& s, char* title, char** labels) {
  const int seg = s.segment, other = s.secondSegment;
  // The offsets turn a code into the order each getter counts by: code 8 asks for angular order 2,
  // code 12 for relative order 0. Joint codes do not get this far, since ComputeModelResult
  // returns before them.
  switch (s.code) {
    case 0:
    case 1:
    case 2:
      return m.GetSegmentLinearKinematics(seg, s.code, 0, title, labels, nullptr);
    case 7:
    case 8:
      return m.GetSegmentAngularKinematics(seg, s.code - 6, 0, title, labels);
    case 12:
    case 13:
    case 14:
      return m.GetRelativeLinearKinematics(seg, other, title, labels, s.code - 12);
    case kModelRelativeOrientation:
      return m.GetRelativeOrientation(seg, other, title, labels, nullptr);
    case 16:
    case 17:
      return m.GetJointAngles(seg, other, title, labels, s.code - 15, true, nullptr);
    case kModelSegmentForce:
      return m.GetSegmentForce(seg, title, labels, nullptr);
    case kModelSegmentMoment:
      return m.GetSegmentMoment(seg, title, labels, nullptr);
    case kModelLinearEnergy:
      return m.GetSegmentLinearKinematics(seg, 1, 2, title, labels, nullptr);
    case kModelAngularEnergy:
      return m.GetSegmentAngularKinematics(seg, 1, 2, title, labels);
    case kModelSegmentEnergies:
      return m.GetSegmentEnergies(seg, title, labels, nullptr);
  }
  // A null matrix is turned into a failure by Accept.
  return nullptr;
}

// Codes below 0 would pass as well, but ComputeModelResult has refused them before it asks.
bool IsLinearKinematics(int code) {
  return code <= 2 || code == kModelLinearEnergy;
}

// These getters take no text buffers, which is why NameJointResult has to supply the title and
// label.
Matrix2D* ComputeJointResult(C3DModel& m, int code, int joint) {
  switch (code) {
    case 3:
    case 4:
    case 5:
      return m.GetJointLinearKinematics(joint, code - 3);
    case 9:
    case 10:
    case 11:
      return m.GetJointAngularKinematics(joint, code - 9);
    case kModelJointForce:
      return m.GetJointForce(joint);
    case kModelJointMoment:
      return m.GetJointMoment(joint);
    case kModelJointPower:
      return m.GetJointPower(joint);
    case kModelMuscularPower:
      return m.GetMuscularPower(joint);
  }
  return nullptr;
}

// The title after the joint's name, and the label stem before the component letter.
void NameJointResult(const C3DModel& m, int code, int component, wxString& title, wxString& label) {
  // The tables have four entries, so component must be 0 to 3, as ComputeModelResult ensures.
  // Component 3 has no axis letter: a force is labelled Fx, Fy, Fz or plain F.
  static const char* const kAxes[4] = {"x", "y", "z", " "};
  static const char* const kLetters[3][4] = {
      {"Fx", "Fy", "Fz", "F"}, {"Mx", "My", "Mz", "M"}, {"Px", "Py", "Pz", "P"}};
  switch (code) {
    case 3:
    case 4:
    case 5: {
      // Not static, unlike the stems, so the texts are translated anew on each call. Code 4 with
      // component 1 picks the velocity title and the label Vy.
      const wxString texts[3] = {_(" Position (m)"), _(" Velocity (m/s)"),
                                 _(" Acceleration (m/s/s)")};
      static const char* const kStems[3] = {"P", "V", "A"};
      title = texts[code - 3];
      label = wxString(kStems[code - 3]) + kAxes[component];
      return;
    }
    case 9:
    case 10:
    case 11: {
      // The unit leaves its bracket open for the endings below to close: in degrees, code 10 ends
      // in "(deg/s)".
      const wxString unit = m.Degre ? _("(deg") : _("(rad");
      const wxString texts[3] = {_(" Angular Position ") + unit + ")",
                                 _(" Angular Velocity ") + unit + _("/s)"),
                                 _(" Angular Acceleration ") + unit + _("/s/s)")};
      static const char* const kStems[3] = {"Theta ", "Om ", "Om' "};
      title = texts[code - 9];
      label = wxString(kStems[code - 9]) + kAxes[component];
      return;
    }
    case kModelJointForce:
      title = _(" Force (N)");
      label = kLetters[0][component];
      return;
    case kModelJointMoment:
      title = _(" Torque (N.m)");
      label = kLetters[1][component];
      return;
    case kModelJointPower:
    case kModelMuscularPower:
      title = code == kModelJointPower ? _(" Joint Power") : _(" Muscular Power");
      label = kLetters[2][component];
      return;
  }
}

// Name of the orientation notation and the label of a component in it.
void NameOrientation(int angleType, int component, wxString& name, wxString& label) {
  static const char* const kNames[14] = {
      "Euler XYZ", "Euler YZX", "Euler ZXY", "Euler ZYX", "Euler YXZ", "Euler XZY",  "Euler XYX",
      "Euler XZX", "Euler YXY", "Euler YZY", "Euler ZXZ", "Euler ZYZ", "Angle axis", "Quaternion"};
  // The model computes any other notation as the first Euler sequence.
  const int type = angleType >= 0 && angleType <= kQuaternionType ? angleType : 0;
  // The notation number is the index into kNames, so the order of that table must not change.
  name = kNames[type];
  if (type == kAngleAxisType) {
    static const char* const kLabels[4] = {"x", "y", "z", "a"};
    label = kLabels[component];
  } else if (type == kQuaternionType) {
    static const char* const kLabels[4] = {"w", "x", "y", "z"};
    label = kLabels[component];
  } else {
    // Euler angles are counted from 1 in the label: component 0 is e1.
    label = wxString::Format("e%d", component + 1);
  }
}

bool Accept(Matrix2D* rows, int component, ModelResult& result) {
  // Ownership is taken before the checks, so a refused matrix is deleted here. One of 3 rows
  // passes for components 0 to 2 and is refused for 3, with result left as it was.
  std::unique_ptr<Matrix2D> owned(rows);
  if (!owned || component >= owned->rows) return false;
  result.rows = std::move(owned);
  return true;
}

}  // namespace

// A code not listed here is refused before any getter is called. A new quantity needs an entry
// both here and in the switch that computes it, and a joint quantity needs one in NameJointResult
// too.
ModelSubject SubjectOfQuantity(int code) {
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 18:
    case 20:
    case 22:
    case 23:
    case 24:
      return ModelSubject::kSegment;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
      return ModelSubject::kTwoSegments;
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
    case 19:
    case 21:
    case 25:
    case 26:
      return ModelSubject::kJoint;
  }
  return ModelSubject::kNone;
}

bool ComputeModelResult(C3DModel& model, TC3DData* trial, const ModelSelection& s,
                        ModelResult& result) {
  // This range protects the label tables and the four-entry labels array below, which are indexed
  // without a further check.
  if (s.component < 0 || s.component > 3) return false;
  switch (SubjectOfQuantity(s.code)) {
    case ModelSubject::kNone:
      return false;
    case ModelSubject::kSegment:
      if (s.segment < 0) return false;
      break;
    case ModelSubject::kTwoSegments:
      if (s.segment < 0 || s.secondSegment < 0) return false;
      break;
    case ModelSubject::kJoint: {
      if (s.joint < 0) return false;
      ModelResult named;
      if (!Accept(ComputeJointResult(model, s.code, s.joint), s.component, named)) return false;
      NameJointResult(model, s.code, s.component, named.title, named.label);
      // The joint's name goes in front, since NameJointResult gives only the part that follows it.
      named.title.Prepend(model.GetJointName(s.joint) + " ");
      result = std::move(named);
      return true;
    }
  }

  // Orientation has its own path because its getter takes the trial and no text buffers; the
  // notation is named from the model's AngleType.
  if (s.code == kModelSegmentOrientation) {
    ModelResult named;
    if (!Accept(model.GetSegmentOrientation(trial, s.segment), s.component, named)) return false;
    wxString notation;
    NameOrientation(model.AngleType, s.component, notation, named.label);
    // A segment index past the model's count, or an empty slot, gives an empty name instead of
    // reading through it.
    const char* name = s.segment < model.SegmentCount && model.Bodies[s.segment]
                           ? model.Bodies[s.segment]->Name
                           : "";
    named.title = platform::ToWx(name) + " " + notation;
    result = std::move(named);
    return true;
  }

  // Zero-filled, so a getter that writes no text leaves an empty title and label.
  char title[kTextSize] = {}, label[kTextSize] = {};
  char* labels[4] = {};
  // For component 2 the array is null, null, label, null, which tells the model the one label to
  // print.
  labels[s.component] = label;
  Matrix2D* rows = ComputeTitledByModel(model, s, title, labels);
  // This only reports the failure, and only for linear kinematics; the null matrix still makes the
  // function return false below.
  if (!rows && IsLinearKinematics(s.code)) {
    const std::string text =
        platform::FromWx(_("Unable to calculate linear kinematics of segment #"));
    std::printf("%s%d\n", text.c_str(), s.segment);
    // Flushed so that the message shows at once even when the output is buffered.
    std::fflush(stdout);
  }
  ModelResult named;
  if (!Accept(rows, s.component, named)) return false;
  named.title = platform::ToWx(title);
  named.label = platform::ToWx(label);
  result = std::move(named);
  return true;
}
