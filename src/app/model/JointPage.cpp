// The page of one joint of the body model: the segments it links, the marker that places it,
// for a contact joint (no distal segment) the force plate, analog channels and offsets that give
// its external force, its axis type, then its 3D object.
#include <wx/intl.h>
#include <wx/propgrid/propgrid.h>

#include "C3DFile/DataFile.h"
#include "app/frame/MyFrame.h"
#include "app/model/ModelChoices.h"
#include "app/model/PropertyRows.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "shape/trial/ShapeC3D.h"

namespace {

const wxColour kJointBackground(255, 255, 200);
const wxColour kContactBackground(255, 255, 170);

// The rows of a joint without distal segment: "Delta" stays the current category, so the rows
// after it land in it.
void AppendContactRows(PropertyRows& rows, const TModelJoint& joint, TDataFile* trial,
                       const wxPGChoices& markers) {
  using Row = PropertyRow;
  // Without a trial the count is 0, so the force plate row is left out, just as for a trial that
  // has no plates.
  const int plates = trial ? trial->GetPlateCount() : 0;
  if (plates > 0) {
    wxPGChoices choices;
    // Plates are valued from 1 because 0 means none, so joint.PF goes into the row unshifted: with
    // two plates the values are 0, 1 and 2.
    choices.Add(_("None"), 0);
    for (int p = 1; p <= plates; ++p) choices.Add(wxString::Format(_("Force plate %d"), p), p);
    rows.push_back(Row::Choice("force_plate", "Force plate", choices, joint.PF));
  }
  if (trial && trial->analog) {
    // Both arguments are -1: "none" is -1 and channel 1 becomes 0, so joint.Channels holds 0-based
    // channel indexes.
    const wxPGChoices channels = ChannelChoices(trial, -1, -1);
    rows.push_back(Row::Category("contact", "Contact"));
    const char* names[8] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz", "Xp", "Yp"};
    for (int k = 0; k < 8; ++k)
      rows.push_back(Row::Choice(names[k], names[k], channels, joint.Channels[k]).In("contact"));
  }
  rows.push_back(Row::Category("delta", "Delta"));
  const char* names[4] = {"delta_x", "delta_y", "delta_z", "delta_h"};
  const char* labels[4] = {"delta X", "delta Y", "delta Z", "delta H"};
  for (int k = 0; k < 4; ++k) rows.push_back(Row::Real(names[k], labels[k], joint.Delta[k]).In("delta"));
  // joint.Local counts markers from 1 and keeps 0 for none, while the list is 0-based with its
  // head at -1. Local 0 therefore selects "Main" and Local 3 selects the marker valued 2.
  rows.push_back(Row::Choice("local_position", "Reference frame origin", markers, joint.Local - 1));
  if (joint.Local != 0)
    rows.push_back(Row::Choice("normal_axis", "Normal axis", AxisChoices(), joint.Normal));
}

PropertyRows JointRows(const TModelJoint& joint, C3DModel* model, shapeC3D* object) {
  using Row = PropertyRow;
  const wxPGChoices segments = SegmentChoices(model);
  const wxPGChoices markers = MarkerChoices(object, _("Main"));
  PropertyRows rows = {Row::Category("model", "Joint Properties")};
  // A negative index gets no row, so a missing segment is not shown as a choice that could be
  // edited.
  if (joint.Distal >= 0) rows.push_back(Row::Choice("distal", "Distal segment", segments, joint.Distal));
  if (joint.Proximal >= 0)
    rows.push_back(Row::Choice("proximal", "Proximal segment", segments, joint.Proximal));
  // Unlike joint.Local, joint.Position is already 0-based with -1 for "Main", so it is passed
  // without a shift.
  rows.push_back(Row::Choice("joint_position", "Joint position", markers, joint.Position));
  if (joint.Distal == -1) AppendContactRows(rows, joint, object->data, markers);
  const wxPGChoices axes = ValuedChoices(
      {{"Main axis", 0}, {"Joint axis", 1}, {"Distal axis", 2}, {"Proximal axis", 3}}, true);
  rows.push_back(Row::Choice("joint_axis", "Joint axis type", axes, joint.Type));
  return rows;
}

}  // namespace

// The segment index is reset first because ShownModelObject looks at it before the joint index;
// left set, it would send edits of this page to a segment.
void MyFrame::FillJointPage(int index) {
  CurrentSegmentIndex = -1;
  CurrentJointIndex = index;
  shapeC3D* object = GetMotion(GetCurrentCanvas());
  C3DModel* model = object ? object->GetModel() : nullptr;
  if (!model || !m_modelGrid || index < 0 || index >= model->JointCount ||
      index >= TKelvraModel::kMaxJoints || !model->Joints[index])
    return;
  BeginPage(m_modelGrid);
  AppendRows(m_modelGrid, JointRows(*model->Joints[index], model, object));
  if (TModelObject* shown = model->GetJointObject(index)) {
    // This category has to come before the call below, whose first rows name no category and so
    // land in the current one.
    AppendRows(m_modelGrid, {PropertyRow::Category("3D_seg_properties", "3D properties")});
    FillSegmentBodyPage(shown);
  }
  // The looks go by category name, so they are applied once the rows are in the grid.
  ApplyLooks(m_modelGrid, {{"contact", kContactBackground},
                           {"3D_seg_properties", kContactBackground},
                           {"model", kJointBackground}});
  EndPage(m_modelGrid);
}
