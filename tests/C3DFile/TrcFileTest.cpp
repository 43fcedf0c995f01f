// Tab-separated track files: header keys, marker names, missing samples, line ends, refusals.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "C3DFile/DataFile.h"
#include "TrackFixture.h"

namespace {

using track_test::ScratchFolder;

const char kKeys[] =
    "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\tOrigDataRate\tOrigDataStartFrame\t"
    "OrigNumFrames";

// Lines joined with eol, the last one ended too.
std::string Join(std::initializer_list<std::string> lines, const std::string& eol) {
  std::string text;
  for (const std::string& line : lines) text += line + eol;
  return text;
}

// Four names although NumMarkers says 3; the title line and the first data line end without a
// tab; marker 2 is empty in frame 1 and blank or NaN in frames 2 and 3.
std::string Walk(const std::string& eol) {
  return Join({"PathFileType\t4\t(X/Y/Z)\twalk.trc", kKeys, "60.00\t60.00\t3\t3\tmm\t60.00\t1\t3",
               "Frame#\tTime\tHead\t\t\tL Knee \t\t\tR Knee\t\t\tToe",
               "\t\tX1\tY1\tZ1\tX2\tY2\tZ2\tX3\tY3\tZ3\tX4\tY4\tZ4",
               "1\t0.000\t1.5\t2.25\t-3\t\t\t\t7\t8\t9\t10\t11\t12.75",
               "2\t0.017\t4\t5\t6\t  \t1\t1\t7\t8\t9\t10\t11\t12\t",
               "3\t0.033\t4\t5\t6\tNaN\tnan\t-NAN\t\t\t\t\t\t\t"},
              eol);
}

TEST(TrcFile, ReadsNamesAndSamplesWithEitherLineEnd) {
  for (const char* eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
    ScratchFolder dir;
    TDataFile trial;
    ASSERT_TRUE(trial.ReadTrc(dir.Write("walk.trc", Walk(eol)).c_str()));
    EXPECT_EQ(trial.dimension, 4);
    EXPECT_FLOAT_EQ(trial.pointRate, 60.0f);
    ASSERT_EQ(trial.pointLabels->count, 4);
    const char* names[] = {"Head", "L Knee", "R Knee", "Toe"};  // the last name keeps its 'e'
    for (int p = 0; p < 4; ++p) {
      char label[256];
      trial.GetPointLabel(label, p);
      EXPECT_STREQ(label, names[p]);
      EXPECT_EQ(trial.pointLabels->items[p]->id, p + 1);
    }
    ASSERT_EQ(trial.points->GetRows(), 16);
    ASSERT_EQ(trial.points->GetCols(), 3);
    const double expected[3][16] = {
        {1.5, 2.25, -3, 0, 0, 0, 0, 0, 7, 8, 9, 0, 10, 11, 12.75, 0},  // no trailing tab
        {4, 5, 6, 0, 0, 0, 0, 0, 7, 8, 9, 0, 10, 11, 12, 0},           // blank X: missing
        {4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},              // NaN, then empty fields
    };
    for (int f = 0; f < 3; ++f)
      for (int r = 0; r < 16; ++r)
        EXPECT_EQ(trial.points->Get(r, f), expected[f][r]) << "frame " << f << " row " << r;
  }
}

// Most writers leave an empty line between the coordinate titles and the first frame: the first
// data row is still frame 1, and the last frame is not lost.
TEST(TrcFile, EmptyLineBeforeTheFirstFrame) {
  for (const char* eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
    ScratchFolder dir;
    TDataFile trial;
    const std::string text =
        Join({"PathFileType\t4\t(X/Y/Z)\tgait.trc", "DataRate\tNumFrames\tNumMarkers\tUnits",
              "100\t3\t1\tmm", "Frame#\tTime\tHeel\t\t", "\t\tX1\tY1\tZ1", "",
              "1\t0.00\t1\t2\t3", "2\t0.01\t4\t5\t6", "3\t0.02\t7\t8\t9"},
             eol);
    ASSERT_TRUE(trial.ReadTrc(dir.Write("gait.trc", text).c_str()));
    ASSERT_EQ(trial.points->GetCols(), 3);
    for (int f = 0; f < 3; ++f)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(trial.points->Get(k, f), 3 * f + k + 1.0);
  }
}

// Numbers are read with '.' whatever locale the program runs in.
TEST(TrcFile, NumbersDoNotDependOnTheLocale) {
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Comma));
  const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // when the machine has it
  ScratchFolder dir;
  TDataFile trial;
  const bool read = trial.ReadTrc(dir.Write("walk.trc", Walk("\n")).c_str());
  std::setlocale(LC_NUMERIC, savedC.c_str());
  std::locale::global(saved);
  ASSERT_TRUE(read);
  EXPECT_EQ(trial.points->Get(1, 0), 2.25);
  EXPECT_EQ(trial.points->Get(14, 0), 12.75);
}

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST(TrcFile, RefusesBadHeadersAndShortFiles) {
  const std::string names = "Frame#\tTime\tA\t\t\t";
  const std::string coords = "\t\tX1\tY1\tZ1";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no PathFileType",
       Join({"PathType\t4", "NumFrames\tNumMarkers\t", "1\t1\t", names, coords, "1\t0\t1\t2\t3"},
            "\n")},
      {"value line with a tab less", Join({"PathFileType\t4", "NumFrames\tNumMarkers\tUnits",
                                           "1\t1", names, coords, "1\t0\t1\t2\t3"},
                                          "\n")},
      {"value line with a tab more", Join({"PathFileType\t4", "NumFrames\tNumMarkers\t",
                                           "1\t1\tmm\t", names, coords, "1\t0\t1\t2\t3"},
                                          "\n")},
      {"NumMarkers 0", Join({"PathFileType\t4", "NumFrames\tNumMarkers\t", "1\t0\t", names, coords,
                             "1\t0\t1\t2\t3"},
                            "\n")},
      // The last key has no tab after it and is therefore never stored.
      {"NumFrames only as the last key",
       Join({"PathFileType\t4", "NumMarkers\tNumFrames", "1\t1", names, coords, "1\t0\t1\t2\t3"},
            "\n")},
      {"NumFrames 0", Join({"PathFileType\t4", "NumFrames\tNumMarkers\t", "0\t1\t", names, coords,
                            "1\t0\t1\t2\t3"},
                           "\n")},
      {"fewer data lines than NumFrames", Join({"PathFileType\t4", "NumFrames\tNumMarkers\t",
                                                "2\t1\t", names, coords, "1\t0\t1\t2\t3"},
                                               "\n")},
      {"no marker name", Join({"PathFileType\t4", "NumFrames\tNumMarkers\t", "1\t1\t",
                               "Frame#\tTime\t\t\t", coords, "1\t0\t1\t2\t3"},
                              "\n")},
      // 1000 names and 1000 empty frames in a few kilobytes ask for 4 million doubles.
      {"matrix out of proportion to the file",
       Join({"PathFileType\t4", "NumFrames\tNumMarkers\t", "1000\t1\t",
             "Frame#\tTime" + Repeat("\tM", 1000), coords, Repeat("\n", 999)},
            "\n")},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    TDataFile trial;
    trial.pointRate = 25;
    EXPECT_FALSE(trial.ReadTrc(dir.Write("bad.trc", c.text).c_str())) << c.what;
    EXPECT_EQ(trial.points, nullptr) << c.what;
    EXPECT_EQ(trial.pointLabels, nullptr) << c.what;
  }
  // The same header with NumFrames before the last key reads.
  TDataFile trial;
  EXPECT_TRUE(
      trial.ReadTrc(dir.Write("good.trc", Join({"PathFileType\t4", "NumFrames\tNumMarkers\t",
                                                "1\t1\t", names, coords, "1\t0\t1\t2\t3"},
                                               "\n"))
                        .c_str()));
  EXPECT_EQ(trial.points->Get(2, 0), 3.0);
}

}  // namespace
