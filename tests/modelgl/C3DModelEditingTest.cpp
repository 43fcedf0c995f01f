// Editing a model by hand: segments from markers, the joint chain and its refusals, nodes,
// removing the joint model, and dragging the objects being edited.
#include <gtest/gtest.h>

#include <string>

#include "ModelFileSupport.h"

namespace {

using modelgl_test::MakeSegmentTrial;

TEST(C3DModelEditing, SegmentsFromMarkers) {
  TDataFile trial(9, 4, 100, 0, 1, 3);
  MakeSegmentTrial(trial, 3, 4);
  // Markers 7 and 8 exactly 1 m apart in frame 2 (millimetres, Divide 1000).
  for (int k = 0; k < 3; ++k) {
    trial.points->Set(18 + k, 2, k == 0 ? 100 : 0);
    trial.points->Set(21 + k, 2, k == 0 ? 100 : k == 1 ? 600 : 800);
  }
  C3DModel m;
  m.Type = 2;
  ASSERT_TRUE(m.AddSegment(7, 8, 9, &trial, 2));
  ASSERT_EQ(m.SegmentCount, 1);
  const TModelBody& b = *m.Bodies[0];
  EXPECT_NEAR(b.Long, 1.0, 1e-12);
  EXPECT_EQ(b.R1, 0.1) << "a fraction of the length";
  EXPECT_EQ(b.R2, 0.1);
  EXPECT_STREQ(b.Name, "S2A-S2B") << "labels no table knows: named by them";
  EXPECT_STREQ(b.Name3, "S2C");
  EXPECT_EQ(b.P3, 9);
  ASSERT_EQ(m.SegmentObjects.size(), 1u);
  const TModelObject& o = *m.SegmentObjects[0];
  EXPECT_EQ(o.Link, 0);
  EXPECT_EQ(o.Type, kModelBone);
  EXPECT_NEAR(o.Size[0], 0.1, 1e-6);
  EXPECT_NEAR(o.Size[2], 1.0, 1e-6);
  EXPECT_FLOAT_EQ(o.Colour[2], 0.75f);
  EXPECT_TRUE(m.NeedsRun && m.IsModified());

  // One marker: "Segment n", default parameters whatever the model type.
  m.Bodies[1]->Mass = 0.4;
  ASSERT_TRUE(m.AddSegment(4, 4, 4, &trial, 0));
  EXPECT_STREQ(m.Bodies[1]->Name, "Segment 2");
  EXPECT_EQ(m.Bodies[1]->Mass, 0.1);
  EXPECT_EQ(m.Bodies[1]->CG, 0.5);
  EXPECT_EQ(m.Bodies[1]->Izz, 0.1);
  m.Type = 4;  // Hanavan: the radii in metres
  ASSERT_TRUE(m.AddSegment(7, 8, 9, &trial, 2));
  EXPECT_NEAR(m.Bodies[2]->R1, 0.1, 1e-12);
  EXPECT_STREQ(m.Bodies[2]->Name, "Segment 3");

  // Refused, nothing changed: no trial, a marker or frame outside the trial.
  EXPECT_FALSE(m.AddSegment(1, 2, 3, nullptr, 0));
  EXPECT_FALSE(m.AddSegment(0, 2, 3, &trial, 0));
  EXPECT_FALSE(m.AddSegment(1, 2, 10, &trial, 0));
  EXPECT_FALSE(m.AddSegment(1, 2, 3, &trial, 4));
  EXPECT_EQ(m.SegmentCount, 3);
  EXPECT_EQ(m.SegmentObjects.size(), 3u);

  // Dragging: offsets in trial units, only the objects being edited.
  m.SegmentObjects[0]->Editing = true;
  m.NudgeSegmentObjects(30, 40, 1);
  EXPECT_FLOAT_EQ(m.SegmentObjects[0]->Dep[1], 0.05f);
  EXPECT_EQ(m.SegmentObjects[1]->Dep[1], 0.0f);
  m.NudgeSegmentObjects(30, 40, 3);
  EXPECT_FLOAT_EQ(m.SegmentObjects[0]->Rot[0], 50) << "turns in degrees, not divided";
}

TEST(C3DModelEditing, JointChainNodesAndTheirRefusals) {
  TDataFile trial(9, 4, 100, 0, 1, 3);
  MakeSegmentTrial(trial, 3, 4);
  C3DModel m;
  for (int s = 0; s < 3; ++s) ASSERT_TRUE(m.AddSegment(3 * s + 1, 3 * s + 2, 3 * s + 3, &trial, 0));

  EXPECT_FALSE(m.AddLastJoint(1, 4, &trial)) << "no chain open";
  EXPECT_FALSE(m.AddFirstJoint(0, 0, nullptr));
  EXPECT_FALSE(m.AddFirstJoint(3, 0, &trial)) << "no such segment";
  EXPECT_FALSE(m.AddFirstJoint(0, 9, &trial)) << "no such marker";
  EXPECT_EQ(m.JointCount, 0);
  ASSERT_TRUE(m.AddFirstJoint(0, 0, &trial));
  EXPECT_TRUE(m.ChainStarted);
  EXPECT_FALSE(m.AddFirstJoint(0, 1, &trial)) << "a chain is open";
  ASSERT_TRUE(m.AddJoint(0, 1, 3, &trial));
  ASSERT_TRUE(m.AddLastJoint(1, 4, &trial));
  EXPECT_FALSE(m.ChainStarted);
  ASSERT_EQ(m.JointCount, 3);
  struct Want {
    int distal, proximal, position, type, objectType;
    float size;
    const char* name;
  };
  const Want want[] = {{-1, 0, 0, 0, kModelBox, 0.025f, "S0A"},
                       {0, 1, 3, 1, kModelSphere, 0.05f, "S1A"},
                       {1, 1, 4, 2, kModelSphere, 0.05f, "S1B"}};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const TModelJoint& t = *m.Joints[j];
    EXPECT_EQ(t.Distal, want[j].distal);
    EXPECT_EQ(t.Proximal, want[j].proximal);
    EXPECT_EQ(t.Position, want[j].position);
    EXPECT_EQ(t.Type, want[j].type);
    EXPECT_STREQ(t.BaseName, want[j].name);
    EXPECT_EQ(t.PF, 0);
    EXPECT_EQ(t.Nodes, 0);
    EXPECT_EQ(t.Channels[7], -1);
    EXPECT_TRUE(t.CoP);
    const TModelObject& o = *m.JointObjects[j];
    EXPECT_EQ(o.Type, want[j].objectType);
    EXPECT_FLOAT_EQ(o.Size[2], want[j].size);
    EXPECT_EQ(o.Link, 3 + j);
    EXPECT_EQ(o.ObjectName, want[j].name);
  }

  // A node: new, then appended to (no object), within 32 entries and known joints only.
  const int some[] = {0, 1}, five[] = {5}, two[] = {2};
  EXPECT_FALSE(m.AddNode(2, five, 1)) << "no joint 5";
  ASSERT_TRUE(m.AddNode(2, some, 2));
  EXPECT_EQ(m.JointCount, 4);
  EXPECT_EQ(m.JointObjects.size(), 4u);
  EXPECT_STREQ(m.Joints[3]->BaseName, "Joint_Node[4]");
  EXPECT_EQ(m.Joints[3]->Proximal, 2);
  EXPECT_EQ(m.Joints[3]->Position, -1);
  EXPECT_TRUE(m.ChainStarted);
  EXPECT_FALSE(m.AddNode(2, two, 1)) << "while a chain is open";
  m.ChainStarted = false;
  ASSERT_TRUE(m.AddNode(2, two, 1));
  EXPECT_EQ(m.JointCount, 4);
  EXPECT_EQ(m.JointObjects.size(), 4u);
  EXPECT_EQ(m.Joints[3]->Nodes, 3);
  EXPECT_EQ(m.Joints[3]->Node[2], 2);
  int many[30];
  for (int& k : many) k = 0;
  m.ChainStarted = false;
  EXPECT_FALSE(m.AddNode(2, many, 30)) << "33 entries";
  EXPECT_EQ(m.Joints[3]->Nodes, 3);

  // Removing the joint model; on a model without joints nothing changes.
  m.ClearJoints();
  EXPECT_EQ(m.JointCount, 0);
  EXPECT_TRUE(m.JointObjects.empty());
  EXPECT_FALSE(m.ChainStarted);
  m.ChainStarted = true;
  m.ClearJoints();
  EXPECT_TRUE(m.ChainStarted);
  EXPECT_EQ(m.SegmentCount, 3);

  // Parameters from a segment type: nothing for no record or a type no table has.
  m.SetSegmentParameters(nullptr, 1);
  const double mass = m.Bodies[0]->Mass;
  m.SetSegmentParameters(m.Bodies[0], -7);
  EXPECT_EQ(m.Bodies[0]->Mass, mass);
}

}  // namespace
