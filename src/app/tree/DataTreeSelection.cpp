// The trees follow the canvas: the markers selected in the selected canvas are selected in the
// data tree, the selected body-model parts in the model tree. Items are found by what their
// item data stand for (type, index and trial file), never by their place, so an item of an added
// trial is told apart from the main trial's item of the same number.
#include <wx/dataview.h>
#include <wx/propgrid/propgrid.h>

#include "app/tree/DataTreeItems.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The trial objects of the canvas: the main one when it is a trial, then every added trial.
std::vector<shapeC3D*> TrialObjects(myGLCanvas* canvas) {
  std::vector<shapeC3D*> objects;
  if (shapeC3D* main = MyFrame::GetMotion(canvas)) objects.push_back(main);
  for (int i = 0; i < canvas->GetShapeCount(); ++i) {
    object3D* shape = canvas->GetShape(i);
    if (shape && shape->GetTypeName() == "c3d")
      if (auto* trial = dynamic_cast<shapeC3D*>(shape)) objects.push_back(trial);
  }
  return objects;
}

}  // namespace

bool SelectDataViewItemsUnder(wxDataViewTreeCtrl* tree, const wxDataViewItem& container, int type,
                              int index, const wxString& fileName, wxDataViewItemArray* selection) {
  // An item looked for may be in a group whose leaves were not made yet.
  FillDataTreeGroupHolding(tree, container, type, index, fileName);
  const int children = tree->GetChildCount(container);
  for (int i = 0; i < children; ++i) {
    const wxDataViewItem child = tree->GetNthChild(container, i);
    if (tree->IsContainer(child)) {
      if (SelectDataViewItemsUnder(tree, child, type, index, fileName, selection)) return true;
      continue;
    }
    const auto* data = dynamic_cast<My3DItemData*>(tree->GetItemData(child));
    if (!data || data->type != type || data->index != index || data->fileName != fileName) continue;
    if (selection) selection->push_back(child);
    tree->SetCurrentItem(child);
    return true;
  }
  return false;
}

bool SelectDataViewItems(wxDataViewTreeCtrl* tree, int type, int index, const wxString& fileName,
                         wxDataViewItemArray* selection) {
  if (!tree) return false;
  bool found = false;
  const wxDataViewItem root;
  const int top = tree->GetChildCount(root);
  for (int i = 0; i < top; ++i)
    found |= SelectDataViewItemsUnder(tree, tree->GetNthChild(root, i), type, index, fileName,
                                      selection);
  return found;
}

void MyFrame::UpdateTreeSelection(int marker) {
  myGLCanvas* canvas = GetSelectedCanvas();
  if (m_dataTree && canvas && canvas->GetMainShape()) {
    m_dataTree->Freeze();
    m_dataTree->UnselectAll();
    wxDataViewItemArray selection;
    for (shapeC3D* object : TrialObjects(canvas))
      SelectMarkersInTree(canvas, object, selection, marker);
    if (!selection.empty()) m_dataTree->SetSelections(selection);
    m_dataTree->Thaw();
  }
  if (!m_modelTree || !canvas) return;
  if (GetMotion(canvas)) {
    m_modelTree->Freeze();
    m_modelTree->UnselectAll();
    wxDataViewItemArray selection;
    for (shapeC3D* object : TrialObjects(canvas)) SelectModelPartsInTree(canvas, object, selection);
    if (!selection.empty()) m_modelTree->SetSelections(selection);
    m_modelTree->Thaw();
  }
  FillModelPage();
  canvas->Refresh(true);
}

void MyFrame::SelectMarkersInTree(myGLCanvas*, shapeC3D* object, wxDataViewItemArray& selection,
                                  int marker) {
  if (!object || !object->markers) return;
  const wxString file = object->GetFileName();
  // An update of the selection keeps an event page the user is on; a marker named gets its page.
  const bool keepPage = marker == -1 && m_dataGrid && m_dataGrid->GetPropertyByName("event_name");
  if (marker < 0 || marker >= object->markerCount) {
    wxArrayInt selected;
    object->GetSelection(selected);
    for (int m : selected) {
      if (m < 0 || m >= object->markerCount) continue;  // a gap in the orders, a model part
      SelectDataViewItems(m_dataTree, 0, m, file, &selection);
      if (marker == -1) marker = m;
    }
  } else {
    SelectDataViewItems(m_dataTree, 0, marker, file, &selection);
  }
  if (marker >= 0 && !keepPage) ShowDrawingProperties(marker, file);
}

void MyFrame::SelectModelPartsInTree(myGLCanvas*, shapeC3D* object,
                                     wxDataViewItemArray& selection) {
  C3DModel* model = object ? object->GetModel() : nullptr;
  if (!model) return;
  const int segments = model->SegmentCount;
  const int parts = model->ComApplied ? segments + 1 : segments;
  for (int i = 0; i < parts; ++i)
    if (model->IsSegmentSelected(i))
      SelectDataViewItems(m_modelTree, My3DItemData::kModelSegment, i, wxString(), &selection);
  for (int j = 0; j < model->JointCount; ++j)
    if (model->IsJointSelected(j))
      SelectDataViewItems(m_modelTree, My3DItemData::kModelJoint, j, wxString(), &selection);
}
