// Saving the trial object and its undo by C3D snapshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "C3DTestFiles.h"
#include "TrialFixture.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

namespace {

double X(shapeC3D& trial, int marker, int frame) {
  return trial.data->points->Get(marker * trial.data->GetDimension(), frame);
}

}  // namespace

TEST(TrialSave, SavesInPlaceOnlyWhenItCan) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  trial.markers[2].red = 0.5f;
  trial.data->points->Set(0, 0, 42);
  trial.SetModified(true);
  ASSERT_TRUE(trial.Save());
  EXPECT_FALSE(trial.IsModified());
  EXPECT_TRUE(dir.Exists("walk.dlp"));
  {
    shapeC3D again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(X(again, 0, 0), 42);
    EXPECT_FLOAT_EQ(again.markers[2].red, 0.5f);
  }

  // A trial whose file cannot be written stays modified: closing it must still ask.
  trial.data->SetPath(dir.File("absent/walk.c3d").c_str());
  trial.SetModified(true);
  EXPECT_FALSE(trial.Save());
  EXPECT_TRUE(trial.IsModified());

  shapeC3D empty;
  empty.SetModified(true);
  EXPECT_FALSE(empty.Save());
  EXPECT_FALSE(empty.SaveAs(dir.File("x.c3d")));
  EXPECT_TRUE(empty.IsModified());
  EXPECT_FALSE(dir.Exists("x.c3d"));
}

// After Save As the trial is the new C3D file: a later Save writes there, as C3D, and never
// over the file it came from in its old format.
TEST(TrialSave, SaveAsFollowsTheNewFile) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  {
    TDataFile source(dir.File("walk.c3d").c_str());
    ASSERT_TRUE(source.SaveAs(dir.File("walk.trt").c_str(), kTypeTrt));
  }
  const std::string original = dir.Read("walk.trt");

  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("walk.trt")));
  ASSERT_NE(trial.data->fileType, kTypeC3D);
  trial.SetModified(true);

  // A failed Save As changes nothing.
  EXPECT_FALSE(trial.SaveAs(dir.File("absent/run.c3d")));
  EXPECT_TRUE(trial.IsModified());
  EXPECT_EQ(Str(trial.GetName()), "walk");
  EXPECT_EQ(Str(trial.GetFileName()), dir.File("walk.trt"));
  EXPECT_EQ(Str(trial.displaySettingsPath), dir.File("walk.dlp"));

  const std::string target = dir.File("run.c3d");
  ASSERT_TRUE(trial.SaveAs(target));
  EXPECT_FALSE(trial.IsModified());
  EXPECT_FALSE(trial.data->IsModified());
  EXPECT_EQ(Str(trial.GetName()), "run");
  EXPECT_EQ(Str(trial.GetFileName()), target);
  EXPECT_EQ(std::string(trial.data->path), target);
  EXPECT_EQ(trial.data->fileType, kTypeC3D);
  EXPECT_EQ(Str(trial.displaySettingsPath), dir.File("run.dlp"));

  trial.data->points->Set(0, 1, 77);
  ASSERT_TRUE(trial.Save());
  EXPECT_EQ(dir.Read("walk.trt"), original);
  EXPECT_TRUE(dir.Exists("run.dlp"));
  TDataFile written(target.c_str());
  EXPECT_EQ(written.fileType, kTypeC3D);
  EXPECT_EQ(written.points->Get(0, 1), 77);
}

TEST(TrialSave, SetFileName) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
  trial.SetFileName(dir.File("other/run.2.c3d"));
  EXPECT_EQ(Str(trial.GetName()), "run.2");
  EXPECT_EQ(std::string(trial.data->path), dir.File("other/run.2.c3d"));
  trial.SetFileName("");
  EXPECT_EQ(Str(trial.GetName()), "");
  EXPECT_EQ(std::string(trial.data->path), dir.File("other/run.2.c3d"));
}

// An undo brings back the data of the snapshot with the play range and the current frame it
// was taken at (not the file's frame numbers the snapshot holds) and reads the settings file
// again; snapshot files never outlive their use or the object.
TEST(TrialUndo, RestoresTheSnapshot) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  dir.Write("walk.dfn", "[DFN]\r\n#S:1-2\r\n");
  {
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(path));
    trial.markers[0].red = 0.5f;
    trial.SaveDisplaySettings();
    double time = 6 * 0.02;
    trial.SetTime(time);
    ASSERT_TRUE(trial.PushUndo("Move marker"));
    EXPECT_FALSE(trial.modelUndoPushed);
    EXPECT_EQ(trial.GetUndoCount(), 1);
    EXPECT_EQ(dir.TempFiles().size(), 1u);

    trial.data->points->Set(0, 6, 999);
    ASSERT_TRUE(trial.data->RemovePoint(2));
    trial.Rebuild(true);
    trial.SetFirstFrame(2);
    trial.SetLastFrame(5);
    time = 3 * 0.02;
    trial.SetTime(time);
    trial.markers[0].red = 0.75f;  // not saved to the settings file: lost by the undo

    ASSERT_TRUE(trial.Undo());
    EXPECT_EQ(trial.GetUndoCount(), 0);
    EXPECT_TRUE(dir.TempFiles().empty());
    EXPECT_EQ(trial.markerCount, 3);
    EXPECT_EQ(X(trial, 0, 6), Sample(0, 6, 0));
    EXPECT_EQ(trial.GetFirstFrame(), 0);
    EXPECT_EQ(trial.GetLastFrame(), 9);
    EXPECT_EQ(trial.data->lastFrame, 9);
    EXPECT_EQ(trial.GetCurrentFrame(), 6);
    EXPECT_FLOAT_EQ(trial.markers[0].red, 0.5f);
    EXPECT_EQ(Str(trial.GetName()), "walk");
    EXPECT_EQ(std::string(trial.data->path), path);
    ASSERT_NE(trial.structure, nullptr);
    EXPECT_EQ(trial.structure->SegmentString(0), "1-2");
    EXPECT_FALSE(trial.Undo());

    // Taken at frames 2 to 7 of a trial numbered from 40 in its file, undone from another range.
    trial.data->fileFirstFrame = 40;
    trial.SetFirstFrame(2);
    trial.SetLastFrame(7);
    ASSERT_TRUE(trial.PushUndo("Move marker"));
    trial.SetFirstFrame(0);
    trial.SetLastFrame(4);
    ASSERT_TRUE(trial.Undo());
    EXPECT_EQ(trial.GetFirstFrame(), 2);
    EXPECT_EQ(trial.GetLastFrame(), 7);
    EXPECT_EQ(trial.data->firstFrame, 2);
    EXPECT_EQ(trial.data->lastFrame, 7);
    EXPECT_EQ(trial.data->fileFirstFrame, 40);

    ASSERT_TRUE(trial.PushUndo("one"));
    ASSERT_TRUE(trial.PushUndo("two"));
    EXPECT_EQ(dir.TempFiles().size(), 2u);
  }
  EXPECT_TRUE(dir.TempFiles().empty());
}

// A snapshot lies in the temporary folder, where anyone may leave a marker set: reading it
// back must not relabel, reorder or relink the trial.
TEST(TrialUndo, IgnoresMarkerSetsInTheTemporaryFolder) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  dir.Write("walk.dfn", "[DFN]\r\n#S:1-2\r\n");
  std::filesystem::create_directories(dir.Temp());
  dir.Write("tmp/aaa.mkr", "!MKR#1\n3\nC\nB\nA\n1\nC,A\n");
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  ASSERT_TRUE(trial.PushUndo("edit"));
  ASSERT_TRUE(trial.Undo());
  EXPECT_EQ(Str(trial.GetName(1)), "A");
  EXPECT_EQ(Str(trial.GetName(3)), "C");
  EXPECT_EQ(X(trial, 0, 0), Sample(0, 0, 0));
  EXPECT_EQ(X(trial, 2, 0), Sample(2, 0, 0));
  EXPECT_EQ(std::string(trial.data->structureText), "1-2");
  EXPECT_EQ(trial.data->markerSetPath, nullptr);
  ASSERT_NE(trial.structure, nullptr);
  EXPECT_EQ(trial.structure->SegmentString(0), "1-2");
}

// A trial opened by a relative name keeps its settings beside it, not at the root of the file
// system nor in the user's home folder.
TEST(TrialSave, RelativePathKeepsSettingsBesideTheTrial) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  {
    shapeC3D trial;
    ASSERT_TRUE(trial.Load("walk.c3d"));
    EXPECT_EQ(Str(trial.displaySettingsPath), dir.File("walk.dlp"));
    trial.markers[0].red = 0.5f;
    EXPECT_TRUE(trial.Save());
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(dir.Exists("walk.dlp"));
  shapeC3D again;
  ASSERT_TRUE(again.Load(dir.File("walk.c3d")));
  EXPECT_FLOAT_EQ(again.markers[0].red, 0.5f);
}

// An undo snapshot keeps the header events outside the trial's frames, with their times and
// display flags: events removed after the snapshot come back whole with the undo.
TEST(TrialUndo, KeepsHeaderEventsOutsideTheTrial) {
  TrialFolder dir;
  const std::string path = dir.File("late.c3d"), copy = dir.File("copy.c3d");
  c3dtest::WriteBytes(path, c3dtest::FileFrom705WithHeaderEvents());
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  ASSERT_EQ(trial.data->GetEventCount(), 5);  // the two events of one label before the trial
                                              // stand as one at frame -1
  ASSERT_TRUE(trial.PushUndo("Remove events"));
  while (trial.data->RemoveEvent(-1)) {
  }
  ASSERT_TRUE(trial.data->RemoveEvent(4));
  ASSERT_TRUE(trial.Undo());
  EXPECT_EQ(trial.data->GetEventCount(), 5);
  EXPECT_EQ(trial.data->GetEventFrame("RTO"), -1);
  ASSERT_TRUE(trial.data->SaveAs(copy.c_str(), kTypeC3D)) << trial.data->GetErrorText();
  EXPECT_EQ(c3dtest::HeaderEventTable(c3dtest::ReadBytes(copy)),
            c3dtest::HeaderEventTable(c3dtest::ReadBytes(path)));
}
