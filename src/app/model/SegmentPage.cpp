// The page of one body segment (its markers, body-segment parameters, additional mass, contact
// channels and Hanavan dimensions, then its 3D object), or of the whole-body centre of mass.
#include <wx/propgrid/propgrid.h>

#include "C3DFile/DataFile.h"
#include "app/frame/MyFrame.h"
#include "app/model/ModelChoices.h"
#include "app/model/PropertyRows.h"
#include "canvas/MotionView.h"
#include "model/SegmentParameters.h"
#include "model/gl/C3DModel.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Three yellows that differ only in blue (200, 180, 170), so that neighbouring categories can be
// told apart.
const wxColour kSegmentBackground(255, 255, 200);
const wxColour kAddedMassBackground(255, 255, 180);
const wxColour kObjectBackground(255, 255, 170);

// The segment types of the model's parameter tables; none for a free model.
void SegmentTypeRow(int modelType, PropertyRows& rows, int value) {
  wxPGChoices types;
  // Stays null for a model type without a list, and then no row is added at all. The name also
  // tells ApplySegmentEdit that the row is a segment type.
  const char* name = nullptr;
  // These two model types share one list of types and one row name. Each entry's value is its
  // position, the number later passed to SetSegmentParameters.
  if (modelType == kWinterModel || modelType == kChandlerModel) {
    for (int t = 0; t < kTableSegmentTypes; ++t) types.Add(GetSegmentTypeName(t), t);
    name = "Seg_winter";
  } else if (modelType == kHanavanModel) {
    for (int t = 0; t < kHanavanSegmentTypes; ++t) types.Add(GetHanavanSegmentName(t), t);
    name = "Seg_hanavan";
  }
  if (name) rows.push_back(PropertyRow::Choice(name, "Segment type", types, value));
}

// The object must not be null: its data is read for the channel list. The row names have to match
// those ApplySegmentEdit compares with, or an edit comes back as kUnknown.
PropertyRows SegmentRows(const TModelBody& body, int modelType, shapeC3D* object) {
  using Row = PropertyRow;
  PropertyRows rows = {Row::Category("model", "Segment Properties")};
  // Added before the fixed rows so that the type, when there is one, heads the first category;
  // this is why the rest is built as a separate table.
  SegmentTypeRow(modelType, rows, body.ModelSegment);
  const wxPGChoices markers = MarkerChoices(object);
  const wxPGChoices axes = AxisChoices();
  const wxPGChoices channels = ChannelChoices(object->data, 0, 0);
  // Marker numbers are stored from 1 and the entries count from 0, so a stored 5 selects entry 4
  // and a stored 0 gives -1. ApplySegmentEdit adds the 1 back.
  PropertyRows rest = {
      Row::Choice("P1", "Start marker", markers, body.P1 - 1),
      Row::Choice("P2", "End marker", markers, body.P2 - 1),
      Row::Choice("P3", "Axis marker", markers, body.P3 - 1),
      Row::Real("Mass", "Relative Mass", body.Mass),
      Row::Real("CG", "CG", body.CG),
      Row::Real("Ixx", "Ixx", body.Ixx),
      Row::Real("Iyy", "Iyy", body.Iyy),
      Row::Real("Izz", "Izz", body.Izz),
      Row::Choice("MainAxis", "Main Axis", axes, body.P1P2Axis),
      Row::Choice("LatAxis", "Lat Axis", axes, body.P3Axis),
      Row::Category("Additional_mass", "Additional mass"),
      Row::Real("addMass", "Mass (kg)", body.AddMass),
      // The labels of the offsets are the ones users know, parentheses and all.
      Row::Real("addX", "CGx offset)", body.AddOffsetX),
      Row::Real("addY", "CGy offset)", body.AddOffsetY),
      Row::Real("addZ", "CGz offset", body.AddOffsetZ),
      Row::Real("addIxx", "Ixx", body.AddIxx),
      Row::Real("addIyy", "Iyy", body.AddIyy),
      Row::Real("addIzz", "Izz", body.AddIzz),
      Row::Category("contact", "Add force and torque"),
  };
  const char* forces[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
  // These rows follow the "contact" category, which is then the current one. A stored -1 shows as
  // 0, none, and a stored 2 as channel 3.
  for (int k = 0; k < 6; ++k)
    rest.push_back(Row::Choice(forces[k], forces[k], channels, body.CF[k] + 1));
  // The category comes first so that the four rows after it land inside it; other model types get
  // neither.
  if (modelType == kHanavanModel) {
    rest.push_back(Row::Category("hanavan", "Hanavan"));
    rest.push_back(Row::Switch("Left", "Left side", body.Left));
    rest.push_back(Row::Real("Length", "Length", body.Long));
    rest.push_back(Row::Real("R1", "R1", body.R1));
    rest.push_back(Row::Real("R2", "R2", body.R2));
  }
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

}  // namespace

void MyFrame::FillSegmentPage(int index) {
  // Set before the checks below, so the current segment follows the selection and the joint is
  // deselected even when no page can be built.
  CurrentSegmentIndex = index;
  CurrentJointIndex = -1;
  shapeC3D* object = GetMotion(GetCurrentCanvas());
  C3DModel* model = object ? object->GetModel() : nullptr;
  // Leaves before BeginPage, so an early return cannot leave the grid frozen.
  if (!model || !m_modelGrid) return;
  TModelBody* body = object->GetModelItem(index);
  BeginPage(m_modelGrid);
  // The index one past the last segment stands for the centre of mass: with 14 segments, 0 to 13
  // are segments and 14 is this page. Any other index without a record leaves the page empty, but
  // it still reaches EndPage.
  if (index == model->SegmentCount) {
    // Always the model's own object, computed or not.
    AppendRows(m_modelGrid, {PropertyRow::Category("model", "CoM Properties"),
                             PropertyRow::Category("3D_seg_properties", "3D properties")});
    // The "3D properties" category was appended last, so it is the current one that further rows
    // go into.
    FillSegmentBodyPage(&model->ComObject);
    ApplyLooks(m_modelGrid, {{"3D_seg_properties", kObjectBackground}});
  } else if (body) {
    AppendRows(m_modelGrid, SegmentRows(*body, model->Type, object));
    // A segment may have no 3D object; the category is then left out with its rows.
    if (TModelObject* shown = model->GetSegmentObject(CurrentSegmentIndex)) {
      AppendRows(m_modelGrid, {PropertyRow::Category("3D_seg_properties", "3D properties")});
      FillSegmentBodyPage(shown);
    }
    // The list covers every category the page can have; those missing for this model or segment
    // are passed over. It comes after all rows because a background is applied to what a category
    // already holds.
    ApplyLooks(m_modelGrid, {{"model", kSegmentBackground},
                             {"Additional_mass", kAddedMassBackground, true},
                             {"contact", kObjectBackground, true},
                             {"hanavan", kSegmentBackground, true},
                             {"3D_seg_properties", kObjectBackground}});
  }
  EndPage(m_modelGrid);
}
