// The drop-down arrows of the Plot toolbar: each press gathers the selection of that moment,
// builds its menu (PlotMenus.h) and pops it up under the tool, which stays drawn pressed while
// the menu is up. Nothing is kept between two presses.
#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <memory>

#include "app/frame/MyFrame.h"
#include "app/frame/PlotMenus.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "shape/trial/ShapeC3D.h"

namespace {

wxString ObjectName(const TModelObject* object) {
  return object ? object->ObjectName : wxString();
}

// The selected markers of every trial of the canvas and the model parts of its main trial.
void AddViewSelection(myGLCanvas* canvas, shapeC3D* trial, PlotSelectionFacts& facts) {
  facts.markers = trial->GetSelectionCount();
  for (int i = 0; i < canvas->GetShapeCount(); ++i) {
    object3D* shape = canvas->GetShape(i);
    if (shape && shape->GetTypeName() == "c3d")
      facts.markers += static_cast<shapeC3D*>(shape)->GetSelectionCount();
  }
  C3DModel* model = trial->GetModel();
  if (!model) return;
  facts.joints = model->CountSelectedJoints();
  const int segments = model->CountSelectedSegments();
  facts.segments = segments > 2 ? 0 : segments;
  facts.segmentKinematics = model->ComApplied;
  facts.jointResults = model->JointsComputed;
  wxArrayInt indices, numbers;
  model->GetSelectedJoints(indices, numbers);
  if (!indices.empty()) facts.jointName = ObjectName(model->GetJointObject(indices[0]));
  model->GetSelectedSegments(indices, numbers);
  if (indices.size() == 1) {
    facts.comAlone = indices[0] == model->SegmentCount;
    facts.segmentName = ObjectName(model->GetSegmentObject(indices[0]));
  } else if (indices.size() == 2) {
    const bool swap = numbers[1] < numbers[0];
    facts.segmentName = ObjectName(model->GetSegmentObject(indices[swap ? 1 : 0])) + " - " +
                        ObjectName(model->GetSegmentObject(indices[swap ? 0 : 1]));
  }
}

// The counts of the points and channels selected in the data tree.
PlotSelectionFacts TreeFacts(MyFrame& frame) {
  wxArrayInt points, channels;
  wxArrayString pointFiles, channelFiles;
  frame.GetTreeSelection(points, channels, pointFiles, channelFiles, 0, 1);
  PlotSelectionFacts facts;
  facts.points = static_cast<int>(points.size());
  facts.channels = static_cast<int>(channels.size());
  return facts;
}

}  // namespace

void MyFrame::ShowPlotDropDown(wxAuiToolBarEvent& event, wxMenu* menu) {
  std::unique_ptr<wxMenu> owned(menu);
  auto* bar = dynamic_cast<wxAuiToolBar*>(event.GetEventObject());
  const int tool = event.GetId();
  wxPoint at;
  if (bar) {
    bar->SetToolSticky(tool, true);
    const wxRect rect = bar->GetToolRect(tool);
    at = ScreenToClient(bar->ClientToScreen(wxPoint(rect.x, rect.y + rect.height - 1)));
  }
  PlotMenuPopupPrompt()(this, menu, at);
  if (bar) bar->SetToolSticky(tool, false);
}

void MyFrame::OnNewPlotDropDown(wxAuiToolBarEvent& event) {
  if (!event.IsDropDownClicked()) return;
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* trial = GetMotion(canvas);
  if (!trial) return;
  PlotSelectionFacts facts;
  AddViewSelection(canvas, trial, facts);
  const PlotMenuItems items = NewPlotMenuItems(facts);
  if (!items.empty()) ShowPlotDropDown(event, MakePlotMenu(items));
}

void MyFrame::OnMultiPlotDropDown(wxAuiToolBarEvent& event) {
  if (!event.IsDropDownClicked() || !GetCurrentMotion()) return;
  ShowPlotDropDown(event, MakePlotMenu(MultiPlotMenuItems(TreeFacts(*this))));
}

void MyFrame::OnAddCurveDropDown(wxAuiToolBarEvent& event) {
  if (!event.IsDropDownClicked() || !m_dataTree) return;
  ShowPlotDropDown(event, MakePlotMenu(AddCurveMenuItems(TreeFacts(*this))));
}
