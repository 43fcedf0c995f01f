/*
 * Applies one edited grid row to the body model. Each Apply function compares the row's name with
 * the names it handles, reads the variant as the type that name calls for, writes the value and
 * returns; a name that matches nothing falls through to kUnknown, which keeps a foreign row apart
 * from a refused one. Similar rows share a pair of parallel arrays, targets and names, joined by
 * IndexOf. Some names, such as "Fx", belong to both segments and joints, so the caller must pick
 * the function by what is being edited, then act on the outcome.
 */
#include "app/model/PropertyEdits.h"

#include <array>
#include <cstring>

#include "C3DFile/DataFile.h"
#include "app/settings/PropertyValues.h"
#include "model/gl/C3DModel.h"
#include "platform/Text8.h"
#include "shape/MarkerDisplay.h"
#include "shape/ShapeVP.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr EditOutcome kUnknown = EditOutcome::kUnknown;
constexpr EditOutcome kNone = EditOutcome::kNone;
constexpr EditOutcome kMark = EditOutcome::kMark;
constexpr EditOutcome kJoint = EditOutcome::kJoint;

// The stored value is replaced only by a different one; a NaN on either side differs.
template <class T>
EditOutcome WhenDifferent(T& field, T value) {
  // Entering the stored value again leaves the model up to date: with 10 stored, 10 gives kNone,
  // while 12 is stored and gives kMark.
  if (field == value) return kNone;
  field = value;
  return kMark;
}

// Physical sizes and masses: a value that is not above zero is refused.
EditOutcome WhenPositive(double& field, double value) {
  // The negated comparison also refuses NaN, for which value > 0 is false. Unlike WhenDifferent,
  // an accepted value marks the model even when it equals the stored one.
  if (!(value > 0)) return kNone;
  field = value;
  return kMark;
}

// The position of key in names, -1 when it is not there.
template <size_t N>
int IndexOf(const wxString& key, const std::array<const char*, N>& names) {
  // The position found subscripts the caller's array of targets, so both arrays must list their
  // entries in the same order.
  for (size_t i = 0; i < N; ++i)
    if (key == names[i]) return static_cast<int>(i);
  return -1;
}

// The marker's name in the UTF-8 bytes of a record's text field of size bytes, cut at a
// character boundary; empty for an index outside the marker list.
std::string MarkerName(shapeC3D& motion, long index, size_t size) {
  if (index < 0 || index >= motion.markerCount || !motion.markers) return std::string();
  // One byte is left for the terminating zero, so size must be at least 1: a size of 32 yields at
  // most 31 bytes.
  return platform::CutUtf8(platform::FromWx(motion.markers[index].name), size - 1);
}

}  // namespace

EditOutcome ApplyModelEdit(const wxString& key, const wxVariant& value, C3DModel& model,
                           TDataFile* trial) {
  if (key == "Invalid") return WhenDifferent(model.Invalid, value.GetDouble());
  if (key == "Divide") {
    // Positions are divided by it: zero or NaN would wipe out every result.
    const double divide = value.GetDouble();
    // divide != divide is true only for NaN. Both refusals come before WhenDifferent, which would
    // store either value.
    if (divide == 0 || divide != divide) return kNone;
    return WhenDifferent(model.Divide, divide);
  }
  if (key == "FZseuil") return WhenDifferent(model.FZseuil, value.GetDouble());
  // Writes the same field as "FZseuil" under a stricter check: 0 is accepted under that name and
  // refused under this one.
  if (key == "FzThreshold") return WhenPositive(model.FZseuil, value.GetDouble());
  if (key == "CutOff") return WhenDifferent(model.Coupure, value.GetDouble());
  if (key == "Total_mass") {
    // Masses are fractions of it: zero or NaN would leave every segment without mass.
    const double mass = value.GetDouble();
    if (mass == 0 || mass != mass || mass == model.TotalMass) return kNone;
    // The sign is dropped, so -75 is stored as 75. The equality test above sees the value as
    // typed, so -75 entered over 75 still marks the model.
    model.TotalMass = mass < 0 ? -mass : mass;
    return kMark;
  }
  // Entry i here belongs to name i below: "Deg" is at position 5 and so reaches Degre. A new
  // switch needs its entry at the same place in both arrays.
  const std::array<bool*, 9> switches = {&model.IsLabel,     &model.SplineOn, &model.Diff2,
                                         &model.AvgOn,       &model.InverseReaction,
                                         &model.Degre,       &model.checkmarker,
                                         &model.checkcom,    &model.checkcontact};
  const int switchIndex =
      IndexOf(key, std::array<const char*, 9>{"IsLabel", "SplineOn", "Diff2", "AvgOn",
                                              "InverseReaction", "Deg", "CheckMarker", "CheckCoM",
                                              "CheckContact"});
  if (switchIndex >= 0) return WhenDifferent(*switches[switchIndex], value.GetBool());
  if (key == "ContactDistance") return WhenDifferent(model.contactdistance, value.GetDouble());
  // From here down the rows are taken without a check and ask for no run.
  if (key == "angle_type") {
    model.AngleType = static_cast<int>(value.GetLong());
    return kNone;
  }
  if (key == "AutoScale") {
    // Goes through the model's setter instead of a field because the trial is needed too; the
    // pointer is passed on untested.
    model.SetAutoScale(value.GetBool(), trial);
    return kNone;
  }
  if (key == "ShowSeg" || key == "ShowJoint") {
    (key == "ShowSeg" ? model.ShowSeg : model.ShowJoint) = value.GetBool();
    return kNone;
  }
  // These variables are not members of the model passed in, so an edit is seen by whatever else
  // reads them, not by this model alone.
  const std::array<double*, 4> dividers = {&Force_div, &Torque_div, &Velocity_div,
                                           &Acceleration_div};
  const int dividerIndex = IndexOf(
      key, std::array<const char*, 4>{"Force_div", "Torque_div", "Velocity_div", "Acceleration_div"});
  if (dividerIndex >= 0) {
    *dividers[dividerIndex] = value.GetDouble();
    return kNone;
  }
  const std::array<float*, 4> colours = {force_color, torque_color, velocity_color,
                                         acceleration_color};
  const int colourIndex =
      IndexOf(key, std::array<const char*, 4>{"force_color", "torque_color", "velocity_color",
                                              "acceleration_color"});
  if (colourIndex >= 0) {
    SetChannels(colours[colourIndex], ColourOf(value));
    return kNone;
  }
  return kUnknown;
}

EditOutcome ApplySegmentEdit(const wxString& key, const wxVariant& value, C3DModel& model,
                             TModelBody& body, shapeC3D& motion) {
  if (key == "Seg_Name") {
    // Cut to kNameSize - 1 bytes so that the text and its terminator fit in kNameSize.
    body.SetName(
        platform::CutUtf8(platform::FromWx(value.GetString()), TModelBody::kNameSize - 1).c_str());
    return kNone;
  }
  const int marker = IndexOf(key, std::array<const char*, 3>{"P1", "P2", "P3"});
  if (marker >= 0) {
    // The row counts markers from 0 and the record from 1: choosing entry 4 stores 5, and
    // SegmentRows subtracts the 1 again for display.
    const long index = value.GetLong();
    // Tested before anything is written, so a refused choice keeps both the old number and the old
    // name.
    if (index < 0) return kNone;
    (marker == 0 ? body.P1 : marker == 1 ? body.P2 : body.P3) = static_cast<int>(index) + 1;
    // With labels in use the name is stored beside the number and must change with it. The lookup
    // takes the 0-based index, not the number just stored.
    if (model.IsLabel) {
      char* name = marker == 0 ? body.Name1 : marker == 1 ? body.Name2 : body.Name3;
      const std::string text = MarkerName(motion, index, TModelBody::kNameSize);
      // The unbounded copy relies on MarkerName having cut the text to kNameSize - 1 bytes.
      std::strcpy(name, text.c_str());
    }
    return kMark;
  }
  const std::array<double*, 12> positives = {
      &body.Mass, &body.CG, &body.Ixx,     &body.Iyy,    &body.Izz,    &body.Long,
      &body.R1,   &body.R2, &body.AddMass, &body.AddIxx, &body.AddIyy, &body.AddIzz};
  const int positive =
      IndexOf(key, std::array<const char*, 12>{"Mass", "CG", "Ixx", "Iyy", "Izz", "Length", "R1",
                                               "R2", "addMass", "addIxx", "addIyy", "addIzz"});
  if (positive >= 0)
    return WhenPositive(*positives[positive], value.GetDouble());
  // Offsets may be zero or negative, so they skip the positive check; they mark the model even
  // when unchanged.
  const int offset = IndexOf(key, std::array<const char*, 3>{"addX", "addY", "addZ"});
  if (offset >= 0) {
    (offset == 0 ? body.AddOffsetX : offset == 1 ? body.AddOffsetY : body.AddOffsetZ) =
        value.GetDouble();
    return kMark;
  }
  if (key == "MainAxis" || key == "LatAxis") {
    (key == "MainAxis" ? body.P1P2Axis : body.P3Axis) = static_cast<int>(value.GetLong());
    return kMark;
  }
  if (key == "Left") {
    body.Left = value.GetBool();
    return kMark;
  }
  if (key == "Seg_winter" || key == "Seg_hanavan") {
    // Both names end in the same call, since SegmentTypeRow offers at most one of them for a given
    // model type; the number is an index into that type's list.
    model.SetSegmentParameters(&body, static_cast<int>(value.GetLong()));
    return kMark;
  }
  // The page offers 0 for none and channel k as k; the record holds 0-based channels.
  const int force = IndexOf(key, std::array<const char*, 6>{"Fx", "Fy", "Fz", "Mx", "My", "Mz"});
  if (force >= 0) {
    // 0 (none) becomes -1 and channel 3 becomes 2; SegmentRows adds the 1 back when it shows the
    // row.
    body.CF[force] = static_cast<int>(value.GetLong()) - 1;
    return kMark;
  }
  return kUnknown;
}

// Every name recognised here returns kJoint, whether or not the value changed, and no value is
// refused.
EditOutcome ApplyJointEdit(const wxString& key, const wxVariant& value, TModelJoint& joint,
                           shapeC3D& motion) {
  if (key == "distal" || key == "proximal") {
    (key == "distal" ? joint.Distal : joint.Proximal) = static_cast<int>(value.GetLong());
    return kJoint;
  }
  if (key == "joint_position") {
    const long index = value.GetLong();
    // Kept 0-based as the row gives it, unlike P1 to P3 of a segment. For -1 MarkerName returns an
    // empty string, which is what clears the base name.
    joint.Position = static_cast<int>(index);
    // "Main" (-1) places the joint without a marker: no marker name is left behind.
    joint.SetBaseName(MarkerName(motion, index, TModelJoint::kNameSize).c_str());
    return kJoint;
  }
  if (key == "force_plate") {
    joint.PF = static_cast<int>(value.GetLong());
    return kJoint;
  }
  const int delta =
      IndexOf(key, std::array<const char*, 4>{"delta_x", "delta_y", "delta_z", "delta_h"});
  if (delta >= 0) {
    joint.Delta[delta] = value.GetDouble();
    return kJoint;
  }
  if (key == "local_position") {
    // The record is one above the row's value: 0 is stored as 1, and -1 as 0.
    joint.Local = static_cast<int>(value.GetLong()) + 1;
    return kJoint;
  }
  if (key == "normal_axis") {
    joint.Normal = static_cast<int>(value.GetLong());
    return kJoint;
  }
  if (key == "joint_axis") {
    joint.Type = static_cast<int>(value.GetLong());
    return kJoint;
  }
  const int channel = IndexOf(
      key, std::array<const char*, 8>{"Fx", "Fy", "Fz", "Mx", "My", "Mz", "Xp", "Yp"});
  if (channel >= 0) {
    // Stored as the row gives it, without the shift by one that a segment's CF needs, although six
    // of the names are the same.
    joint.Channels[channel] = static_cast<int>(value.GetLong());
    return kJoint;
  }
  return kUnknown;
}

// No object row asks for a run: each recognised name returns kNone, also when its value is
// refused.
EditOutcome ApplyObjectEdit(const wxString& key, const wxVariant& value, TModelObject& object) {
  if (key == "Name_seg") {
    object.ObjectName = value.GetString();
    return kNone;
  }
  const std::array<bool*, 3> switches = {&object.Show, &object.ResultantForce,
                                         &object.TorqueArrow};
  const int switchIndex =
      IndexOf(key, std::array<const char*, 3>{"Show_body", "body_force", "body_torque"});
  if (switchIndex >= 0) {
    *switches[switchIndex] = value.GetBool();
    return kNone;
  }
  if (key == "body_color") {
    SetChannels(object.Colour, ColourOf(value));
    return kNone;
  }
  if (key == "body_transparency") {
    // Only the fourth channel is written: 0.85 when the switch is on, fully opaque 1.0 when it is
    // off.
    object.Colour[3] = value.GetBool() ? 0.85f : 1.0f;
    return kNone;
  }
  const int size = IndexOf(key, std::array<const char*, 3>{"body_Sx", "body_Sy", "body_Sz"});
  if (size >= 0) {
    const double v = value.GetDouble();
    // Zero is a valid size here; negative values and NaN are refused, and the shape is then left
    // as it was.
    if (!(v >= 0)) return kNone;
    object.Size[size] = static_cast<float>(v);
    // A user shape is fitted to its length again.
    if (size == 2 && object.Shape) {
      // Only "body_Sz" (position 2) refits the shape. The target is set before Normalize so that
      // the fit uses the new length.
      object.Shape->SetTargetSize(object.Size[2]);
      object.Shape->Normalize();
    }
    return kNone;
  }
  const int offset = IndexOf(key, std::array<const char*, 3>{"body_Dx", "body_Dy", "body_Dz"});
  if (offset >= 0) {
    object.Dep[offset] = static_cast<float>(value.GetDouble());
    return kNone;
  }
  const int turn = IndexOf(key, std::array<const char*, 3>{"body_Ux", "body_Uy", "body_Uz"});
  if (turn >= 0) {
    object.Rot[turn] = static_cast<float>(value.GetDouble());
    return kNone;
  }
  if (key == "Shape_type") {
    object.Type = static_cast<int>(value.GetLong());
    return kNone;
  }
  return kUnknown;
}
