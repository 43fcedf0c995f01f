// The trial's body model in the workspace's model tree: built from a body-model file of three
// segments, the centre of mass and two joints, then shown with the icons of a model that is
// up to date and of one that needs a re-run, without a file name, and without a model.
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/imaglist.h>

#include <string>
#include <vector>

#include "ModelTrial.h"
#include "TrialFixture.h"
#include "model/gl/C3DModel.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

namespace {

constexpr int kIcons = 5;

// Icon k of the tree's image list is a solid square whose red component is 40 k.
wxImageList* NumberedIcons() {
  auto* icons = new wxImageList(16, 16, false, kIcons);
  for (int k = 0; k < kIcons; ++k) {
    wxImage square(16, 16);
    square.SetRGB(wxRect(0, 0, 16, 16), 40 * k, 200, 10);
    icons->Add(wxBitmap(square));
  }
  return icons;
}

// The icon number of an item, read back from its picture; -1 without one.
int IconOf(wxDataViewTreeCtrl* tree, const wxDataViewItem& item) {
  const wxIcon icon = tree->GetItemIcon(item);
  if (!icon.IsOk()) return -1;
  wxBitmap bitmap;
  bitmap.CopyFromIcon(icon);
  return (bitmap.ConvertToImage().GetRed(8, 8) + 20) / 40;
}

struct Row {
  std::string text;
  int icon;
  int type;   // payload type, -1: none
  int index;  // payload index
  std::string name;
};

std::vector<Row> Children(wxDataViewTreeCtrl* tree, const wxDataViewItem& parent) {
  std::vector<Row> rows;
  for (int i = 0; i < tree->GetChildCount(parent); ++i) {
    const wxDataViewItem item = tree->GetNthChild(parent, i);
    auto* payload = dynamic_cast<My3DItemData*>(tree->GetItemData(item));
    Row row{Str(tree->GetItemText(item)), IconOf(tree, item), -1, -1, ""};
    if (payload) {
      row.type = payload->type;
      row.index = payload->index;
      row.name = Str(payload->name);
      EXPECT_TRUE(payload->extra.empty() && payload->fileName.empty()) << row.text;
    }
    rows.push_back(row);
  }
  return rows;
}

void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].icon, want[i].icon);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].index, want[i].index);
    EXPECT_EQ(got[i].name, want[i].name);
  }
}

}  // namespace

TEST(TrialTree, ModelSegmentsCentreOfMassAndJoints) {
  TrialFolder dir;
  ASSERT_TRUE(WriteModelTrial(dir.File("gait.c3d")));
  WriteModelFile(dir.File("leg.kv4"));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("gait.c3d")));
  ASSERT_TRUE(trial.RunModelFile(dir.File("leg.kv4")));
  ASSERT_NE(trial.GetModel(), nullptr);

  auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(300, 400));
  auto* tree = new wxDataViewTreeCtrl(frame, wxID_ANY);
  tree->AssignImageList(NumberedIcons());
  frame->Show();
  EXPECT_FALSE(trial.FillTree(nullptr));

  // An up-to-date model (segment icon 1, joint icon 2), then one that needs a re-run (0, 3).
  for (bool rerun : {false, true}) {
    SCOPED_TRACE(rerun ? "needs a re-run" : "up to date");
    trial.GetModel()->NeedsRun = rerun;
    ASSERT_TRUE(trial.FillTree(tree));
    ExpectRows(Children(tree, wxDataViewItem()), {{"leg", -1, -1, -1, ""}});
    const wxDataViewItem root = tree->GetNthChild(wxDataViewItem(), 0);
    EXPECT_TRUE(tree->IsExpanded(root));
    ExpectRows(Children(tree, root),
               {{"Segments [3]", -1, -1, -1, ""}, {"Joints [2]", -1, -1, -1, ""}});
    const int segment = rerun ? 0 : 1, joint = rerun ? 3 : 2;
    const wxDataViewItem segments = tree->GetNthChild(root, 0);
    EXPECT_TRUE(tree->IsExpanded(segments));
    ExpectRows(Children(tree, segments), {{"Thigh [1]", segment, 100, 0, "Thigh"},
                                          {"Shank [2]", segment, 100, 1, "Shank"},
                                          {"Foot [3]", segment, 100, 2, "Foot"},
                                          {"CoM [4]", 4, 100, 3, "CoM"}});
    const wxDataViewItem joints = tree->GetNthChild(root, 1);
    EXPECT_TRUE(tree->IsExpanded(joints));
    ExpectRows(Children(tree, joints),
               {{"S1A [1]", joint, 101, 0, "S1A"}, {"S2A [2]", joint, 101, 1, "S2A"}});
  }

  // A model never read from or saved to a file.
  trial.GetModel()->FileName.clear();
  ASSERT_TRUE(trial.FillTree(tree));
  EXPECT_EQ(Str(tree->GetItemText(tree->GetNthChild(wxDataViewItem(), 0))), "NoName");

  // Without a model the tree is emptied.
  trial.DeleteModel();
  EXPECT_FALSE(trial.FillTree(tree));
  EXPECT_EQ(tree->GetChildCount(wxDataViewItem()), 0);
  frame->Destroy();
}
