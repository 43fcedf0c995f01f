#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "C3DFile/skeleton/Structure.h"
#include "MarkerSetFixture.h"

using marker_set_test::Sample;
using marker_set_test::ScratchFolder;
using marker_set_test::Trial;
using Strings = std::vector<std::string>;

namespace {

void ExpectDataFrom(Trial& t, const std::vector<int>& origins) {
  ASSERT_EQ(t.data.GetNumPoints(), int(origins.size()));
  for (int p = 0; p < int(origins.size()); ++p)
    for (int f = 0; f < 2; ++f)
      for (int d = 0; d < 3; ++d)
        EXPECT_EQ(t.data.points->Get(p * 3 + d, f), Sample(origins[p], f, d)) << p;
}

std::string Written(Trial& t, bool version1) {
  std::ostringstream out;
  t.Files().WriteMkr(out, version1, nullptr);
  return out.str();
}

}  // namespace

TEST(MarkerSetFile, Version) {
  ScratchFolder dir;
  const struct {
    const char* text;
    int version;
  } cases[] = {
      {"\n  \t\n  !mkr#2  \r\n", 2}, {"!MKR#1\n2\n", 1}, {"!MKR#3\n", 0}, {" \n\n", -1}, {"", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMarkerSetFiles::GetMkrVersion(dir.Write("v.mkr", c.text).c_str()), c.version)
        << c.text;
  EXPECT_EQ(TMarkerSetFiles::GetMkrVersion(dir.File("absent.mkr").c_str()), -1);
}

TEST(MarkerSetFile, TrimAndLines) {
  // Only blanks and control characters go: a name that begins or ends in a byte above 127
  // (UTF-8 or Latin-1) is kept whole, as the trial's labels are.
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"\x01 \tname \xC3\xA9\r\n", "name \xC3\xA9"},
      {"\xC3\x89paule\t", "\xC3\x89paule"},
      {" Kn\xE9\xB0 ", "Kn\xE9\xB0"},
  };
  for (const auto& c : cases) {
    char text[32];
    snprintf(text, sizeof text, "%s", c.text);
    TMarkerSetFiles::TrimBlanks(text);
    EXPECT_STREQ(text, c.trimmed) << c.text;
  }

  std::istringstream in("\n \nfirst \n" + std::string(3000, 'x') + "\nnext\n");
  char line[TMarkerSetFiles::kLineSize];
  ASSERT_TRUE(TMarkerSetFiles::ReadNonBlankLine(in, line));
  EXPECT_STREQ(line, "first");
  EXPECT_FALSE(TMarkerSetFiles::ReadNonBlankLine(in, line));  // an over-long line ends the file
  EXPECT_FALSE(TMarkerSetFiles::ReadNonBlankLine(in, line));
}

TEST(MarkerSetFile, Version1RelabelsAndRemapsLinks) {
  ScratchFolder dir;
  const struct {
    const char* text;
    Strings labels;
    std::vector<int> origins;
    const char* structure;
  } cases[] = {
      // The pair is remapped; the single point of the second link is not.
      {"!MKR#1\n\n2\nB\tback\nA left\n\n2\nA,  B\nC\n", {"B", "A", "C"}, {1, 0, 2}, "2-1"},
      // Unknown names are skipped; the points the set does not name follow in trial order.
      {"!MKR#1\n2\nX\nC\n1\nC,X\n", {"C", "A", "B"}, {2, 0, 1}, "old"},
      // A name listed twice keeps its first place.
      {"!MKR#1\n3\nB\nB\nA\n0\n", {"B", "A", "C"}, {1, 0, 2}, "old"},
      // Only single points: the links in trial numbers are kept.
      {"!MKR#1\n1\nB\n2\nC\nA\n", {"B", "A", "C"}, {1, 0, 2}, "3,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Trial t({"A", "B", "C"});
    strcpy(t.structureText, "old");
    const std::string path = dir.Write("set.mkr", c.text);
    TStructure s(nullptr, 0, 0.0f);
    ASSERT_TRUE(t.Files().ReadMkrFile(path.c_str(), nullptr, &s));
    EXPECT_EQ(t.Labels(), c.labels);
    ExpectDataFrom(t, c.origins);
    EXPECT_STREQ(t.structureText, c.structure);
    EXPECT_STREQ(t.markerSetPath, path.c_str());
  }

  // Without auto-labelling the links use the trial's own numbers and nothing moves.
  Trial t({"A", "B", "C"});
  TStructure s(nullptr, 0, 0.0f);
  const std::string path = dir.Write("set.mkr", "!MKR#1\n2\nB\nA\n2\nA,B\nC\n");
  ASSERT_TRUE(t.Files(false).ReadMkrFile(path.c_str(), nullptr, &s));
  EXPECT_EQ(t.Labels(), (Strings{"A", "B", "C"}));
  EXPECT_STREQ(t.structureText, "1-2,3");
  EXPECT_EQ(s.GetSegmentCount(), 2);
}

TEST(MarkerSetFile, DescriptionsFollowTheirPoints) {
  ScratchFolder dir;
  Trial t({"A", "B", "C"});
  t.data.pointDescriptions = new TLabelList;
  for (const char* d : {"hip", "knee", "ankle"})
    t.data.pointDescriptions->Add(TLabelItem(t.data.pointDescriptions->count + 1, d));
  ASSERT_TRUE(
      t.Files().ReadMkrFile(dir.Write("d.mkr", "!MKR#1\n1\nC\n0\n").c_str(), nullptr, nullptr));
  char description[256];
  t.data.GetPointDescription(description, 0);
  EXPECT_STREQ(description, "ankle");
  t.data.GetPointDescription(description, 1);
  EXPECT_STREQ(description, "hip");
}

TEST(MarkerSetFile, LongLinkListsKeepWholeLinks) {
  ScratchFolder dir;
  std::string text = "!MKR#1\n2\nA\nB10\n1500\n";
  for (int k = 0; k < 1500; ++k) text += "A,B10\n";
  Trial t({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10"});
  ASSERT_TRUE(t.Files(false).ReadMkrFile(dir.Write("long.mkr", text).c_str(), nullptr, nullptr));
  const std::string kept = t.structureText;
  EXPECT_LE(kept.size(), 2559u);
  EXPECT_GT(kept.size(), 2500u);
  EXPECT_EQ(kept.substr(kept.size() - 5), ",1-11");
  EXPECT_EQ(kept.size() % 5, 4u);  // only whole "1-11" links, joined by ","
}

TEST(MarkerSetFile, UnusableFilesChangeNothing) {
  ScratchFolder dir;
  const char* cases[] = {
      "!MKR#2x\n",          // neither version
      "!MKR#1\n",           // no marker count
      "!MKR#1\n0\nA\n0\n",  // no markers
      "!MKR#1\n3\nA\nB\n",  // fewer marker lines than announced
      "!MKR#1\n2\nB\nA\n",  // no link count
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Trial t({"A", "B", "C"});
    strcpy(t.structureText, "1-2");
    EXPECT_FALSE(t.Files().ReadMkrFile(dir.Write("bad.mkr", text).c_str(), nullptr, nullptr));
    EXPECT_EQ(t.Labels(), (Strings{"A", "B", "C"}));
    ExpectDataFrom(t, {0, 1, 2});
    EXPECT_STREQ(t.structureText, "1-2");
    EXPECT_EQ(t.markerSetPath, nullptr);
  }
}

TEST(MarkerSetFile, Version2Links) {
  ScratchFolder dir;
  const struct {
    const char* text;
    const char* section;
    Strings labels;
    const char* structure;
    const char* error;
  } cases[] = {
      {"!MKR#2\n[Autolabel]\nA\nB\nC\nA,B,C\n", nullptr, {"A", "B", "C"}, "1-2-3-1", ""},
      // Reordered: the chain is written in the new numbers.
      {"!MKR#2\n[autolabel]\nC\nA\nB\nA,B,C\n", nullptr, {"C", "A", "B"}, "2-3-1-2", ""},
      // A key line of the default section stands for its names; unknown names are left out
      // of a chain, a chain must start on a known one, a single name is no link.
      {"!MKR#2\n[Autolabel]\nA\nB\nC\nPair=A, B\nX,A\nB,X,C\nC\n",
       nullptr,
       {"A", "B", "C"},
       "1-2,2-3",
       ""},
      // In another section a key line ends the section.
      {"!MKR#2\n[Autolabel]\nA\n[Legs]\nA\nB\nC\nA,B\nPair=B,C\nB,C\n",
       "[Legs]",
       {"A", "B", "C"},
       "1-2",
       ""},
      // A description holding "," ends the marker list: B is not taken as a name.
      {"!MKR#2\n[Autolabel]\nC\nA\tleft, front\nB\nC,A\n", nullptr, {"C", "A", "B"}, "1-2", ""},
      // The marker list runs to the end of the file: success without links.
      {"!MKR#2\n[Autolabel]\nA\nB\n",
       nullptr,
       {"A", "B", "C"},
       "old",
       "Unable to read line from mkr file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Trial t({"A", "B", "C"});
    strcpy(t.structureText, "old");
    TStructure s(nullptr, 0, 0.0f);
    ASSERT_TRUE(t.Files().ReadMkrFile(dir.Write("v2.mkr", c.text).c_str(), c.section, &s));
    EXPECT_EQ(t.Labels(), c.labels);
    EXPECT_STREQ(t.structureText, c.structure);
    EXPECT_STREQ(t.data.errorText, c.error);
  }
}

TEST(MarkerSetFile, Version2Errors) {
  ScratchFolder dir;
  const struct {
    const char* text;
    const char* section;
    const char* error;
  } cases[] = {
      {"!MKR#2\n[Autolabel]\nA\n", "[Walk]", "Unable to find section : [Walk]"},
      {"!MKR#2\n[Autolabel]\nX\nY\nX,Y\n", nullptr, "Unable to find markers !"},
  };
  for (const auto& c : cases) {
    Trial t({"A", "B", "C"});
    strcpy(t.structureText, "old");
    EXPECT_FALSE(t.Files().ReadMkrFile(dir.Write("e.mkr", c.text).c_str(), c.section, nullptr));
    EXPECT_STREQ(t.data.errorText, c.error);
    EXPECT_STREQ(t.structureText, "old");
    EXPECT_EQ(t.markerSetPath, nullptr);
  }
  Trial t({"A"});
  EXPECT_FALSE(t.Files().ReadMkrFile(dir.File("absent.mkr").c_str(), nullptr, nullptr));
  EXPECT_FALSE(t.Files().ReadMkrFile(nullptr, nullptr, nullptr));  // no path at all
}

TEST(MarkerSetFile, Version2Subjects) {
  ScratchFolder dir;
  Trial t({"S1:A", "S1:B", "S2:A", "S2:B", "S2:C"});
  t.data.usesPrefixes = true;
  t.data.subjectsUsed = 2;
  t.data.subjectNames = new TLabelList;
  t.data.subjectNames->Add(TLabelItem(1, "S1"));
  t.data.subjectNames->Add(TLabelItem(2, "S2"));
  TStructure s(nullptr, 0, 0.0f);
  const std::string path =
      dir.Write("subjects.mkr", "!MKR#2\n[Autolabel]\nA\nB\nC\nA, B,C\nB,C\n[Other]\nA,C\n");
  ASSERT_TRUE(t.Files().ReadMkrFile(path.c_str(), nullptr, &s));
  // S1 has no C: its chains lose it, the second down to a single point.
  EXPECT_STREQ(t.structureText, "1-2,2,3-4-5-3,4-5");
  EXPECT_EQ(s.GetSegmentCount(), 4);
  ExpectDataFrom(t, {0, 1, 2, 3, 4});  // no relabelling across subjects

  Trial shortFile({"S1:A", "S1:B", "S2:A"});
  shortFile.data.usesPrefixes = true;
  shortFile.data.subjectsUsed = -2;
  shortFile.data.subjectNames = new TLabelList;
  shortFile.data.subjectNames->Add(TLabelItem(1, "S1"));
  strcpy(shortFile.structureText, "old");
  ASSERT_TRUE(shortFile.Files().ReadMkrFile(
      dir.Write("short.mkr", "!MKR#2\n[Autolabel]\nA\n").c_str(), nullptr, nullptr));
  EXPECT_STREQ(shortFile.data.errorText, "Unable to read mkr file");
  EXPECT_STREQ(shortFile.structureText, "old");
}

TEST(MarkerSetFile, WritesBothVersions) {
  Trial t({"A", "B", "C", "D"});
  t.data.pointDescriptions = TC3DData::CreateLabelList(4, nullptr);
  t.data.pointDescriptions->SetName(0, "left hip");
  t.data.pointDescriptions->SetName(1, "");
  t.data.pointDescriptions->SetName(2, "");
  t.data.pointDescriptions->SetName(3, "");
  strcpy(t.structureText, "1-2-3-1,4,2-4");
  EXPECT_EQ(Written(t, false), "!MKR#2\n[Autolabel]\nA\tleft hip\nB\nC\nD\n\nA,B,C\nD\nB,D\n");
  EXPECT_EQ(Written(t, true), "!MKR#1\n4\nA\tleft hip\nB\nC\nD\n\n5\nA,B\nB,C\nC,A\nD\nB,D\n");

  // Counts follow the lines written: a point sharing an earlier point's label is left out,
  // and so are the segments a parse error leaves empty.
  Trial same({"A", "B", "a"});
  strcpy(same.structureText, "1-2,0-1,3");
  EXPECT_EQ(Written(same, true), "!MKR#1\n2\nA\nB\n\n1\nA,B\n");
  same.structureText[0] = 0;
  EXPECT_EQ(Written(same, false), "!MKR#2\n[Autolabel]\nA\nB\n");
}

TEST(MarkerSetFile, RoundTripPutsAnotherTrialInOrder) {
  ScratchFolder dir;
  for (bool version1 : {true, false}) {
    SCOPED_TRACE(version1);
    Trial source({"B", "A", "C"});
    strcpy(source.structureText, "1-2,2-3");
    source.data.path = owned_text::NewText(dir.File("source.c3d").c_str());
    source.Files().WriteMkrFile(nullptr, version1);
    owned_text::FreeText(source.data.path);
    ASSERT_STREQ(source.markerSetPath, dir.File("source.mkr").c_str());

    Trial target({"A", "B", "C"});
    ASSERT_TRUE(target.Files().ReadMkrFile(source.markerSetPath, nullptr, nullptr));
    EXPECT_EQ(target.Labels(), (Strings{"B", "A", "C"}));
    ExpectDataFrom(target, {1, 0, 2});
    EXPECT_STREQ(target.structureText, "1-2,2-3");
  }
}

TEST(MarkerSetFile, WriteMkrFileTargets) {
  ScratchFolder dir;
  Trial flat({"A"});
  flat.data.dimension = 2;
  const std::string path = dir.File("flat.trc");
  EXPECT_EQ(flat.Files().WriteMkrFile(path.c_str(), true), path.c_str());
  EXPECT_EQ(flat.markerSetPath, nullptr);
  EXPECT_FALSE(TMarkerSetFiles::FileExists(dir.File("flat.mkr").c_str()));

  Trial t({"A"});
  const std::string unwritable = dir.File("no/such/folder/walk.c3d");
  t.Files().WriteMkrFile(unwritable.c_str(), false);
  EXPECT_EQ(t.markerSetPath, nullptr);
  t.Files().WriteMkrFile(path.c_str(), false);
  EXPECT_STREQ(t.markerSetPath, dir.File("flat.mkr").c_str());
  EXPECT_EQ(dir.Read("flat.mkr"), "!MKR#2\n[Autolabel]\nA\n");
}
