// MPC and CME keyword files and their ".vm" side file, loaded through TDataFile::Load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "FormatFixture.h"

namespace {

using format_test::Label;
using format_test::Scratch;

// Coordinate axis of marker m in frame f; exact in single precision.
double MpcCoordinate(int f, int m, int axis) {
  return 100.0 * m + 10.0 * f + axis + 0.25;
}

// The data header and frames x markers lines of coordinates, frame by frame.
std::string DataSection(int frames, int markers, const char* eol = "\n") {
  std::string text = "frames : " + std::to_string(frames) +
                     " markers : " + std::to_string(markers) + " Hz : 60" + eol;
  char line[128];
  for (int f = 0; f < frames; ++f) {
    for (int m = 0; m < markers; ++m) {
      snprintf(line, sizeof line, "%g %g %g%s", MpcCoordinate(f, m, 0), MpcCoordinate(f, m, 1),
               MpcCoordinate(f, m, 2), eol);
      text += line;
    }
  }
  return text;
}

void ExpectCoordinates(TDataFile& file, int frames, int markers) {
  for (int f = 0; f < frames; ++f)
    for (int m = 0; m < markers; ++m)
      for (int axis = 0; axis < 3; ++axis)
        ASSERT_EQ(file.points->Get(3 * m + axis, f), MpcCoordinate(f, m, axis))
            << "frame " << f << " marker " << m << " axis " << axis;
}

TEST(MpcFile, KeywordsSticksNamesAndFramesWithOrWithoutReadingFrames) {
  Scratch dir;
  // Windows line ends and keywords in any case, as the files come.
  const std::string path = dir.Write("walk.MPC",
                                     "Markers 6\r\n"
                                     "STICKS 4\r\n"
                                     "STICK 2 3 0\r\n"
                                     "STICK 2 3 4\r\n"
                                     "LINK 2 1 2\r\n"
                                     "stick 3 4 5 6\r\n"
                                     "STICK 2 1 2\r\n"  // beyond the four stick lines counted
                                     "MARKERNAMES Y\r\n"
                                     "MARKER 2 RKNE\r\n"
                                     "STICK 2 5 6\r\n"  // ends the names
                                     "MARKER 3 LKNE\r\n"
                                     "FRAMES 4\r\n"
                                     "MARKERS 9\r\n" +  // after the first FRAMES line: not a count
                                         DataSection(4, 6, "\r\n"));
  for (bool readFrames : {true, false}) {
    SCOPED_TRACE(readFrames);
    TDataFile file;
    ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, readFrames));
    EXPECT_EQ(file.fileType, kTypeMpc);
    EXPECT_EQ(file.dimension, 3);
    EXPECT_EQ(file.GetPointCount(), 6);
    EXPECT_EQ(file.GetFrameCount(), 4);
    EXPECT_EQ(file.pointRate, 120.0f);  // not the 60 of the data header
    EXPECT_EQ(file.invalidValue, 0.0f);
    EXPECT_STREQ(file.structureText, "3-4,4-5-6");
    EXPECT_EQ(Label(file.pointLabels, 0), "Marker 1");
    EXPECT_EQ(Label(file.pointLabels, 1), "RKNE");
    EXPECT_EQ(file.pointLabels->items[1]->id, 2);
    EXPECT_EQ(Label(file.pointLabels, 2), "Marker 3");
    EXPECT_EQ(file.pointLabels->count, 6);
    if (readFrames) {
      ExpectCoordinates(file, 4, 6);
    } else {
      for (int i = 0; i < file.points->size; ++i) ASSERT_EQ(file.points->data[i], 0.0);
    }
  }
}

TEST(MpcFile, SideFileNamesAndSticksApplyOnlyWithoutSticksAndWithMatchingCounts) {
  Scratch dir;
  const std::string names = "MARKERNAMES Y\nMARKER 1 LASI\n";
  dir.Write("bare.cme", "MARKERS 2\n" + names + "FRAMES 3\n" + DataSection(3, 2));
  dir.Write("linked.cme", "MARKERS 2\nSTICKS 1\nSTICK 2 2 1\nFRAMES 3\n" + DataSection(3, 2));
  dir.Write("other.cme", "MARKERS 2\n" + names + "FRAMES 5\n" + DataSection(5, 2));
  // Side files in another case than the data files, as they come from Windows.
  const std::string side =
      "FRAMES 3\nMARKERS 2\nSTICKS 1\nSTICK 2 1 2\nMARKERNAMES Y\n"
      "MARKER 1 RASI\nMARKER 2 RPSI\n";
  dir.Write("BARE.VM", side);
  dir.Write("Linked.vm", side);
  dir.Write("OTHER.vm", side);  // counts for 3 frames, the data has 5

  TDataFile bare;
  ASSERT_TRUE(bare.Load(dir.File("bare.cme").c_str(), kTypeDetect, true));
  EXPECT_STREQ(bare.structureText, "1-2");
  EXPECT_EQ(Label(bare.pointLabels, 0), "RASI");  // the side file wins over the main file
  EXPECT_EQ(Label(bare.pointLabels, 1), "RPSI");
  ExpectCoordinates(bare, 3, 2);

  TDataFile linked;
  ASSERT_TRUE(linked.Load(dir.File("linked.cme").c_str(), kTypeDetect, true));
  EXPECT_STREQ(linked.structureText, "2-1");
  EXPECT_EQ(Label(linked.pointLabels, 0), "Marker 1");

  TDataFile other;
  ASSERT_TRUE(other.Load(dir.File("other.cme").c_str(), kTypeDetect, true));
  EXPECT_STREQ(other.structureText, "");
  EXPECT_EQ(Label(other.pointLabels, 0), "LASI");
  EXPECT_FALSE(other.ReadVmFile(dir.File("OTHER.vm").c_str()));
  EXPECT_FALSE(other.ReadVmFile(dir.File("missing.vm").c_str()));
}

TEST(MpcFile, MarkerNumbersOutsideThePointsAreSkipped) {
  Scratch dir;
  const std::string path = dir.Write("names.mpc",
                                     "MARKERS 4\nMARKERNAMES Y\n"
                                     "MARKER 0 ZERO\nMARKER 5 FAR\nMARKER -1 NEG\n"
                                     "MARKER 2 LTOE\n"
                                     "MARKER 3 RTOE\n"  // past the four lines read
                                     "FRAMES 1\n" +
                                         DataSection(1, 4));
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  ASSERT_EQ(file.pointLabels->count, 4);
  EXPECT_EQ(Label(file.pointLabels, 0), "Marker 1");
  EXPECT_EQ(Label(file.pointLabels, 1), "LTOE");
  EXPECT_EQ(Label(file.pointLabels, 2), "Marker 3");
  EXPECT_EQ(Label(file.pointLabels, 3), "Marker 4");
}

TEST(MpcFile, StickTextEndsAtTheLastWholeStickThatFits) {
  Scratch dir;
  std::string text = "MARKERS 1\nSTICKS 600\n";
  for (int i = 0; i < 600; ++i) text += "STICK 3 100 200 300\n";
  text += "FRAMES 1\n";
  TDataFile file;
  ASSERT_TRUE(
      file.Load(dir.Write("many.mpc", text + DataSection(1, 1)).c_str(), kTypeDetect, true));
  // Each stick takes 11 characters and a comma: 213 sticks make 213 * 12 - 1 = 2555
  // characters, a 214th would need 2567 of the 2559 the text holds.
  const std::string sticks = file.structureText;
  EXPECT_EQ(sticks.size(), 2555u);
  EXPECT_EQ(sticks.substr(sticks.size() - 12), ",100-200-300");
}

TEST(MpcFile, DataShorterOrOtherThanTheCountsKeepsWhatTheFileHolds) {
  Scratch dir;
  // Counts far beyond the three data lines: two frames of two markers are made, the last
  // marker of the second frame stays 0.
  TDataFile huge;
  ASSERT_TRUE(huge.Load(dir.Write("huge.mpc",
                                  "FRAMES 100000000\nframes : 100000000 markers : 2 Hz : 120\n"
                                  "1.5 2.5 3.5\n4.5 5.5 6.5\n7.5 8.5 9.5\n")
                            .c_str(),
                        kTypeDetect, true));
  ASSERT_EQ(huge.GetFrameCount(), 2);
  ASSERT_EQ(huge.GetPointCount(), 2);
  EXPECT_EQ(huge.points->Get(0, 1), 7.5);
  EXPECT_EQ(huge.points->Get(5, 1), 0.0);

  // One frame laid out for three markers over a matrix of two markers and two frames: the third
  // marker is not stored and does not spill into the second frame.
  TDataFile wide;
  ASSERT_TRUE(wide.Load(dir.Write("wide.mpc", "MARKERS 2\nFRAMES 2\n" + DataSection(1, 3)).c_str(),
                        kTypeDetect, true));
  ASSERT_EQ(wide.GetPointCount(), 2);
  ASSERT_EQ(wide.GetFrameCount(), 2);
  ExpectCoordinates(wide, 1, 2);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(wide.points->Get(r, 1), 0.0) << r;

  // A line too long ends the data as the end of the file would, so only two of the three
  // frames are there; a line of two numbers leaves Z at 0; a frame count that is not a number
  // leaves the size to the data header.
  TDataFile cut;
  ASSERT_TRUE(cut.Load(dir.Write("cut.mpc",
                                 "FRAMES many\nMARKERS 1\n"
                                 "frames : 3 markers : 1 Hz : 120\n"
                                 "1.5 2.5\n3.5 4.5 5.5\n" +
                                     std::string(300, '7') + "\n6.5 7.5 8.5\n")
                           .c_str(),
                       kTypeDetect, true));
  ASSERT_EQ(cut.GetFrameCount(), 2);
  EXPECT_EQ(cut.points->Get(1, 0), 2.5);
  EXPECT_EQ(cut.points->Get(2, 0), 0.0);
  EXPECT_EQ(cut.points->Get(2, 1), 5.5);
}

TEST(MpcFile, FilesThatHoldNoPointsFailToLoad) {
  Scratch dir;
  struct Case {
    const char* name;
    std::string text;
    bool countsRefused;  // counts given but not held by the data, else no points at all
  } cases[] = {
      {"empty", "", false},
      {"no data header", "MARKERS 3\nFRAMES 10\n", true},
      {"header markers beyond the data", "frames : 2 markers : 2000000000 Hz : 1\n1 2 3\n", true},
      {"negative counts", "frames : -2 markers : -3 Hz : 1\n1 2 3\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataFile file;
    EXPECT_FALSE(file.Load(dir.Write("bad.mpc", c.text).c_str(), kTypeDetect, true));
    EXPECT_EQ(file.points, nullptr);
    EXPECT_THAT(file.GetErrorText(), testing::StartsWith("bad.mpc: "));
    EXPECT_THAT(file.GetErrorText(),
                testing::HasSubstr(c.countsRefused ? "counts do not match" : "holds no points"));
  }
  TDataFile file;
  EXPECT_FALSE(file.ReadMpc(dir.File("absent.mpc").c_str(), true));
}

}  // namespace
