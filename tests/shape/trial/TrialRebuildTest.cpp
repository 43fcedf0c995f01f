// Rebuilding the trial object: frame range, marker styles from the stick structure, the
// display-settings file beside the trial and the settings of the moment; resetting the
// structure from marker-set and skeleton files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TrialFixture.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

namespace {

std::vector<float> Colour(const MarkerDisplay& m) {
  return {m.red, m.green, m.blue};
}

std::string Skeleton(const std::string& markers, const std::string& sticks) {
  return "<?xml version=\"1.0\"?>\n<KinematicModel><MarkerSet><Markers>" + markers +
         "</Markers><Sticks>" + sticks + "</Sticks></MarkerSet></KinematicModel>\n";
}

std::string Marker(const std::string& name, const std::string& rgb, const std::string& radius) {
  return "<Marker NAME=\"" + name + "\" RGB=\"" + rgb + "\" RADIUS=\"" + radius + "\"/>";
}

const std::vector<float> kYellow = {1, 1, 0}, kGreen = {0, 1, 0}, kCyan = {0, 1, 1};

}  // namespace

TEST(TrialRebuild, FrameRangeFollowsTheTrial) {
  struct Case {
    int first, last, keep;  // range before; frames kept by the crop
    int newFirst, newLast;
  };
  const Case cases[] = {
      {5, 9, 6, 0, 5},   // last beyond the new count; first then at the last
      {2, 9, 6, 2, 5},   // last beyond; first kept
      {2, 4, 6, 2, 4},   // inside: unchanged
      {3, 3, 10, 0, 3},  // first at the last: back to 0
  };
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(path));
    trial.SetFirstFrame(c.first);
    trial.SetLastFrame(c.last);
    trial.data->Crop(0, c.keep - 1);
    trial.Rebuild(false);
    EXPECT_EQ(trial.GetFrameCount(), c.keep);
    EXPECT_EQ(trial.cutLength, c.keep);
    EXPECT_EQ(trial.GetFirstFrame(), c.newFirst);
    EXPECT_EQ(trial.GetLastFrame(), c.newLast);
    EXPECT_EQ(trial.data->firstFrame, c.newFirst);
    EXPECT_EQ(trial.data->lastFrame, c.newLast);
  }
}

// A trial without rate has no time: no infinite period, no NaN duration.
TEST(TrialRebuild, NoRateNoTime) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
  for (float rate : {0.0f, -50.0f}) {
    trial.data->pointRate = rate;
    trial.Rebuild(false);
    EXPECT_EQ(trial.GetFramePeriod(), 0.0);
    EXPECT_EQ(trial.GetDuration(), 0.0);
    double time = 0.1;
    trial.SetTime(time);
    EXPECT_EQ(time, 0.0);
  }
}

// Outside the object's own loading, a rebuild keeps the display of the moment, through a
// temporary settings file that it removes; a full rebuild also forgets the follow state.
TEST(TrialRebuild, KeepsTheSettingsOfTheMoment) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  dir.Write("walk.dfn", "[DFN]\r\n#S:1-2\r\n");
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "counts only");
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(path));
    ASSERT_EQ(Links(trial.structure), std::vector<std::string>({"1-2"}));
    MarkerDisplay& b = trial.markers[1];
    b.red = 0.25f;
    b.size = 0.03f;
    b.visible = false;
    b.showName = b.showNumber = b.trajectory = true;
    b.zoom = 5;
    b.trajectoryWidth = 4;
    b.before = -1;
    b.after = 7;
    trial.structure->AddSegmentText("2-3");
    trial.followMarker = 1;
    trial.followFrozen = true;
    trial.Rebuild(full);
    const MarkerDisplay& kept = trial.markers[1];
    EXPECT_FLOAT_EQ(kept.red, 0.25f);
    EXPECT_FLOAT_EQ(kept.size, 0.03f);
    EXPECT_FALSE(kept.visible);
    EXPECT_TRUE(kept.showName && kept.showNumber && kept.trajectory);
    EXPECT_FLOAT_EQ(kept.zoom, 5);
    EXPECT_FLOAT_EQ(kept.trajectoryWidth, 4);
    EXPECT_EQ(kept.before, -1);
    EXPECT_EQ(kept.after, 7);
    EXPECT_EQ(Str(kept.name), "B");
    EXPECT_EQ(Links(trial.structure), std::vector<std::string>({"1-2", "2-3"}));
    EXPECT_EQ(trial.structure->markerStyles, trial.markers);
    EXPECT_EQ(trial.followMarker, full ? -1 : 1);
    EXPECT_EQ(trial.followFrozen, !full);
    EXPECT_TRUE(dir.TempFiles().empty());
  }
}

// Settings of the moment that cannot be kept (a full disk) are not read back from their empty
// file: the trial keeps its links (all of them on a quick rebuild, the file's on a full one), and
// the failure is reported.
TEST(TrialRebuild, SettingsThatCouldNotBeKeptTakeNothingAway) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  dir.Write("walk.dfn", "[DFN]\r\n#S:1-2\r\n");
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "counts only");
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(path));
    trial.structure->AddSegmentText("2-3");
    LogCapture log;
    {
      FileSizeLimit diskFull(0);
      trial.Rebuild(full);
    }
    EXPECT_EQ(Links(trial.structure),
              full ? std::vector<std::string>({"1-2"}) : std::vector<std::string>({"1-2", "2-3"}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, wxLOG_Error);
    EXPECT_EQ(log.lines[0].text.rfind("Unable to save ", 0), 0u) << log.lines[0].text;
    EXPECT_TRUE(dir.TempFiles().empty());
  }
}

// A script that adds a point and asks for a quick rebuild: the records follow the count.
TEST(TrialRebuild, RecordsFollowThePointCount) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
  trial.markers[0].red = 0.5f;
  ASSERT_TRUE(trial.data->AddPoint("D"));
  trial.Rebuild(false);
  ASSERT_EQ(trial.markerCount, 4);
  EXPECT_FLOAT_EQ(trial.markers[0].red, 0.5f);
  EXPECT_EQ(Str(trial.GetName(4)), "D");
  EXPECT_EQ(Colour(trial.markers[3]), kYellow);
  trial.UpdatePosition();  // reads every record: the sanitizer sees any overrun
  ASSERT_TRUE(trial.data->RemovePoint(0));
  ASSERT_TRUE(trial.data->RemovePoint(0));
  trial.Rebuild(false);
  EXPECT_EQ(trial.markerCount, 2);
  trial.UpdatePosition();
  EXPECT_EQ(Str(trial.GetName(3)), "walk");
}

// Marker styles from the structure, then the settings file beside the trial on top.
TEST(TrialRebuild, MarkerStylesAndSettingsFile) {
  struct Case {
    std::string name;
    std::string dfn, vsk, dlp;
    std::vector<std::string> links;
    std::vector<std::vector<float>> colours;
    std::vector<float> sizes;
    bool others;
  };
  const std::string dlp =
      "[Display_Marker]\nCount=1\nred0=0.5\nsize0=0.02\n[Display_List]\nCount=1\nLink0=2-3\n";
  const Case cases[] = {
      {"no links", "", "", "", {}, {kCyan, kCyan, kCyan}, {0.015f, 0.015f, 0.015f}, true},
      {"descriptor links",
       "#S:1-2",
       "",
       "",
       {"1-2"},
       {kYellow, kYellow, kGreen},
       {0.015f, 0.015f, 0.012f},
       false},
      {"empty descriptor links",
       "#S:",
       "",
       "",
       {},
       {kCyan, kCyan, kCyan},
       {0.015f, 0.015f, 0.015f},
       true},
      // Point styles: a radius above 0.1 is in millimetres; colours from 0 to 255.
      {"skeleton styles",
       "",
       Skeleton(Marker("A", "255 0 0", "14") + Marker("B", "0 51 255", "0.02") +
                    Marker("C", "0 0 0", "5"),
                "<Stick MARKER1=\"A\" MARKER2=\"B\" RGB=\"0 0 0\"/>"),
       "",
       {"1-2"},
       {{1, 0, 0}, {0, 0.2f, 1}, kYellow},
       {0.014f, 0.02f, 0.015f},
       false},
      // The settings file comes after the structure and replaces it.
      {"settings file",
       "#S:1-2",
       "",
       dlp,
       {"2-3"},
       {{0.5f, 1, 0}, kYellow, kGreen},
       {0.02f, 0.015f, 0.012f},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrialFolder dir;
    const std::string path = dir.File("walk01.c3d");
    ASSERT_TRUE(WriteTrial(path));
    if (!c.dfn.empty()) dir.Write("walk01.dfn", "[DFN]\r\n" + c.dfn + "\r\n");
    if (!c.vsk.empty()) dir.Write("subject.vsk", c.vsk);
    if (!c.dlp.empty()) dir.Write("walk01.dlp", c.dlp);
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(path));
    EXPECT_EQ(Links(trial.structure), c.links);
    EXPECT_EQ(trial.showOtherMarkers, c.others);
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(Colour(trial.markers[i])[k], c.colours[i][k], 1e-6) << i << " " << k;
      EXPECT_FLOAT_EQ(trial.markers[i].size, c.sizes[i]) << i;
    }
    if (trial.structure) {
      EXPECT_EQ(trial.structure->markerStyles, trial.markers);
    }
    EXPECT_TRUE(dir.TempFiles().empty());
  }
}

TEST(TrialResetStructure, FromMarkerSetAndSkeletonFiles) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  trial.markers[0].red = 0.5f;
  trial.followMarker = 0;

  // Files that do not exist change nothing.
  EXPECT_FALSE(trial.ResetStructure(dir.File("absent.mkr")));
  EXPECT_FLOAT_EQ(trial.markers[0].red, 0.5f);
  EXPECT_EQ(trial.followMarker, 0);

  // A marker set that puts B first and links it to C: the points are reordered and the
  // records take their new names.
  const std::string mkr = dir.Write("set.mkr", "!MKR#1\n2\nB\nA\n1\nB,C\n");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(trial.ResetStructure(mkr));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reset structure  : " + mkr + "\n");
  EXPECT_EQ(trial.followMarker, -1);
  EXPECT_EQ(Str(trial.GetName(1)), "B");
  EXPECT_EQ(Str(trial.GetName(2)), "A");
  EXPECT_EQ(Links(trial.structure), std::vector<std::string>({"1-3"}));
  EXPECT_FALSE(trial.showOtherMarkers);
  EXPECT_EQ(Colour(trial.markers[0]), kYellow);  // records reset, then styled
  EXPECT_EQ(Colour(trial.markers[1]), kGreen);
  EXPECT_EQ(trial.structure->markerStyles, trial.markers);

  // A skeleton file with point styles.
  const std::string vsk =
      dir.Write("body.vsk", Skeleton(Marker("B", "0 0 255", "14") + Marker("A", "255 0 0", "9"),
                                     "<Stick MARKER1=\"B\" MARKER2=\"A\" RGB=\"0 0 0\"/>"));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(trial.ResetStructure(vsk));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Links(trial.structure), std::vector<std::string>({"1-2"}));
  EXPECT_EQ(Colour(trial.markers[0]), std::vector<float>({0, 0, 1}));
  EXPECT_FLOAT_EQ(trial.markers[0].size, 0.014f);
  EXPECT_FLOAT_EQ(trial.markers[1].size, 0.009f);
}

// The extension test is exact: body.VSK is no skeleton file. The structure goes, the markers
// are all shown in cyan, two warnings say why, and the result is still true.
TEST(TrialResetStructure, UnreadableFileLeavesNoStructure) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path));
  dir.Write("walk.dfn", "[DFN]\r\n#S:1-2\r\n");
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  ASSERT_NE(trial.structure, nullptr);
  const std::string vsk = dir.Write("body.VSK", Skeleton(Marker("A", "0 0 255", "14"), ""));
  trial.data->errorText[0] = 0;
  LogCapture log;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(trial.ResetStructure(vsk));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(trial.structure, nullptr);
  EXPECT_TRUE(trial.showOtherMarkers);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Colour(trial.markers[i]), kCyan);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].level, wxLOG_Warning);
  EXPECT_EQ(log.lines[0].function, "shapeC3D::ResetStructure");
  EXPECT_EQ(log.lines[0].text, "Error : ");
  EXPECT_EQ(log.lines[1].text, "Error loading marker file : " + vsk);

  // With warnings switched off nothing is logged.
  wxLog::SetLogLevel(wxLOG_Error);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(trial.ResetStructure(vsk));
  testing::internal::GetCapturedStdout();
  wxLog::SetLogLevel(wxLOG_Max);
  EXPECT_EQ(log.lines.size(), 2u);
}
