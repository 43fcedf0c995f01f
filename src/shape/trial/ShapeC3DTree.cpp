// The body model of the trial in the workspace's model tree: the model file's name, its
// segments and centre of mass, and its joints, with icons telling whether the model needs a
// re-run.
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "model/gl/C3DModel.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Icons of the tree's image list.
constexpr int kIconSegmentToRerun = 0;
constexpr int kIconSegment = 1;
constexpr int kIconJoint = 2;
constexpr int kIconJointToRerun = 3;
constexpr int kIconCentreOfMass = 4;

// Callers pass the zero-based index plus one, so the first segment reads "name [1]" while its item
// data keeps index 0.
wxString Numbered(const wxString& name, int number) {
  return wxString::Format("%s [%d]", name, number);
}

}  // namespace

// Rebuilds the whole tree from the model. Returns false for a null tree, and also when there is no
// model or its segment count is negative; in that case the old items are already gone and the tree
// stays empty.
bool shapeC3D::FillTree(wxDataViewTreeCtrl* tree) {
  if (!tree) return false;
  // Freeze and Thaw calls must balance, so each return below this point thaws the tree first.
  tree->Freeze();
  tree->DeleteAllItems();
  if (!model || model->SegmentCount < 0) {
    tree->Thaw();
    return false;
  }
  const C3DModel& m = *model;
  const wxString file = m.GetFileName();
  // GetName drops folder and extension: "trials/body.kv4" shows as "body".
  const wxString title = file.empty() ? _("NoName") : wxFileName(file).GetName();
  const wxDataViewItem root = tree->AppendContainer(wxDataViewItem(), title);

  const int segments = m.SegmentCount;
  const wxDataViewItem segmentNode =
      tree->AppendContainer(root, wxString::Format(_("Segments [%d]"), segments));
  const int segmentIcon = m.NeedsRun ? kIconSegmentToRerun : kIconSegment;
  for (int i = 0; i < segments; ++i) {
    const wxString name = model->GetObjectName(i);
    tree->AppendItem(segmentNode, Numbered(name, i + 1), segmentIcon,
                     new My3DItemData(My3DItemData::kModelSegment, i, name));
  }
  // The centre of mass takes the index just past the last segment. With 15 segments the heading
  // reads [15], and this extra row has index 15 and reads [16].
  if (m.ComApplied) {
    const wxString name = model->GetObjectName(segments);
    tree->AppendItem(segmentNode, Numbered(name, segments + 1), kIconCentreOfMass,
                     new My3DItemData(My3DItemData::kModelSegment, segments, name));
  }

  // A model without joints gets no joint heading at all, whereas the segment heading appears even
  // with a count of 0.
  if (m.JointCount > 0) {
    const wxDataViewItem jointNode =
        tree->AppendContainer(root, wxString::Format(_("Joints [%d]"), m.JointCount));
    const int jointIcon = m.NeedsRun ? kIconJointToRerun : kIconJoint;
    for (int j = 0; j < m.JointCount; ++j) {
      const wxString name = model->GetJointName(j);
      tree->AppendItem(jointNode, Numbered(name, j + 1), jointIcon,
                       new My3DItemData(My3DItemData::kModelJoint, j, name));
    }
    tree->Expand(jointNode);
  }
  tree->Expand(root);
  tree->Expand(segmentNode);
  tree->Thaw();
  return true;
}
