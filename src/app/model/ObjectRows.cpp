// The rows of a body-model part's 3D object (segment, centre of mass or joint), appended after
// the caller's "3D properties" category: display switches there, then the "Size" and
// "Offsets" categories beside it at the top level.
#include <wx/propgrid/propgrid.h>

#include "app/frame/MyFrame.h"
#include "app/model/PropertyRows.h"
#include "app/settings/PropertyValues.h"
#include "model/gl/ModelObject.h"

// Appends to a page that the caller has already begun, as FillJointPage does, and therefore calls
// neither BeginPage nor EndPage. A null object adds nothing.
void MyFrame::FillSegmentBodyPage(TModelObject* object) {
  if (!object || !m_modelGrid) return;
  using Row = PropertyRow;
  // The values are the shape codes held in object->Type, so they must keep their numbers whatever
  // the order of the entries.
  const wxPGChoices shapes = ValuedChoices(
      {{"Sphere", 0}, {"Cylinder", 1}, {"Box", 2}, {"Bone", 3}, {"User shape", 4}}, true);
  // Order matters here: the rows without In, such as the colour, the transparency and the shape
  // type, follow whichever category is current when they are appended. Transparency has no field
  // of its own but is read from the fourth colour channel: 0.5 shows it on, 1.0 shows it off.
  AppendRows(m_modelGrid,
             {
                 Row::Text("Name_seg", "Name", object->ObjectName),
                 Row::Switch("Show_body", "Show", object->Show),
                 Row::Switch("body_force", "Show Force", object->ResultantForce),
                 Row::Switch("body_torque", "Show Torque", object->TorqueArrow),
                 Row::Category("Seg_Size", "Size"),
                 Row::Real("body_Sx", "Size X", object->Size[0]).In("Seg_Size"),
                 Row::Real("body_Sy", "Size Y", object->Size[1]).In("Seg_Size"),
                 Row::Real("body_Sz", "Size Z", object->Size[2]).In("Seg_Size"),
                 Row::Colour("body_color", "Colour", ColourOfChannels(object->Colour)),
                 Row::Switch("body_transparency", "Transparency", object->Colour[3] < 1.0f),
                 Row::Category("Seg_offset", "Offsets"),
                 Row::Real("body_Dx", "Pos X", object->Dep[0]).In("Seg_offset"),
                 Row::Real("body_Dy", "Pos Y", object->Dep[1]).In("Seg_offset"),
                 Row::Real("body_Dz", "Pos Z", object->Dep[2]).In("Seg_offset"),
                 Row::Real("body_Ux", "Rx", object->Rot[0]).In("Seg_offset").Spin(),
                 Row::Real("body_Uy", "Ry", object->Rot[1]).In("Seg_offset").Spin(),
                 Row::Real("body_Uz", "Rz", object->Rot[2]).In("Seg_offset").Spin(),
                 Row::Choice("Shape_type", "Shape type", shapes, object->Type),
             });
}
