/*
 * Tests how a trial finds the files that name and order its markers, and what it takes from them.
 * Each test fills a scratch folder with small skeleton and marker set files, builds a trial whose
 * path lies in that folder, runs the search and then checks the label order, the path chosen and
 * the stick text. Labels found in a file move to the front in the file's order, and the trial's
 * remaining labels follow.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "C3DFile/skeleton/Structure.h"
#include "MarkerSetFixture.h"

using marker_set_test::ScratchFolder;
using marker_set_test::Trial;
using Strings = std::vector<std::string>;

namespace {

// Lists B before A, the reverse of the trial's order, so that a reordering shows in the labels.
const char* kSkeletonBA =
    "<KinematicModel><MarkerSet><Markers><M NAME=\"B\"/><M NAME=\"A\"/></Markers>"
    "<Sticks><S MARKER1=\"A\" MARKER2=\"B\"/></Sticks></MarkerSet></KinematicModel>";

// Adds a text parameter holding one string, with the dimensions length by 1. The length must fit
// in one byte, so the text may have at most 255 characters.
void AddStrings(TC3DGroup* group, const char* name, const std::string& text) {
  const uchar dims[2] = {uchar(text.size()), 1};
  group->AddParam(new TC3DParam(name, -1, dims, 2, text.data(), 1, false));
}

// A trial A, B, C read from folder/walk.c3d, with the subject's marker set and display set
// when given.
struct FiledTrial : Trial {
  // Only the path is set; walk.c3d itself is not written, as the search needs just its folder. A
  // display set is ignored unless a marker set is given too.
  FiledTrial(const std::string& folder, const char* markerSet = nullptr,
             const char* displaySet = nullptr)
      : Trial({"A", "B", "C"}) {
    data.path = owned_text::NewText((folder + "/walk.c3d").c_str());
    if (!markerSet) return;
    data.AddGroup("SUBJECTS", 3, false);
    AddStrings(data.FindGroup("SUBJECTS"), "MARKER_SETS", markerSet);
    if (displaySet) AddStrings(data.FindGroup("SUBJECTS"), "DISPLAY_SETS", displaySet);
  }
};

// Compared before and after a search, to show that the search leaves the process in the folder it
// started from.
std::string WorkingDirectory() {
  return std::filesystem::current_path().string();
}

}  // namespace

// In the first block the labels become B, A, C, so the stick from A to B joins points 2 and 1 and
// reads "2-1". In the second block the [Legs] list gives C, A, B, and the same stick reads "2-3";
// taking the [Autolabel] list instead would leave A in front.
TEST(AutoLabel, SubjectMarkerSetBesideTheTrial) {
  ScratchFolder dir;
  const std::string cwd = WorkingDirectory();
  {
    // The skeleton named by the marker set wins, whatever the case of its file name.
    const std::string vsk = dir.Write("GAIT.VSK", kSkeletonBA);
    dir.Write("gait.mkr", "!MKR#1\n1\nC\n0\n");
    FiledTrial t(dir.Path(), "Gait", "Legs");
    TStructure s(nullptr, 0, 0.0f);
    t.Files().LoadStructure(&s);
    EXPECT_EQ(t.Labels(), (Strings{"B", "A", "C"}));
    EXPECT_STREQ(t.markerSetPath, vsk.c_str());
    EXPECT_STREQ(t.structureText, "2-1");
    EXPECT_TRUE(s.HasPointStyles());
    EXPECT_STREQ(t.formatText, "Format Intel Float");
  }
  {
    // A file that is not a skeleton gives way to the marker set, read in the display set.
    dir.Write("GAIT.VSK", "<Other/>");
    const std::string mkr = dir.Write("gait.mkr", "!MKR#2\n[Autolabel]\nA\n[Legs]\nC\nA\nB\nA,B\n");
    FiledTrial t(dir.Path(), "Gait", "Legs");
    t.Files().LoadStructure(nullptr);
    EXPECT_EQ(t.Labels(), (Strings{"C", "A", "B"}));
    EXPECT_STREQ(t.markerSetPath, mkr.c_str());
    EXPECT_STREQ(t.structureText, "2-3");
  }
  EXPECT_EQ(WorkingDirectory(), cwd);
}

// The set name matches no file, so the search falls back on what the folder holds. A.MKR precedes
// b.mkr although it was written later. The skeleton a.vsk would give the same labels, so it is the
// path check that tells which file was used.
TEST(AutoLabel, SearchTakesTheFirstFileInNameOrder) {
  ScratchFolder dir;
  const std::string cwd = WorkingDirectory();
  dir.Write("b.mkr", "!MKR#1\n1\nC\n0\n");
  const std::string first = dir.Write("A.MKR", "!MKR#1\n1\nB\n0\n");
  dir.Write("a.vsk", kSkeletonBA);
  FiledTrial t(dir.Path(), "Unknown");
  t.Files().LoadStructure(nullptr);
  EXPECT_EQ(t.Labels(), (Strings{"B", "A", "C"}));
  EXPECT_STREQ(t.markerSetPath, first.c_str());
  EXPECT_EQ(WorkingDirectory(), cwd);
}

// The subject PAT selects pat.vsk, whatever its case, although a.vsk comes first by name. Without
// a subject a.vsk is taken, and its single marker C moves to the front.
TEST(AutoLabel, SkeletonSearchPrefersTheFirstSubject) {
  ScratchFolder dir;
  dir.Write("a.vsk",
            "<KinematicModel><MarkerSet><Markers><M NAME=\"C\"/></Markers></MarkerSet>"
            "</KinematicModel>");
  const std::string own = dir.Write("pat.vsk", kSkeletonBA);
  FiledTrial t(dir.Path());
  t.data.subjectNames = new TLabelList;
  t.data.subjectNames->Add(TLabelItem(1, "PAT"));
  EXPECT_TRUE(t.Files().FindVskFile(dir.Path().c_str(), nullptr));
  EXPECT_STREQ(t.markerSetPath, own.c_str());

  FiledTrial other(dir.Path());
  EXPECT_TRUE(other.Files().FindVskFile(dir.Path().c_str(), nullptr));
  EXPECT_STREQ(other.markerSetPath, dir.File("a.vsk").c_str());
  EXPECT_EQ(other.Labels(), (Strings{"C", "A", "B"}));
}

// With an empty folder the structure comes from the callback, which stands in for the descriptor
// reader. It must be called exactly once, with true only when the trial names no model of its own.
// The text "1-3" it supplies becomes one segment.
TEST(AutoLabel, WithoutSideFilesTheDescriptorGivesTheStructure) {
  ScratchFolder dir;
  const struct {
    bool model;  // the trial names a model of its own
    int processor;
    bool integer;
    const char* format;
  } cases[] = {
      {false, kProcessorIntel, false, "Format Intel Float"},
      {true, kProcessorDec, true, "Format DEC Integer"},
      {false, kProcessorSgi, false, "Format SGI/MIPS Float"},
      {false, 7, true, "Format  Integer"},
  };
  for (const auto& c : cases) {
    FiledTrial t(dir.Path());
    if (c.model) t.data.dfnModel = owned_text::NewText("body.kv4");
    t.data.processor = c.processor;
    t.data.integerData = c.integer;
    t.data.invalidValue = 2.75f;
    TMarkerSetFiles files = t.Files();
    std::vector<bool> calls;
    files.readDescriptorExtras = [&](bool readScripts) {
      calls.push_back(readScripts);
      strcpy(t.structureText, "1-3");
      return true;
    };
    TStructure s(nullptr, 0, 0.0f);
    files.LoadStructure(&s);
    EXPECT_EQ(calls, std::vector<bool>{!c.model});
    EXPECT_EQ(s.GetSegmentCount(), 1);
    // The structure receives the invalid value cut to a whole number: 2.75 becomes 2.
    EXPECT_EQ(s.invalidValue, 2.0f);
    EXPECT_STREQ(t.formatText, c.format);
    EXPECT_EQ(t.markerSetPath, nullptr);
  }

  Trial empty({});  // no points: nothing happens, not even the format text
  delete empty.data.points;
  empty.data.points = nullptr;
  empty.data.path = owned_text::NewText(dir.File("walk.c3d").c_str());
  TMarkerSetFiles files = empty.Files();
  bool called = false;
  // Records the call and returns true in one expression.
  files.readDescriptorExtras = [&](bool) { return called = true; };
  files.LoadStructure(nullptr);
  EXPECT_FALSE(called);
  EXPECT_EQ(empty.formatText, nullptr);
}

// Both the marker set and the subject name point one folder up, where matching files do exist, so
// following either name would change the labels. The trial's own folder is empty, so the fallback
// search finds nothing either.
TEST(AutoLabel, NamesFromTheTrialStayInItsFolder) {
  ScratchFolder dir;
  std::filesystem::create_directory(dir.File("trial"));
  dir.Write("elsewhere.vsk", kSkeletonBA);
  dir.Write("elsewhere.mkr", "!MKR#1\n1\nB\n0\n");
  FiledTrial t(dir.File("trial"), "../elsewhere");
  t.data.subjectNames = new TLabelList;
  t.data.subjectNames->Add(TLabelItem(1, "../elsewhere"));
  t.Files().LoadStructure(nullptr);
  EXPECT_EQ(t.markerSetPath, nullptr);
  EXPECT_EQ(t.Labels(), (Strings{"A", "B", "C"}));
}
