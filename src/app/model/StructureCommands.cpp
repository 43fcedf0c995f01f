// Building the body model's structure from what the user selected: a segment on one to three
// markers, the first (contact) joint that opens the joint chain, joints between two segments,
// the last joint that closes it, and nodes joining joints to a segment. Each change is one undo
// entry of the canvas (the trial with its model), and the model is re-run at once with the
// auto-run setting. What each command needs selected is also what enables it.
#include <wx/dataview.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The selected segments and joints of the model, and the selected markers of the trial.
struct StructureSelection {
  wxArrayInt segments, segmentOrders, joints, jointOrders, markers, markerOrders;

  StructureSelection(shapeC3D* motion, C3DModel* model) {
    model->GetSelectedSegments(segments, segmentOrders);
    model->GetSelectedJoints(joints, jointOrders);
    motion->GetSelectedMarkers(markers, markerOrders, true, nullptr);
  }
  int SegmentCount() const { return static_cast<int>(segments.size()); }
  int MarkerCount() const { return static_cast<int>(markers.size()); }
};

}  // namespace

C3DModel* MyFrame::EditedModel() {
  shapeC3D* motion = GetCurrentMotion();
  return motion && GetCurrentCanvas() ? motion->GetModel() : nullptr;
}

bool MyFrame::CanAddSegment() {
  C3DModel* model = EditedModel();
  if (!model) return false;
  const int markers = GetCurrentMotion()->GetSelectionCount();
  return markers >= 1 && markers <= 3;
}

bool MyFrame::CanAddFirstJoint() {
  C3DModel* model = EditedModel();
  return model && GetCurrentMotion()->GetSelectionCount() == 1 &&
         model->CountSelectedSegments() == 1 && !model->ChainStarted;
}

bool MyFrame::CanAddJoint() {
  C3DModel* model = EditedModel();
  return model && GetCurrentMotion()->GetSelectionCount() == 1 &&
         model->CountSelectedSegments() == 2 && model->ChainStarted;
}

bool MyFrame::CanAddLastJoint() {
  C3DModel* model = EditedModel();
  return model && model->CountSelectedSegments() == 1 && model->ChainStarted;
}

bool MyFrame::CanAddNode() {
  C3DModel* model = EditedModel();
  return model && model->CountSelectedSegments() == 1 && model->CountSelectedJoints() >= 2;
}

void MyFrame::FinishStructureEdit(ModelPageStep pageStep) {
  shapeC3D* motion = GetCurrentMotion();
  C3DModel* model = motion ? motion->GetModel() : nullptr;
  if (!model) return;
  if (pageStep == ModelPageStep::BeforeTree) FillModelPage();
  motion->FillTree(m_modelTree);
  if (pageStep == ModelPageStep::AfterTree) FillModelPage();
  // A failed run says nothing here: the model stays marked out of date.
  if (m_auto_run_model && model->UpdateModel(motion->data, m_auto_link_model, true))
    motion->FillTree(m_modelTree);
  if (pageStep == ModelPageStep::AfterRun) FillModelPage();
  if (myGLCanvas* canvas = GetCurrentCanvas()) canvas->Refresh(false);
}

void MyFrame::OnMenuAddSegment(wxCommandEvent&) {
  C3DModel* model = EditedModel();
  if (!model) return;
  shapeC3D* motion = GetCurrentMotion();
  // The entry is pushed before the selection is read: it stays when nothing is added.
  GetCurrentCanvas()->PushUndo(_("Add Segment [model]"));
  wxArrayInt selection;
  motion->GetSelection(selection);
  const int n = static_cast<int>(selection.size());
  if (n == 0 || n > 3) return;
  const int p1 = selection[0], p2 = n > 1 ? selection[1] : p1, p3 = n > 2 ? selection[2] : p1;
  // A gap in the selection orders (-1) or a model part (100000 + part) is no marker.
  const bool markers = std::all_of(selection.begin(), selection.end(),
                                   [motion](int m) { return m >= 0 && m < motion->markerCount; });
  if (!markers ||
      !model->AddSegment(p1 + 1, p2 + 1, p3 + 1, motion->data, motion->GetCurrentFrame())) {
    wxLogWarning(_("Unable to create segment"));
    return;
  }
  FinishStructureEdit(ModelPageStep::AfterTree);
}

void MyFrame::OnMenuAddFirstJoint(wxCommandEvent&) {
  C3DModel* model = EditedModel();
  if (!model) return;
  shapeC3D* motion = GetCurrentMotion();
  const StructureSelection selected(motion, model);
  if (selected.SegmentCount() != 1 || selected.MarkerCount() != 1 || model->ChainStarted) {
    wxLogError(_("Invalid selection to create first joint : %d/%d"), selected.SegmentCount(),
               selected.MarkerCount());
    return;
  }
  GetCurrentCanvas()->PushUndo(_("Add First Joint [model]"));
  motion->SetModified(true);
  if (!model->AddFirstJoint(selected.segments[0], selected.markers[0], motion->data)) {
    wxLogError(_("Unable to create first joint"));
    return;
  }
  motion->SetModified(true);
  FinishStructureEdit(ModelPageStep::AfterTree);
}

void MyFrame::OnMenuAddJoint(wxCommandEvent&) {
  C3DModel* model = EditedModel();
  if (!model) return;
  shapeC3D* motion = GetCurrentMotion();
  const StructureSelection selected(motion, model);
  if (selected.SegmentCount() != 2 || !model->ChainStarted || selected.MarkerCount() != 1) {
    wxLogError(_("Invalid selection to create joint : %d"), selected.SegmentCount());
    return;
  }
  // The segment selected first is the distal one.
  const bool firstIsDistal = selected.segmentOrders[0] < selected.segmentOrders[1];
  const int distal = selected.segments[firstIsDistal ? 0 : 1];
  const int proximal = selected.segments[firstIsDistal ? 1 : 0];
  GetCurrentCanvas()->PushUndo(_("Add Joint [model]"));
  if (!model->AddJoint(distal, proximal, selected.markers[0], motion->data)) {
    wxLogError(_("Unable to create a joint"));
    return;
  }
  FinishStructureEdit(ModelPageStep::AfterRun);
}

void MyFrame::OnMenuAddLastJoint(wxCommandEvent&) {
  C3DModel* model = EditedModel();
  if (!model) return;
  shapeC3D* motion = GetCurrentMotion();
  const StructureSelection selected(motion, model);
  if (selected.SegmentCount() != 1 || selected.MarkerCount() != 1 || !model->ChainStarted) {
    wxLogError(_("Invalid selection to create last joint : %d/%d"), selected.SegmentCount(),
               selected.MarkerCount());
    return;
  }
  GetCurrentCanvas()->PushUndo(_("Add Last Joint [model]"));
  if (!model->AddLastJoint(selected.segments[0], selected.markers[0], motion->data)) {
    wxLogError(_("Unable to create last joint"));
    return;
  }
  FinishStructureEdit(ModelPageStep::AfterTree);
}

void MyFrame::OnMenuAddNode(wxCommandEvent&) {
  C3DModel* model = EditedModel();
  if (!model) return;
  const StructureSelection selected(GetCurrentMotion(), model);
  if (selected.SegmentCount() != 1 || selected.joints.size() < 2) {
    wxLogError(_("Invalid selection for node"));
    return;
  }
  GetCurrentCanvas()->PushUndo(_("Add Node [model]"));
  std::vector<int> joints(selected.joints.begin(), selected.joints.end());
  std::sort(joints.begin(), joints.end());
  // The model refuses a node of more than 32 joints whole, as it refuses one while the chain is
  // open.
  if (!model->AddNode(selected.segments[0], joints.data(), static_cast<int>(joints.size()))) {
    wxLogError(_("Error adding node"));
    return;
  }
  FinishStructureEdit(ModelPageStep::BeforeTree);
}
