// Building a trial's model from the files its DFN strings name, re-running it after an edit
// through the working copy, undo through snapshots, and a published sample trial end to end.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ModelFileSupport.h"
#include "ScratchFolder.h"
#include "platform/TempFolder.h"

namespace {

using modelgl_test::LogCapture;
using modelgl_test::MakeSegmentTrial;

// Two segments on the markers of MakeSegmentTrial, by label.
const char* const kTwoSegments =
    "[Parameters]\nLinks=2\nIsLabel=1\n"
    "[Segment0]\nName=Foot\nName1=S0A\nName2=S0B\nName3=S0C\n"
    "[Segment1]\nName=Shank\nName1=S1A\nName2=S1B\nName3=S1C\n";

std::string Dfn(void (TC3DData::*get)(char*), TDataFile& trial) {
  char text[1024] = "";
  (trial.*get)(text);
  return text;
}

TEST(C3DModelBuild, FindsTheModelFileOfTheTrialInItsOwnFolder) {
  c3d_test::ScratchFolder folder;
  TDataFile trial(9, 20, 100, 0, 1, 3);
  MakeSegmentTrial(trial, 3, 20);
  trial.SetPath(folder.File("walk.c3d").c_str());
  C3DModel m;
  LogCapture log;

  EXPECT_FALSE(m.BuildModel(nullptr, "", false));
  EXPECT_TRUE(m.BuildModel(&trial, "", false)) << "no model named";
  EXPECT_EQ(m.SegmentCount, 0);
  EXPECT_TRUE(m.SegmentObjects.empty());

  // A DFN path from another machine: the file is taken by its name, in any case, from here.
  trial.SetDfnModel("C:\\Data\\Elsewhere\\MODEL.KV4");
  EXPECT_TRUE(m.BuildModel(&trial, "", false)) << "missing: an empty model, silently";
  EXPECT_EQ(m.SegmentCount, 0);
  folder.Write("model.kv4", kTwoSegments);
  ASSERT_TRUE(m.BuildModel(&trial, "", false));
  EXPECT_EQ(m.SegmentCount, 2);
  EXPECT_EQ(m.SegmentObjects.size(), 2u);
  EXPECT_EQ(m.JointCount, 0) << "no DFN:JOINT string";
  EXPECT_EQ(m.Folder, wxString(folder.Path()));
  EXPECT_FALSE(m.IsModified()) << "a computed model starts unmodified";
  // No object groups in the file: the objects keep the look they were made with.
  EXPECT_FLOAT_EQ(m.SegmentObjects[0]->Colour[3], 1);
  EXPECT_FLOAT_EQ(m.SegmentObjects[0]->Colour[2], 0.75f);
  EXPECT_NEAR(m.SegmentObjects[0]->Size[2], m.Bodies[0]->ComputedLong, 1e-6);
  EXPECT_NEAR(m.SegmentObjects[0]->Size[2], 0.4, 1e-6);

  // A contact joint with Position -1 stands on the markers of its segment's Name1.
  folder.Write("joints.kv4", std::string(kTwoSegments) +
                                 "[Joint Model]\nNbJoints=1\n[Joint 0]\nDistal=-1\nProximal=1\n"
                                 "Position=-1\nPF=0\n");
  trial.SetDfnJoint("joints.kv4");
  ASSERT_TRUE(m.BuildModel(&trial, "", false));
  ASSERT_EQ(m.JointCount, 1);
  EXPECT_EQ(m.Joints[0]->Position, 3) << "S1A";
  EXPECT_EQ(log.Text(), "");
}

TEST(C3DModelBuild, UpdateThroughTheWorkingCopyAndUndo) {
  c3d_test::ScratchFolder folder;
  TDataFile trial(9, 20, 100, 0, 1, 3);
  MakeSegmentTrial(trial, 3, 20);
  const std::string path = folder.Write("model.kv4", kTwoSegments);
  C3DModel m;
  LogCapture log;

  // No segment: nothing written, true.
  EXPECT_TRUE(m.UpdateModel(&trial, true, false));
  EXPECT_EQ(wxFileName::GetSize(m.WorkFile), 0u);
  EXPECT_EQ(Dfn(&TC3DData::GetDfnModel, trial), "");

  ASSERT_TRUE(m.BuildModel(&trial, path, false));
  m.SegmentObjects[1]->ObjectName = "Left shank";
  m.NeedsRun = true;
  ASSERT_TRUE(m.UpdateModel(&trial, true, false));
  EXPECT_FALSE(m.NeedsRun);
  EXPECT_EQ(m.GetFileName(), path) << "the model's own file, not the working copy";
  EXPECT_GT(wxFileName::GetSize(m.WorkFile), 0u);
  EXPECT_EQ(m.SegmentObjects[1]->ObjectName, "Left shank") << "through the file";
  for (auto get : {&TC3DData::GetDfnModel, &TC3DData::GetDfnJoint, &TC3DData::GetDfnIn3})
    EXPECT_EQ(Dfn(get, trial), "model.kv4");

  // Snapshots: "vd" files in the program's temporary folder, with their labels.
  ASSERT_TRUE(m.SaveUndo("Rename"));
  ASSERT_TRUE(m.SaveUndo("Add Segment"));
  ASSERT_EQ(m.GetUndoCount(), 2);
  EXPECT_EQ(m.GetUndoLabel(), "Add Segment");
  const wxString first = m.UndoList[0].file, second = m.UndoList[1].file;
  EXPECT_TRUE(wxFileName(first).GetFullName().StartsWith("vd"));
  EXPECT_EQ(wxFileName(first).GetPath(), platform::ProgramTempDir());
  EXPECT_EQ(m.GetFileName(), path);
  m.Modified = false;
  m.SegmentCount = 1;  // an edit the snapshot undoes
  ASSERT_TRUE(m.Undo(&trial));
  EXPECT_EQ(m.SegmentCount, 2);
  EXPECT_TRUE(m.IsModified());
  EXPECT_FALSE(wxFileName::FileExists(second));
  EXPECT_EQ(m.GetUndoLabel(), "Rename");
  EXPECT_EQ(m.GetFileName(), path);

  // A snapshot whose file went: said on stdout, dropped, nothing rebuilt.
  wxRemoveFile(first);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(m.Undo(&trial));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Undo Error on " + first.ToStdString() + "\n");
  EXPECT_EQ(m.GetUndoCount(), 0);
  EXPECT_EQ(m.SegmentCount, 2);
  m.Modified = false;
  EXPECT_FALSE(m.Undo(&trial)) << "nothing to undo";
  EXPECT_TRUE(m.IsModified());
  EXPECT_FALSE(m.Quiet);
  EXPECT_EQ(log.Text(), "") << "undo never reaches the log";

  // A working copy that cannot be written: false, the edit still waiting, said once.
  const wxString work = m.WorkFile;
  m.WorkFile = folder.File("no/such/folder/work.kv4");
  m.NeedsRun = true;
  EXPECT_FALSE(m.UpdateModel(&trial, false, false));
  EXPECT_TRUE(m.NeedsRun);
  EXPECT_EQ(m.SegmentCount, 2) << "nothing rebuilt";
  EXPECT_EQ(log.Text(), "Unable to create file : " + m.WorkFile.ToStdString() +
                            ": No such file or directory\n");
  m.WorkFile = work;

  // Snapshots still listed go with the model.
  wxString left;
  {
    C3DModel n;
    ASSERT_TRUE(n.BuildModel(&trial, path, false));
    ASSERT_TRUE(n.SaveUndo("Edit"));
    left = n.UndoList[0].file;
    EXPECT_TRUE(wxFileName::FileExists(left));
  }
  EXPECT_FALSE(wxFileName::FileExists(left));
}

TEST(C3DModelBuild, SampleTrialBuiltEditedAndUndone) {
  const std::string c3d = std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
  if (!wxFileName::FileExists(c3d)) GTEST_SKIP() << "sample set absent: " << c3d;
  TDataFile trial(c3d.c_str());
  ASSERT_GE(trial.GetPointCount(), 12);
  // Three segments named by the file's own labels, markers 0-2, 3-5, 6-8.
  std::string text = "[Parameters]\nLinks=3\nIsLabel=1\ncheckmarker=0\n";
  for (int s = 0; s < 3; ++s) {
    text += "[Segment" + std::to_string(s) + "]\n";
    for (int k = 0; k < 3; ++k) {
      char label[256] = "";
      trial.GetPointLabel(label, 3 * s + k);
      text += "Name" + std::to_string(k + 1) + "=" + label + "\n";
    }
  }
  c3d_test::ScratchFolder folder;
  const std::string path = folder.Write("sample.kv4", text);
  C3DModel m;
  ASSERT_TRUE(m.BuildModel(&trial, path, false));
  ASSERT_EQ(m.SegmentCount, 3);
  ASSERT_TRUE(m.SaveUndo("Add Segment"));
  ASSERT_TRUE(m.AddSegment(10, 11, 12, &trial, 100));
  ASSERT_TRUE(m.UpdateModel(&trial, false, false));
  EXPECT_EQ(m.SegmentCount, 4);
  EXPECT_EQ(m.SegmentObjects.size(), 4u);
  ASSERT_TRUE(m.Undo(&trial));
  EXPECT_EQ(m.SegmentCount, 3);
  EXPECT_EQ(m.SegmentObjects.size(), 3u);
}

}  // namespace
