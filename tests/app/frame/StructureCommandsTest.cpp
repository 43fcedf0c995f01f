// Building the model's structure from the selection: what enables each command, what each adds,
// what it refuses, the undo entry of each change and the auto-run after it.
#include <wx/menu.h>

#include <cmath>
#include <vector>

#include "ModelCommandsSupport.h"

namespace apptest {
namespace {

class StructureCommands : public ModelCommandsTest {
 protected:
  void SetUp() override {
    ModelCommandsTest::SetUp();
    canvas = OpenBareLeg();
    motion = Motion(canvas);
    ASSERT_TRUE(motion->CreateModel(wxString()));
    model = motion->GetModel();
    frame->m_auto_run_model = false;
    CapturedLog().clear();
  }
  // A free model of the leg's three segments (markers 1-3, 4-6, 7-9).
  void AddLegSegments() {
    for (int s = 0; s < 3; ++s)
      ASSERT_TRUE(model->AddSegment(3 * s + 1, 3 * s + 2, 3 * s + 3, motion->data, 0));
  }
  // Markers (0-based) selected in the order given, segments and joints likewise; nothing else.
  void Select(const std::vector<int>& markers, const std::vector<int>& segments = {},
              const std::vector<int>& joints = {}) {
    motion->Select(0, -1, false);
    int order = 0;
    for (int m : markers) motion->Select(++order, m + 1, false);
    order = 0;
    for (int s : segments) model->SelectObject(s, ++order, false);
    order = 0;
    for (int j : joints) model->SetJointSelection(j, ++order);
  }
  int Undos() { return canvas->GetUndoCount(); }
  // The joint record as "distal proximal position type name".
  std::string Joint(int j) {
    const TModelJoint& r = *model->Joints[j];
    return wxString::Format("%d %d %d %d %s", r.Distal, r.Proximal, r.Position, r.Type,
                            r.BaseName)
        .utf8_string();
  }

  myGLCanvas* canvas = nullptr;
  shapeC3D* motion = nullptr;
  C3DModel* model = nullptr;
};

// Each command's condition over the selected markers, segments and joints and the chain, also
// as the Model menu shows it.
TEST_F(StructureCommands, EnablingFollowsTheSelectionAndTheChain) {
  AddLegSegments();
  ASSERT_TRUE(model->AddFirstJoint(0, 0, motion->data));
  ASSERT_TRUE(model->AddLastJoint(1, 1, motion->data));
  struct Case {
    std::vector<int> markers, segments, joints;
    bool chain;
    const char* enabled;  // segment, first joint, joint, last joint, node
  } cases[] = {
      {{}, {}, {}, false, "-----"},
      {{0}, {}, {}, false, "S----"},
      {{0, 1, 2}, {}, {}, false, "S----"},
      {{0, 1, 2, 3}, {}, {}, false, "-----"},
      {{0}, {0}, {}, false, "SF---"},
      {{0}, {0}, {}, true, "S--L-"},
      {{0, 1}, {0}, {}, false, "S----"},
      {{}, {0}, {}, true, "---L-"},
      {{0}, {0, 1}, {}, true, "S-J--"},
      {{0}, {0, 1}, {}, false, "S----"},
      {{}, {0}, {0, 1}, false, "----N"},
      {{}, {0}, {0}, false, "-----"},
      {{}, {0, 1}, {0, 1}, false, "-----"},
  };
  const int ids[5] = {kIdAddSegment, kIdAddFirstJoint, kIdAddJoint, kIdAddLastJoint, kIdAddNode};
  for (const Case& c : cases) {
    Select(c.markers, c.segments, c.joints);
    model->ChainStarted = c.chain;
    const bool can[5] = {frame->CanAddSegment(), frame->CanAddFirstJoint(), frame->CanAddJoint(),
                         frame->CanAddLastJoint(), frame->CanAddNode()};
    std::string shown, menu;
    frame->UpdateMenuState();
    for (int k = 0; k < 5; ++k) {
      shown += can[k] ? "SFJLN"[k] : '-';
      menu += frame->m_menuBar->IsEnabled(ids[k]) ? "SFJLN"[k] : '-';
    }
    EXPECT_EQ(shown, c.enabled) << c.markers.size() << " " << c.segments.size() << " "
                                << c.joints.size() << " " << c.chain;
    EXPECT_EQ(menu, shown);
  }
  // Without a model nothing is enabled.
  Select({0});
  motion->DeleteModel();
  EXPECT_FALSE(frame->CanAddSegment());
}

// The segment's markers come from the selection orders, its length from the current frame
// (the distance computed here from the trial's samples).
TEST_F(StructureCommands, SegmentOnTheSelectedMarkers) {
  canvas->SetFrame(10, true);
  ASSERT_EQ(motion->GetCurrentFrame(), 10);
  struct Case {
    std::vector<int> markers;
    int p1, p2, p3;
  } cases[] = {{{2, 3}, 3, 4, 3}, {{4}, 5, 5, 5}, {{3, 2, 0}, 4, 3, 1}};
  int segments = 0;
  for (const Case& c : cases) {
    Select(c.markers);
    const int undos = Undos();
    Command(kIdAddSegment);
    ASSERT_EQ(model->SegmentCount, ++segments);
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(canvas->GetUndoLabel(), "Add Segment [model]");
    const TModelBody& b = *model->Bodies[segments - 1];
    EXPECT_EQ(b.P1, c.p1);
    EXPECT_EQ(b.P2, c.p2);
    EXPECT_EQ(b.P3, c.p3);
  }
  // S0C (marker 3) to S1A (marker 4) at frame 10: S0C turns by 0.01 rad a frame about S0A at
  // (100, 200, 500) mm, 100 mm away; S1A stands at (250, 200, 500) mm.
  const double a = 0.1;
  const double expected = std::hypot(250 - (100 + 100 * std::cos(a)), 100 * std::sin(a)) / 1000;
  // The trial keeps single-precision samples: a tenth of a micrometre.
  EXPECT_NEAR(model->Bodies[0]->Long, expected, 1e-7);
  EXPECT_TRUE(model->NeedsRun);
  EXPECT_EQ(TreeTexts(),
            (std::vector<std::string>{"NoName", "  Segments [3]", "    Segment 1 [1]",
                                      "    Segment 2 [2]", "    Segment 3 [3]"}));
}

// Four markers, a gap in the orders or a model part are no segment: the first still pushes its
// undo entry and says nothing, the others say they could not.
TEST_F(StructureCommands, SegmentRefusals) {
  AddLegSegments();
  Select({0, 1, 2, 3});
  EXPECT_FALSE(frame->CanAddSegment());
  int undos = Undos();
  Command(kIdAddSegment);
  EXPECT_EQ(Undos(), undos + 1);
  EXPECT_EQ(model->SegmentCount, 3);
  EXPECT_TRUE(CapturedLog().empty());

  motion->Select(0, -1, false);
  motion->Select(1, 1, false);
  motion->Select(3, 2, false);  // order 2 is missing
  Command(kIdAddSegment);
  EXPECT_TRUE(Logged("Unable to create segment"));
  CapturedLog().clear();
  Select({0, 1});
  motion->Select(1, 100000 + 1, false);  // segment 1 of the model, picked in the view
  wxArrayInt selection;
  motion->GetSelection(selection);
  ASSERT_EQ(selection.size(), 3u);
  Command(kIdAddSegment);
  EXPECT_TRUE(Logged("Unable to create segment"));
  EXPECT_EQ(model->SegmentCount, 3);
}

// The joint chain: the first joint on one segment and one marker, joints distal to the segment
// selected first, the last joint closing the chain; wrong selections are named and push nothing.
TEST_F(StructureCommands, TheJointChain) {
  AddLegSegments();
  Select({0, 1}, {0});
  EXPECT_FALSE(frame->CanAddFirstJoint());
  int undos = Undos();
  Command(kIdAddFirstJoint);
  EXPECT_TRUE(Logged("Invalid selection to create first joint : 1/2"));
  EXPECT_EQ(Undos(), undos);

  Select({2}, {0});
  motion->SetModified(false);
  Command(kIdAddFirstJoint);
  ASSERT_EQ(model->JointCount, 1);
  EXPECT_EQ(Joint(0), "-1 0 2 0 S0C");
  EXPECT_TRUE(model->ChainStarted);
  EXPECT_TRUE(motion->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Add First Joint [model]");

  // Segments B (2) then A (1): B is distal.
  Select({3}, {2, 1});
  Command(kIdAddJoint);
  ASSERT_EQ(model->JointCount, 2);
  EXPECT_EQ(Joint(1), "2 1 3 1 S1A");
  EXPECT_EQ(canvas->GetUndoLabel(), "Add Joint [model]");

  Select({}, {2, 1, 0});
  CapturedLog().clear();
  Command(kIdAddJoint);
  EXPECT_TRUE(Logged("Invalid selection to create joint : 3"));

  Select({}, {2});
  EXPECT_TRUE(frame->CanAddLastJoint());
  undos = Undos();
  Command(kIdAddLastJoint);
  EXPECT_TRUE(Logged("Invalid selection to create last joint : 1/0"));
  EXPECT_EQ(Undos(), undos);
  Select({8}, {2});
  Command(kIdAddLastJoint);
  ASSERT_EQ(model->JointCount, 3);
  EXPECT_EQ(Joint(2), "2 2 8 2 S2C");
  EXPECT_FALSE(model->ChainStarted);
  EXPECT_EQ(TreeItem("Joints [3]").IsOk(), true);
}

// A node opens the chain and is named after the joint count; a second is refused while the
// chain is open (its undo entry stays); after the last joint the same segment's node grows.
TEST_F(StructureCommands, NodesOpenTheChainOrGrow) {
  AddLegSegments();
  Select({0}, {0});
  Command(kIdAddFirstJoint);
  Select({4}, {0});
  Command(kIdAddLastJoint);
  Select({3}, {1});
  model->ChainStarted = false;
  Command(kIdAddFirstJoint);
  Select({5}, {1});
  Command(kIdAddLastJoint);
  ASSERT_EQ(model->JointCount, 4);

  Select({}, {1}, {2, 0});
  Command(kIdAddNode);
  ASSERT_EQ(model->JointCount, 5);
  EXPECT_EQ(Joint(4), "-1 1 -1 2 Joint_Node[5]");
  EXPECT_EQ(model->Joints[4]->Nodes, 2);
  EXPECT_EQ(model->Joints[4]->Node[0], 0);  // in joint order
  EXPECT_EQ(model->Joints[4]->Node[1], 2);
  EXPECT_TRUE(model->ChainStarted);

  Select({}, {1}, {1, 3});
  EXPECT_TRUE(frame->CanAddNode());
  const int undos = Undos();
  Command(kIdAddNode);
  EXPECT_TRUE(Logged("Error adding node"));
  EXPECT_EQ(Undos(), undos + 1);
  EXPECT_EQ(model->JointCount, 5);

  Select({6}, {1});
  Command(kIdAddLastJoint);
  ASSERT_FALSE(model->ChainStarted);
  Select({}, {1}, {1, 3});
  Command(kIdAddNode);
  EXPECT_EQ(model->JointCount, 6);
  EXPECT_EQ(model->Joints[4]->Nodes, 4);
  EXPECT_FALSE(model->ChainStarted);
}

// A node cannot list more than 32 joints: 33 are refused whole.
TEST_F(StructureCommands, ANodeOfMoreThan32JointsIsRefused) {
  AddLegSegments();
  ASSERT_TRUE(model->AddFirstJoint(0, 0, motion->data));
  for (int j = 0; j < 32; ++j) ASSERT_TRUE(model->AddJoint(1, 0, 1, motion->data));
  ASSERT_TRUE(model->AddLastJoint(2, 2, motion->data));
  motion->Select(0, -1, false);
  model->SelectObject(2, 1, false);
  for (int j = 0; j < 33; ++j) model->SetJointSelection(j, j + 1);
  Command(kIdAddNode);
  EXPECT_TRUE(Logged("Error adding node"));
  EXPECT_EQ(model->JointCount, 34);
  EXPECT_FALSE(model->ChainStarted);
}

// Without auto-run a change leaves the model out of date and fills the tree once; with it the
// model is run and the tree filled again.
TEST_F(StructureCommands, AutoRunAfterAChange) {
  CountTreeFills();
  for (bool autoRun : {false, true}) {
    SCOPED_TRACE(autoRun);
    frame->m_auto_run_model = autoRun;
    treeClears = 0;
    Select({0, 1, 2});
    Command(kIdAddSegment);
    EXPECT_EQ(model->NeedsRun, !autoRun);
    EXPECT_EQ(treeClears, autoRun ? 2 : 1);
  }
  EXPECT_TRUE(model->ComApplied);
}

// Undo changes takes the segment back, and the tree follows.
TEST_F(StructureCommands, UndoTakesTheChangeBack) {
  Select({0, 1, 2});
  Command(kIdAddSegment);
  ASSERT_EQ(model->SegmentCount, 1);
  ASSERT_TRUE(TreeItem("Segments [1]").IsOk());
  Command(kIdUndoChanges);
  EXPECT_EQ(Model(canvas)->SegmentCount, 0);
  EXPECT_TRUE(TreeItem("Segments [0]").IsOk());
  EXPECT_EQ(canvas->GetUndoCount(), 0);
}

}  // namespace
}  // namespace apptest
