// Binary track files: records, labels, links and frames, the refusals, and entries that must
// not land in another frame's data.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "C3DFile/DataFile.h"
#include "TrackFixture.h"

namespace {

using track_test::ScratchFolder;
using track_test::TrbWriter;

std::string Label(TDataFile& trial, int point) {
  char text[256];
  trial.GetPointLabel(text, point);
  return text;
}

// Markers 1, 2 and 5 (a gap), two links, frames 1 and 3.
TrbWriter Walk() {
  TrbWriter w(120.0f);
  w.Marker(1, std::string("A\0\0\0\0\0\0\0", 8));
  w.Marker(2, std::string("B  \0\0\0\0\0", 8));  // NULs after blanks: the blanks stay
  w.Marker(5, std::string("C\0\0\0    ", 8));    // blanks after NULs: both go
  w.Link(1, 2).Link(2, 3).Data();
  w.Frame(1, {{1, 1, 2, 3, 0.5f}, {5, 4, 5, 6, 0.25f}});  // 4L - 12 = 48: two entries
  w.Frame(3, {{2, 7, 8, 9, 1}, {1, 10, 11, 12, 2}}, 44);  // the last entry lacks its unused tail
  return w;
}

TEST(TrbFile, ReadsMarkersLinksAndFrames) {
  ScratchFolder dir;
  TDataFile trial;
  ASSERT_TRUE(trial.ReadTrb(dir.Write("walk.trb", Walk().Text()).c_str()));

  EXPECT_EQ(trial.dimension, 4);
  EXPECT_FLOAT_EQ(trial.pointRate, 120.0f);
  ASSERT_EQ(trial.points->GetRows(), 20);  // highest marker 5, gaps included
  ASSERT_EQ(trial.points->GetCols(), 3);   // highest frame 3
  ASSERT_EQ(trial.pointLabels->count, 3);
  EXPECT_EQ(Label(trial, 0), "A");
  EXPECT_EQ(Label(trial, 1), "B  ");
  EXPECT_EQ(Label(trial, 2), "C");
  EXPECT_STREQ(trial.structureText, "1-2,2-3");

  const double frame1[20] = {1, 2, 3, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 0.25};
  const double frame3[20] = {10, 11, 12, 2, 7, 8, 9, 1};
  for (int r = 0; r < 20; ++r) {
    EXPECT_EQ(trial.points->Get(r, 0), frame1[r]) << "row " << r;
    EXPECT_EQ(trial.points->Get(r, 1), 0.0) << "row " << r;  // frame 2 is not in the file
    EXPECT_EQ(trial.points->Get(r, 2), frame3[r]) << "row " << r;
  }
}

TEST(TrbFile, StructureTextIsEmptiedByEveryRead) {
  ScratchFolder dir;
  TDataFile trial;
  ASSERT_TRUE(trial.ReadTrb(dir.Write("a.trb", Walk().Text()).c_str()));
  TrbWriter plain;
  plain.Marker(1, "M1").Data().Frame(1, {{1, 1, 1, 1, 0}});
  ASSERT_TRUE(trial.ReadTrb(dir.Write("b.trb", plain.Text()).c_str()));
  EXPECT_STREQ(trial.structureText, "");
}

// Marker number 0 would write into the frame before, a number above the highest into the frame
// after, and frame 0 into no frame at all: such entries are skipped.
TEST(TrbFile, EntriesOutsideTheMatrixAreSkipped) {
  TrbWriter w;
  w.Marker(1, "P1").Marker(2, "P2").Data();
  // Each wrong entry comes after the good data it would overwrite.
  w.Frame(2, {{0, 98, 98, 98, 98}, {1, 2, 2, 2, 2}});  // 0 reaches back into frame 1
  w.Frame(1, {{1, 1, 1, 1, 1}, {3, 99, 99, 99, 99}});  // 3 reaches forward into frame 2
  w.Frame(0, {{3, 90, 90, 90, 90}});                   // column -1, marker 3: frame 1
  ScratchFolder dir;
  TDataFile trial;
  ASSERT_TRUE(trial.ReadTrb(dir.Write("t.trb", w.Text()).c_str()));
  ASSERT_EQ(trial.points->GetRows(), 8);
  ASSERT_EQ(trial.points->GetCols(), 2);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(trial.points->Get(k, 0), 1.0);
    EXPECT_EQ(trial.points->Get(4 + k, 0), 0.0);
    EXPECT_EQ(trial.points->Get(k, 1), 2.0);
    EXPECT_EQ(trial.points->Get(4 + k, 1), 0.0);
  }
}

TEST(TrbFile, RefusesMalformedFilesAndLeavesTheTrial) {
  auto valid = [] {
    TrbWriter w;
    w.Marker(1, "P1").Data().Frame(1, {{1, 1, 1, 1, 0}});
    return w.Text();
  };
  const struct {
    const char* what;
    std::function<std::string()> bytes;
  } cases[] = {
      {"wrong magic",
       [&] {
         std::string t = valid();
         t[4] = 0;
         return t;
       }},
      {"wrong header tag",
       [&] {
         std::string t = valid();
         t[12] = 0x02;
         return t;
       }},
      {"header count not 1",
       [&] {
         std::string t = valid();
         t[14] = 2;
         return t;
       }},
      {"marker record of length 0",
       [] {
         TrbWriter w;
         w.Raw().Word(0x010C).Word(0).Word(1).Word(0);
         w.Data().Frame(1, {{1, 1, 1, 1, 0}});
         return w.Text();
       }},
      {"link record of length 1",
       [] {
         TrbWriter w;
         w.Marker(1, "P1");
         w.Raw().Word(0x010D).Word(1).Word(0).Word(1).Word(1).Word(0);
         w.Data().Frame(1, {{1, 1, 1, 1, 0}});
         return w.Text();
       }},
      {"frame tag not 0x0600",
       [&] {
         std::string t = valid();
         t[t.size() - 32] = 0x07;
         return t;
       }},
      {"frame record below 3 units",
       [] {
         TrbWriter w;
         w.Marker(1, "P1").Data();
         w.Raw().Word(0).Word(0).Word(0x0600).Word(1).Word(2).Word(0);
         return w.Text();
       }},
      {"lengths do not cover the data", [&] { return valid() + "xyzw"; }},
      {"data section cut short",
       [&] {
         std::string t = valid();
         t.resize(t.size() - 4);
         return t;
       }},
      {"no marker record",
       [] {
         TrbWriter w;
         w.Data().Frame(1, {{1, 1, 1, 1, 0}});
         return w.Text();
       }},
      {"no frame above 0",
       [] {
         TrbWriter w;
         w.Marker(1, "P1").Data().Frame(0, {{1, 1, 1, 1, 0}});
         return w.Text();
       }},
      // 4 x 2000 x 2000 doubles asked for by a file of a hundred bytes.
      {"matrix out of proportion to the file",
       [] {
         TrbWriter w;
         w.Marker(2000, "P1").Data().Frame(2000, {});
         return w.Text();
       }},
      {"matrix beyond what a matrix holds",
       [] {
         TrbWriter w;
         w.Marker(60000, "P1").Data().Frame(60000, {});
         return w.Text();
       }},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    TDataFile trial;
    trial.pointRate = 25;
    EXPECT_FALSE(trial.ReadTrb(dir.Write("bad.trb", c.bytes()).c_str())) << c.what;
    EXPECT_EQ(trial.points, nullptr) << c.what;
    EXPECT_EQ(trial.pointLabels, nullptr) << c.what;
    EXPECT_EQ(trial.pointRate, 25) << c.what;
  }
  TDataFile trial;
  EXPECT_FALSE(trial.ReadTrb(dir.File("missing.trb").c_str()));
}

}  // namespace
