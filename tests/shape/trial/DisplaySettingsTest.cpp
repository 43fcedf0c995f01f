// The display-settings file: its text as written, and what reading a file does to the marker
// records and the stick structure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TrialFixture.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

namespace {

wxSegment* Segment(shapeC3D& trial, int index) {
  return dynamic_cast<wxSegment*>(trial.structure->GetSegment(index));
}

// The twelve lines of a marker block, in the order of the file.
std::string MarkerBlock(int i, const std::vector<std::string>& values) {
  const char* keys[] = {"size",     "red",  "green",      "blue",           "visible", "show_name",
                        "show_num", "zoom", "trajectory", "tajectory_size", "before",  "after"};
  std::string text;
  for (int k = 0; k < 12; ++k) text += keys[k] + std::to_string(i) + "=" + values[k] + "\n";
  return text;
}

// A loaded trial A, B, C with the links 1-2, in a folder of its own.
struct LinkedTrial {
  LinkedTrial() {
    EXPECT_TRUE(WriteTrial(dir.File("walk.c3d")));
    dir.Write("walk.dfn", "[DFN]\r\n#S:1-2\r\n");
    EXPECT_TRUE(trial.Load(dir.File("walk.c3d")));
  }
  // Reads the settings text through the object's file operation.
  void Read(const std::string& text) { trial.LoadDisplaySettingsFrom(dir.Write("in.dlp", text)); }

  TrialFolder dir;
  shapeC3D trial;
};

}  // namespace

// Keys, groups and order of a fresh file; numbers with "." in any locale.
TEST(DisplaySettings, FreshFileText) {
  const std::string expected =
      "[Display_Marker]\nCount=3\n" +
      MarkerBlock(0, {"0.0125", "0.25", "1", "0", "0", "1", "1", "4.5", "1", "1.5", "-1", "12"}) +
      MarkerBlock(1, {"0.015", "1", "1", "0", "1", "0", "0", "3", "0", "2", "0", "0"}) +
      MarkerBlock(2, {"0.012", "0", "1", "0", "1", "0", "0", "3", "0", "2", "0", "0"}) +
      "[Display_List]\nCount=1\nLink0=1-2\nName0=thigh\nShow0=0\nShow_marker0=1\n"
      "Color0_0=10\nColor0_1=20\nColor0_2=30\n";
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    if (!std::setlocale(LC_NUMERIC, locale)) {
      std::setlocale(LC_NUMERIC, "C");
      GTEST_SKIP() << "locale " << locale << " is not installed";
    }
    LinkedTrial t;
    MarkerDisplay& m = t.trial.markers[0];
    m.size = 0.0125f;
    m.red = 0.25f;
    m.visible = false;
    m.showName = m.showNumber = m.trajectory = true;
    m.zoom = 4.5f;
    m.trajectoryWidth = 1.5f;
    m.before = -1;
    m.after = 12;
    wxSegment* thigh = Segment(t.trial, 0);
    thigh->name = "thigh";
    thigh->visible = false;
    const int colour[3] = {10, 20, 30};
    thigh->SetColour(colour);
    t.trial.structure->modified = true;
    t.trial.SaveDisplaySettingsTo(t.dir.File("fresh.dlp"));
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(t.dir.Read("fresh.dlp"), expected);
    EXPECT_FALSE(t.trial.structure->IsModified());
  }
}

// What a marker block does to the records: counts above and below the markers, missing keys,
// the whole-number width, flags by their low 8 bits.
TEST(DisplaySettings, ReadsMarkerRecords) {
  struct Case {
    std::string name, text;
    std::function<void(shapeC3D&)> check;
  };
  const std::string links = "[Display_List]\nCount=1\nLink0=1-2\n";
  const Case cases[] = {
      {"count above the markers",
       "[Display_Marker]\nCount=5\nred0=0.1\nred1=0.2\nred2=0.3\nred3=0.4\nred4=0.5\n" + links,
       [](shapeC3D& t) {
         EXPECT_FLOAT_EQ(t.markers[0].red, 0.1f);
         EXPECT_FLOAT_EQ(t.markers[2].red, 0.3f);
       }},
      {"count below the markers", "[Display_Marker]\nCount=1\nred0=0.1\nred1=0.2\n" + links,
       [](shapeC3D& t) {
         EXPECT_FLOAT_EQ(t.markers[0].red, 0.1f);
         EXPECT_FLOAT_EQ(t.markers[1].red, 1.0f);
       }},
      {"no count", "[Display_Marker]\nred0=0.1\n" + links,
       [](shapeC3D& t) { EXPECT_FLOAT_EQ(t.markers[0].red, 1.0f); }},
      {"missing and unreadable keys keep the values",
       "[Display_Marker]\nCount=1\nsize0=0.02\nblue0=blue\nbefore0=x\n" + links,
       [](shapeC3D& t) {
         EXPECT_FLOAT_EQ(t.markers[0].size, 0.02f);
         EXPECT_FLOAT_EQ(t.markers[0].zoom, 4.0f);
         EXPECT_FLOAT_EQ(t.markers[0].blue, 0.5f);
         EXPECT_EQ(t.markers[0].before, 6);
       }},
      {"whole width", "[Display_Marker]\nCount=1\ntajectory_size0=2\n" + links,
       [](shapeC3D& t) { EXPECT_FLOAT_EQ(t.markers[0].trajectoryWidth, 2.0f); }},
      {"width with a fraction", "[Display_Marker]\nCount=1\ntajectory_size0=2.5\n" + links,
       [](shapeC3D& t) { EXPECT_FLOAT_EQ(t.markers[0].trajectoryWidth, 3.0f); }},
      {"flags by their low 8 bits",
       "[Display_Marker]\nCount=1\nvisible0=256\nshow_name0=257\nshow_num0=0\ntrajectory0=2\n"
       "before0=-1\nafter0=40\n" +
           links,
       [](shapeC3D& t) {
         EXPECT_FALSE(t.markers[0].visible);
         EXPECT_TRUE(t.markers[0].showName);
         EXPECT_FALSE(t.markers[0].showNumber);
         EXPECT_TRUE(t.markers[0].trajectory);
         EXPECT_EQ(t.markers[0].before, -1);
         EXPECT_EQ(t.markers[0].after, 40);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkedTrial t;
    t.trial.markers[0].zoom = 4;
    t.trial.markers[0].blue = 0.5f;
    t.trial.markers[0].trajectoryWidth = 3.7f;
    t.trial.markers[0].before = 6;
    t.trial.markers[0].showNumber = true;
    t.Read(c.text);
    c.check(t.trial);
    EXPECT_EQ(Links(t.trial.structure), std::vector<std::string>({"1-2"}));
  }
}

// Links are rebuilt from the non-empty texts; attributes go by position in the rebuilt list.
TEST(DisplaySettings, ReadsLinks) {
  LinkedTrial t;
  t.trial.structure->modified = true;
  t.Read(
      "[Display_List]\nCount=4\nLink0=1-2\nLink1=\nLink2=2-3\nLink3=1-9\n"
      "Name0=thigh\nShow0=0\nShow_marker0=0\nColor0_0=10\nColor0_2=30\n"
      "Name1=shank\nShow1=1\nShow_marker1=5\nColor1_0=1\nColor1_1=2\nColor1_2=3\n"
      "Name2=unused\nColor2_0=7\n");
  ASSERT_EQ(Links(t.trial.structure), std::vector<std::string>({"1-2", "2-3"}));
  EXPECT_FALSE(t.trial.structure->IsModified());
  EXPECT_EQ(t.trial.structure->markerStyles, t.trial.markers);
  wxSegment* thigh = Segment(t.trial, 0);
  EXPECT_EQ(Str(thigh->name), "thigh");
  EXPECT_FALSE(thigh->visible);
  EXPECT_FALSE(thigh->showMarkers);
  EXPECT_EQ(std::vector<int>(thigh->colour, thigh->colour + 3), std::vector<int>({10, 255, 30}));
  wxSegment* shank = Segment(t.trial, 1);
  EXPECT_EQ(Str(shank->name), "shank");
  EXPECT_TRUE(shank->visible);
  EXPECT_TRUE(shank->showMarkers);
  EXPECT_EQ(std::vector<int>(shank->colour, shank->colour + 3), std::vector<int>({1, 2, 3}));
}

// Files that leave no link: the trial ends without a structure, the records still read.
TEST(DisplaySettings, NoLinksNoStructure) {
  const std::string files[] = {
      "[Display_Marker]\nCount=1\nred0=0.5\n",
      "[Display_Marker]\nCount=1\nred0=0.5\n[Display_List]\nCount=2\nLink0=0-1\nLink1=x\n",
      "[Display_Marker]\nCount=1\nred0=0.5\n[Display_List]\nCount=0\nLink0=1-2\n",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    LinkedTrial t;
    t.Read(text);
    EXPECT_EQ(t.trial.structure, nullptr);
    EXPECT_FLOAT_EQ(t.trial.markers[0].red, 0.5f);
  }
  // A trial without links writes no link group.
  LinkedTrial t;
  t.Read(files[0]);
  t.trial.SaveDisplaySettingsTo(t.dir.File("out.dlp"));
  EXPECT_EQ(t.dir.Read("out.dlp").find("Display_List"), std::string::npos);
}

// Damaged or hostile files: a count of billions costs nothing, texts are taken as written.
TEST(DisplaySettings, HostileFile) {
  LinkedTrial t;
  t.Read(
      "[Display_Marker]\nCount=2147483647\nred0=0.5\n"
      "[Display_List]\nCount=2147483647\nLink2000000000=2-3\nLink07=1-3\nName0=$HOME %s\n");
  EXPECT_EQ(Links(t.trial.structure), std::vector<std::string>({"2-3"}));
  EXPECT_EQ(Str(Segment(t.trial, 0)->name), "$HOME %s");
  EXPECT_FLOAT_EQ(t.trial.markers[0].red, 0.5f);
  t.trial.SaveDisplaySettingsTo(t.dir.File("out.dlp"));
  LinkedTrial again;
  again.trial.LoadDisplaySettingsFrom(t.dir.File("out.dlp"));
  EXPECT_EQ(Str(Segment(again.trial, 0)->name), "$HOME %s");
}

namespace {

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A save that cannot be written (a full disk) keeps the old file whole, leaves nothing beside
// it, and says which file and why.
TEST(DisplaySettings, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  LinkedTrial t;
  const std::string old = "[Display_Marker]\nCount=1\nred0=0.5\n";
  const std::string path = t.dir.Write("walk.dlp", old);
  const std::vector<std::string> before = Names(t.dir.Path());
  LogCapture log;
  {
    FileSizeLimit full(0);
    EXPECT_FALSE(t.trial.SaveDisplaySettingsTo(path));
  }
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, wxLOG_Error);
  EXPECT_EQ(log.lines[0].text, "Unable to save " + path + ": " + FileSizeLimit::Reason());
  EXPECT_EQ(t.dir.Read("walk.dlp"), old);
  EXPECT_EQ(Names(t.dir.Path()), before);
  EXPECT_TRUE(t.trial.SaveDisplaySettingsTo(path));
  EXPECT_NE(t.dir.Read("walk.dlp"), old);
}

// A save killed at any moment leaves the old file or the new one, and the next save leaves
// nothing else beside the trial. The child saves the settings again and again until it is
// killed, after a different delay each round.
TEST(DisplaySettings, ASaveKilledAtAnyMomentLeavesNothingBehind) {
  LinkedTrial t;
  const std::string path = t.dir.File("walk.dlp");
  ASSERT_TRUE(t.trial.SaveDisplaySettingsTo(path));
  const std::string old = t.dir.Read("walk.dlp");
  t.trial.markers[0].red = 0.25f;
  ASSERT_TRUE(t.trial.SaveDisplaySettingsTo(t.dir.File("fresh.dlp")));
  const std::string fresh = t.dir.Read("fresh.dlp");
  std::filesystem::remove(t.dir.File("fresh.dlp"));
  const std::vector<std::string> names = Names(t.dir.Path());
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    t.dir.Write("walk.dlp", old);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      wxLogNull quiet;
      for (bool told = false;; told = true) {
        if (!t.trial.SaveDisplaySettingsTo(path)) _exit(2);
        if (!told && write(ready[1], "x", 1) != 1) _exit(3);
      }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    usleep(useconds_t(round * 300));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed on its own: " << WEXITSTATUS(status);
    const std::string content = t.dir.Read("walk.dlp");
    EXPECT_TRUE(content == old || content == fresh) << content;
    ASSERT_TRUE(t.trial.SaveDisplaySettingsTo(path));
    EXPECT_EQ(Names(t.dir.Path()), names);
  }
}
