// The model of a trial without drawing: its objects made from the records, the id space shared
// with picking, names and numbers, selection, the working copy and the undo list's records.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/gl/C3DModel.h"
#include "platform/TempFolder.h"

namespace {

// n = 3 segments (Pelvis, Thigh, Shank) and three joints (Hip, Knee, Ankle), objects made.
void ThreeAndThree(C3DModel& m) {
  m.SegmentCount = 3;
  const char* segments[] = {"Pelvis", "Thigh", "Shank"};
  const char* joints[] = {"Hip", "Knee", "Ankle"};
  for (int i = 0; i < 3; ++i) {
    m.Bodies[i]->SetName(segments[i]);
    m.Joints[i]->SetBaseName(joints[i]);
  }
  m.JointCount = 3;
}

TEST(C3DModelObjects, MadeFromTheRecordsInMetres) {
  C3DModel m;
  EXPECT_EQ(m.ComObject.ObjectName, "CoM");
  EXPECT_EQ(m.ComObject.Type, kModelSphere);
  EXPECT_FLOAT_EQ(m.ComObject.Colour[1], 1);
  EXPECT_FLOAT_EQ(m.ComObject.Size[0], 0.03f);
  EXPECT_EQ(m.Invalid, 0.0);
  EXPECT_TRUE(m.ShowSeg && m.ShowJoint);
  EXPECT_FALSE(m.AutoScale || m.NeedsRun || m.ChainStarted || m.IsModified() || m.Quiet);

  ThreeAndThree(m);
  // The user's fractions stay in R1, R2 and Long; the objects take the computed metres.
  TModelBody* thigh = m.Bodies[1];
  thigh->R1 = 0.1, thigh->R2 = 0.12, thigh->Long = 1;
  thigh->ComputedR1 = 0.04, thigh->ComputedR2 = 0.05, thigh->ComputedLong = 0.42;
  thigh->CG = 0.433;
  m.CreateObjects();
  ASSERT_EQ(m.SegmentObjects.size(), 3u);
  ASSERT_EQ(m.JointObjects.size(), 3u);
  const TModelObject* s = m.GetSegmentObject(1);
  EXPECT_EQ(s->Link, 1);
  EXPECT_EQ(s->ObjectName, "Thigh");
  EXPECT_EQ(s->Type, kModelBone);
  EXPECT_FLOAT_EQ(s->Colour[2], 0.75f);
  EXPECT_FLOAT_EQ(s->Size[0], 0.04f);
  EXPECT_FLOAT_EQ(s->Size[1], 0.05f);
  EXPECT_FLOAT_EQ(s->Size[2], 0.42f);
  EXPECT_FLOAT_EQ(s->CGRatio, 0.433f);
  const TModelObject* j = m.GetJointObject(2);
  EXPECT_EQ(j->Link, 3 + 2);
  EXPECT_EQ(j->ObjectName, "Ankle");
  EXPECT_EQ(j->Type, kModelSphere);
  EXPECT_FLOAT_EQ(j->Colour[0], 0.5f);
  EXPECT_FLOAT_EQ(j->Colour[1], 0.2f);
  EXPECT_FLOAT_EQ(j->Size[2], 0.05f);

  // Wireframe reaches the segment objects only.
  m.SetWireframe(true);
  EXPECT_TRUE(m.SegmentObjects[0]->Wireframe && m.SegmentObjects[2]->Wireframe);
  EXPECT_FALSE(m.JointObjects[0]->Wireframe || m.ComObject.Wireframe);

  // Names go back into the 80-character records.
  m.SegmentObjects[2]->ObjectName = "Right shank";
  m.SyncObjectNames(nullptr);
  EXPECT_STREQ(m.Bodies[2]->Name, "Right shank");

  // A full reset drops the objects and the modification flag.
  m.Modified = true;
  m.Reset(true);
  EXPECT_TRUE(m.SegmentObjects.empty() && m.JointObjects.empty());
  EXPECT_FALSE(m.IsModified());
  EXPECT_EQ(m.GetSegmentObject(0), nullptr);
}

TEST(C3DModelObjects, IdsNamesNumbersAndSelection) {
  C3DModel m;
  ThreeAndThree(m);
  // Without objects the names come from the records.
  EXPECT_EQ(m.GetObjectName(1), "Thigh");
  EXPECT_EQ(m.GetJointName(1), "Knee");
  m.CreateObjects();
  m.SegmentObjects[1]->ObjectName = "Left thigh";
  m.JointObjects[1]->ObjectName = "Left knee";

  // n = 3. With ComApplied id 3 is the CoM, numbered 4 also through its picking name; joint 1
  // (id 4) is number 2. Without it, id 3 is joint 0.
  m.ComApplied = true;
  EXPECT_EQ(m.GetObjectName(3), "CoM");
  EXPECT_EQ(m.GetObjectName(1), "Left thigh");
  EXPECT_EQ(m.GetObjectName(4), "Left knee");
  EXPECT_EQ(m.GetObjectName(100001), "") << "an id only: no picking offset removed";
  EXPECT_EQ(m.GetPickedObjectName(100001), "Left thigh");
  EXPECT_EQ(m.GetObjectName(6), "");
  EXPECT_EQ(m.GetObjectName(-1), "");
  EXPECT_EQ(m.GetObjectNumber(100003), 4);
  EXPECT_EQ(m.GetObjectNumber(0), 1);
  EXPECT_EQ(m.GetObjectNumber(4), 2);
  EXPECT_EQ(m.GetObjectNumber(5), 3);
  EXPECT_EQ(m.GetObjectNumber(6), -1);
  EXPECT_EQ(m.GetSegmentObject(3), &m.ComObject);
  m.ComApplied = false;
  EXPECT_EQ(m.GetObjectName(3), "Hip");
  EXPECT_EQ(m.GetSegmentObject(3), nullptr);
  EXPECT_EQ(m.GetJointName(3), "");
  EXPECT_EQ(m.GetJointObject(3), nullptr);
  EXPECT_EQ(m.GetJointObject(-1), nullptr);

  // A joint by index or by picking name 100000 + n + j.
  m.SetJointSelection(100000 + 3 + 2, 5);
  EXPECT_EQ(m.JointObjects[2]->Selection, 5);
  m.SetJointSelection(1, 6);
  EXPECT_EQ(m.JointObjects[1]->Selection, 6);
  m.SetJointSelection(3, 7);  // out of range: ignored
  m.SetJointSelection(100000 + 3 + 3, 7);
  m.ClearSelection();
  EXPECT_EQ(m.CountSelectedObjects(), 0);
  float centre[3] = {9, 9, 9};
  EXPECT_FALSE(m.GetSelectionCentre(centre));
  EXPECT_EQ(centre[0], 0);
  wxArrayInt ids;
  m.GetSelectionOrder(ids);
  EXPECT_TRUE(ids.empty());

  // Segment 2 first, then the CoM, then joint 1; positions to average.
  m.ComApplied = true;
  m.SegmentObjects[2]->SetPosition(1, 0, 0);
  m.ComObject.SetPosition(0, 3, 0);
  m.JointObjects[1]->SetPosition(2, 0, 6);
  m.SelectObject(100002, 1, true);
  m.SelectObject(3, 2, true);  // the CoM: its number only
  m.SelectObject(4, 3, false);
  EXPECT_TRUE(m.SegmentObjects[2]->Editing);
  EXPECT_FALSE(m.ComObject.Editing);
  EXPECT_TRUE(m.IsSegmentSelected(2));
  EXPECT_TRUE(m.IsSegmentSelected(3));
  EXPECT_FALSE(m.IsSegmentSelected(0));
  EXPECT_TRUE(m.IsJointSelected(1));
  EXPECT_EQ(m.CountSelectedSegments(), 2);
  EXPECT_EQ(m.CountSelectedJoints(), 1);
  EXPECT_EQ(m.CountSelectedObjects(), 3);
  wxArrayInt indices, numbers;
  m.GetSelectedSegments(indices, numbers);
  ASSERT_EQ(indices.size(), 2u);
  EXPECT_EQ(indices[0], 2);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(indices[1], 3);
  EXPECT_EQ(numbers[1], 2);
  m.GetSelectedJoints(indices, numbers);
  ASSERT_EQ(indices.size(), 1u);
  EXPECT_EQ(indices[0], 1) << "a joint index, not an id";
  m.GetSelectionOrder(ids);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 3);
  EXPECT_EQ(ids[2], 4);
  ASSERT_TRUE(m.GetSelectionCentre(centre));
  EXPECT_FLOAT_EQ(centre[0], 1);
  EXPECT_FLOAT_EQ(centre[1], 1);
  EXPECT_FLOAT_EQ(centre[2], 2);
  float position[3];
  ASSERT_TRUE(m.GetObjectPosition(100004, position));
  EXPECT_FLOAT_EQ(position[2], 6);
  ASSERT_TRUE(m.GetObjectPosition(3, position));
  EXPECT_FLOAT_EQ(position[1], 3);
  EXPECT_FALSE(m.GetObjectPosition(7, position));
  EXPECT_EQ(position[0], 0);

  // Numbers 1 and 3 only (count 2): [id of number 1, -1]; number 3 is skipped.
  m.ClearSelection();
  m.SelectObject(0, 1, false);
  m.SelectObject(5, 3, false);
  m.GetSelectionOrder(ids);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], -1);
}

TEST(C3DModelObjects, AutoScaleWorkFileAndUndoRecords) {
  wxString work;
  {
    C3DModel m;
    work = m.WorkFile;
    EXPECT_TRUE(wxFileName::FileExists(work));
    EXPECT_TRUE(wxFileName(work).GetFullName().StartsWith("~md"));
    EXPECT_EQ(wxFileName(work).GetPath(), platform::ProgramTempDir());

    // Markers 1-2 (0.5 m apart from the first frame where both are present), 3-4 never both
    // present, 5-5 the same marker; by labels with IsLabel.
    TDataFile trial(5, 4, 100, 0, 1, 3);
    Matrix2D& p = *trial.points;
    for (int f = 1; f < 4; ++f) {
      p.Set(0, f, 100), p.Set(1, f, 200), p.Set(2, f, 300);      // M1
      p.Set(3, f, 100), p.Set(4, f, 200), p.Set(5, f, 800 + f);  // M2
      p.Set(6, f, 1), p.Set(7, f, 1), p.Set(8, f, 1);            // M3; M4 stays missing
      p.Set(12, f, 5), p.Set(13, f, 5), p.Set(14, f, 5);
    }
    p.Set(2, 1, 0.0);  // one coordinate exactly 0 in frame 1: that frame does not count
    m.SegmentCount = 3;
    m.IsLabel = false;
    m.Bodies[0]->P1 = 1, m.Bodies[0]->P2 = 2;
    m.Bodies[1]->P1 = 3, m.Bodies[1]->P2 = 4;
    m.Bodies[2]->P1 = 5, m.Bodies[2]->P2 = 5;
    m.CreateObjects();
    const float before[3] = {m.SegmentObjects[0]->Size[2], m.SegmentObjects[1]->Size[2],
                             m.SegmentObjects[2]->Size[2]};
    m.SetAutoScale(false, &trial);
    EXPECT_EQ(m.SegmentObjects[0]->Size[2], before[0]) << "off: nothing measured";
    m.SetAutoScale(true, &trial);
    EXPECT_TRUE(m.AutoScale);
    EXPECT_FLOAT_EQ(m.SegmentObjects[0]->Size[2], 0.502f) << "frame 2: 802 - 300 mm";
    EXPECT_EQ(m.SegmentObjects[1]->Size[2], before[1]);
    EXPECT_EQ(m.SegmentObjects[2]->Size[2], before[2]);
    m.IsLabel = true;
    m.Bodies[1]->SetMarkerNames("M2", "M1", "");
    m.SetAutoScale(true, &trial);
    EXPECT_FLOAT_EQ(m.SegmentObjects[1]->Size[2], 0.502f);

    // The undo list's records; ClearUndo deletes their files.
    EXPECT_EQ(m.GetUndoCount(), 0);
    EXPECT_EQ(m.GetUndoLabel(), "");
    const wxString snapshot = wxFileName::CreateTempFileName("vd");
    m.UndoList.Add(UndoRef(snapshot, "Add Segment", 0, 1, 1));
    EXPECT_EQ(m.GetUndoCount(), 1);
    EXPECT_EQ(m.GetUndoLabel(), "Add Segment");
    m.ClearUndo();
    EXPECT_EQ(m.GetUndoCount(), 0);
    EXPECT_FALSE(wxFileName::FileExists(snapshot));
  }
  EXPECT_FALSE(wxFileName::FileExists(work)) << "the working copy goes with the model";
}

}  // namespace
