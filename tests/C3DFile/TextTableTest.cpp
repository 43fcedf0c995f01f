/*
 * Checks how TDataFile reads and writes delimited text tables, by writing small files into a
 * scratch folder and comparing the matrix, labels, rates and error text that result. The field and
 * line rules are tested through ReadTable, which runs ReadTextTable once to count and once to fill
 * a matrix of the counted size. The later tests go through ReadTextFile, ReadTextAnalogFile and
 * WriteTextFile, where a .dfn descriptor with the table's base name can supply rate, dimension,
 * labels and separator. A matrix row is a field and a matrix column is a line, so Get(4, 2) is the
 * fifth field of the third line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FormatFixture.h"

using format_test::Label;
using format_test::MakePoints;
using format_test::Sample;
using format_test::Scratch;

namespace {

// A float holds -9999 exactly, so the value survives the trip through the float member
// invalidValue and can be compared with EXPECT_EQ.
constexpr double kInvalid = -9999.0;

// The matrix of a table read with the given invalid value: rows = fields, columns = lines.
struct Table {
  int fields = 0;
  int lines = 0;
  Matrix2D matrix;
  // Stays false when the counting pass fails; the matrix is then never created and must not be
  // read.
  bool ok = false;
};

Table ReadTable(const Scratch& dir, const std::string& text, TDataFile& file) {
  const std::string path = dir.Write("table.txt", text);
  Table t;
  // With false and no matrix this pass only counts; the matrix cannot be created before both
  // counts are known.
  t.ok = file.ReadTextTable(path.c_str(), false, &t.fields, &t.lines, nullptr, ';');
  if (!t.ok) return t;
  t.matrix.Create(t.fields, t.lines, true);
  // The filling pass counts into its own variables, so that a disagreement with the first pass
  // shows up as a failure.
  int fields = 0, lines = 0;
  file.ReadTextTable(path.c_str(), true, &fields, &lines, &t.matrix, ';');
  EXPECT_EQ(fields, t.fields);
  EXPECT_EQ(lines, t.lines);
  return t;
}

}  // namespace

TEST(TextTable, FieldRules) {
  struct Case {
    const char* line;
    std::vector<double> values;
  };
  const double X = kInvalid;
  // An empty field between or before tabs is invalid, but a tab at the end of a line opens no
  // further field: "1\t2\t" has two. Not-a-number words, NA, # and infinities become the invalid
  // value, and so does 1e999, which overflows a double. Other text reads as 0, and 0x10 gives 0
  // because the number ends at the x.
  const Case cases[] = {
      {"1.0\t\t3.0", {1.0, X, 3.0}},
      {"\t2.0", {X, 2.0}},
      {"1\t2\t", {1, 2}},
      {"nan\t-NaN\t+NAN\tNA\t#\tna", {X, X, X, X, X, X}},
      {"inf\t-inf\t-Infinity\t1e999", {X, X, X, X}},
      {"abc\t+2.5\t 7\t-1e2\t0x10", {0, 2.5, 7, -100, 0}},
      {"   4\t5", {4, 5}},
      {"1\t2\r", {1, 2}},
  };
  for (const Case& c : cases) {
    Scratch dir;
    TDataFile file;
    // Set before the read, because the reader stores this value in place of missing fields.
    file.invalidValue = float(kInvalid);
    const Table t = ReadTable(dir, std::string(c.line) + "\n", file);
    ASSERT_TRUE(t.ok);
    // Asserted rather than expected: the loop below indexes the matrix by the expected number of
    // fields.
    ASSERT_EQ(t.fields, int(c.values.size())) << c.line;
    ASSERT_EQ(t.lines, 1) << c.line;
    for (size_t f = 0; f < c.values.size(); ++f)
      EXPECT_EQ(t.matrix.Get(int(f), 0), c.values[f]) << c.line << " field " << f;
  }
}

TEST(TextTable, LineEndsCommentsBlankLinesAndShortLines) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    Scratch dir;
    TDataFile file;
    file.invalidValue = float(kInvalid);
    const std::string e = end;
    const Table t =
        ReadTable(dir,
                  "; comment" + e + "  ; indented comment" + e + e + "x\ty\tz" + e + "1\t2\t3" + e +
                      "   " + e + "  4\t5" + e + "\xC3\xA9t\t1" + e + "6",
                  file);
    ASSERT_TRUE(t.ok);
    // Only the first character of the line end is kept, so "\r\n" and "\r" both give 13.
    EXPECT_EQ(file.lineEnd, e[0]);
    ASSERT_EQ(t.fields, 3);
    ASSERT_EQ(t.lines, 4);
    const double X = kInvalid;
    // The x, y, z line counts as data and reads as zeros. Comments, blank lines and the line
    // starting with byte 0xC3 give no row, which leaves four. Short lines are filled up to the
    // widest: "6" becomes 6, X, X.
    const double expected[4][3] = {{0, 0, 0}, {1, 2, 3}, {4, 5, X}, {6, X, X}};
    for (int r = 0; r < 4; ++r)
      for (int f = 0; f < 3; ++f) EXPECT_EQ(t.matrix.Get(f, r), expected[r][f]) << end;
  }
}

TEST(TextTable, EmptyAndMissingFiles) {
  Scratch dir;
  TDataFile file;
  file.invalidValue = float(kInvalid);
  // An empty file still counts as one field on one line, so the matrix is never 0 by 0 and its
  // single cell is invalid.
  const Table t = ReadTable(dir, "", file);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.fields, 1);
  EXPECT_EQ(t.lines, 1);
  EXPECT_EQ(t.matrix.Get(0, 0), kInvalid);
  int fields = 0, lines = 0;
  EXPECT_FALSE(
      file.ReadTextTable(dir.File("missing.txt").c_str(), false, &fields, &lines, nullptr, ';'));
  EXPECT_FALSE(file.ReadTextFile(dir.File("missing.txt").c_str(), true));
  EXPECT_EQ(file.points, nullptr);
}

TEST(TextTable, OverlongLineEndsTheReadWithAMessage) {
  Scratch dir;
  TDataFile file;
  const std::string longLine(TDataFile::kMaxTableLine + 1, '1');
  // Reading stops at the long line instead of skipping it: the three fields of the last line would
  // otherwise raise the field count to 3. What came before is kept, and the call still returns
  // true.
  const Table t = ReadTable(dir, "1\t2\n" + longLine + "\n3\t4\t5\n", file);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.lines, 1);
  EXPECT_EQ(t.fields, 2);
  EXPECT_NE(std::string(file.errorText).find("longer than 10239"), std::string::npos);
  // Also a line longer than a read block.
  TDataFile huge;
  const Table cut = ReadTable(dir, "1\t2\n" + std::string(1500000, '1') + "\n3\n", huge);
  EXPECT_EQ(cut.lines, 1);
  EXPECT_NE(huge.errorText[0], 0);
  // A line of exactly the limit is read.
  TDataFile other;
  const Table fits = ReadTable(dir, std::string(TDataFile::kMaxTableLine, '7') + "\n", other);
  EXPECT_EQ(fits.lines, 1);
  EXPECT_EQ(other.errorText[0], 0);
}

// Tables are read in blocks of a megabyte: lines that straddle a block end read whole.
TEST(TextTable, LinesAcrossReadBlocks) {
  Scratch dir;
  std::string text;
  int lines = 0;
  for (; text.size() < 2500000; ++lines)
    text += std::to_string(lines) + "\t" + std::string(lines % 7, ' ') + "-" +
            std::to_string(lines) + ".25\n";
  TDataFile file;
  const Table t = ReadTable(dir, text, file);
  ASSERT_EQ(t.lines, lines);
  ASSERT_EQ(t.fields, 2);
  for (int r = 0; r < lines; ++r) {
    ASSERT_EQ(t.matrix.Get(0, r), r);
    // Quarters are exact in binary, so no tolerance is needed.
    ASSERT_EQ(t.matrix.Get(1, r), -r - 0.25);
  }
  EXPECT_EQ(file.errorText[0], 0);
}

TEST(TextTable, ReadsPointsWithAndWithoutDescriptor) {
  Scratch dir;
  std::string text = "; exported\n; 9 columns\n\n";
  for (int line = 0; line < 3; ++line) {
    for (int f = 0; f < 9; ++f) text += (f ? "\t" : "") + std::to_string(10 * line + f);
    text += "\n";
  }
  const std::string path = dir.Write("walk.txt", text);
  TDataFile file;
  file.dimension = 5;  // left over from an earlier trial
  ASSERT_TRUE(file.ReadTextFile(path.c_str(), true));
  ASSERT_EQ(file.points->rows, 9);
  ASSERT_EQ(file.points->cols, 3);
  EXPECT_EQ(file.points->Get(4, 2), 24.0);
  // Without a descriptor the old dimension 5 is dropped, so each of the nine columns is a point of
  // its own.
  EXPECT_EQ(file.dimension, 1);
  EXPECT_FLOAT_EQ(file.pointRate, 50.0f);
  EXPECT_EQ(file.GetPointCount(), 9);
  ASSERT_EQ(file.pointLabels->count, 9);
  EXPECT_EQ(Label(file.pointLabels, 8), "Marker 9");

  // 10 after #P gives a rate of 1000 / 10 = 100, and 3 after #R groups the nine columns into three
  // points. Labels are numbered from 1, so #2 names the point at index 1.
  dir.Write("walk.dfn", "[DFN]\r\n#P:10\r\n#R:3\r\n#2:Knee\r\n#E:Heel,1\r\n");
  TDataFile described;
  ASSERT_TRUE(described.ReadTextFile(path.c_str(), true));
  EXPECT_EQ(described.dimension, 3);
  EXPECT_FLOAT_EQ(described.pointRate, 100.0f);
  ASSERT_EQ(described.pointLabels->count, 3);
  EXPECT_EQ(Label(described.pointLabels, 1), "Knee");
  EXPECT_EQ(described.events->count, 1);

  TDataFile sized;
  // With false the matrix gets its full size but no values: the cell that held 24 above is 0.
  ASSERT_TRUE(sized.ReadTextFile(path.c_str(), false));
  EXPECT_EQ(sized.points->rows, 9);
  EXPECT_EQ(sized.points->Get(4, 2), 0.0);
}

TEST(TextTable, SeparatorFromTheDescriptor) {
  Scratch dir;
  const std::string path = dir.Write("t.txt", "1,,3\n4,5,6\n");
  // 44 is the character code of the comma; -1 becomes the value of the empty field in "1,,3".
  dir.Write("t.dfn", "#D:44\n#X:-1\n");
  TDataFile file;
  ASSERT_TRUE(file.ReadTextFile(path.c_str(), true));
  EXPECT_EQ(file.separator, ',');
  ASSERT_EQ(file.points->rows, 3);
  EXPECT_EQ(file.points->Get(1, 0), -1.0);
  EXPECT_EQ(file.points->Get(2, 1), 6.0);
}

TEST(TextTable, AttachedAnalogTableFollowsTheAnalogRatio) {
  std::string table;
  for (int s = 0; s < 1000; ++s) table += std::to_string(s) + "\t" + std::to_string(-s) + "\n";
  struct Case {
    const char* descriptor;  // null: none
    int columns;
    float analogRate;
  };
  // The trial has 100 frames at rate 100, and the analog matrix gets frames times ratio columns.
  // For #P:2 the analog rate is 1000 / 2 = 500, the ratio 500 / 100 = 5 and the width 5 * 100 =
  // 500.
  const Case cases[] = {
      {"#P:1\n#1:Fz\n", 1000, 1000.0f},  // ratio 10
      {"#P:2\n", 500, 500.0f},           // ratio 5: the first 500 samples
      {"#P:0.5\n", 2000, 2000.0f},       // ratio 20: the rest stays 0
      {nullptr, 1000, 1000.0f},          // 10 samples per frame
  };
  for (const Case& c : cases) {
    Scratch dir;
    const std::string path = dir.Write("emg.txt", table);
    if (c.descriptor) dir.Write("emg.dfn", c.descriptor);
    TDataFile trial;
    MakePoints(trial, 3, 100, 3, 100);
    ASSERT_TRUE(trial.ReadTextAnalogFile(path.c_str()));
    EXPECT_FLOAT_EQ(trial.analogRate, c.analogRate);
    ASSERT_EQ(trial.analog->rows, 2);
    ASSERT_EQ(trial.analog->cols, c.columns);
    EXPECT_EQ(trial.analog->Get(1, 499), -499.0);
    // At ratio 20 the last column is 1999, beyond the 1000 samples of the table, hence 0.
    EXPECT_EQ(trial.analog->Get(0, c.columns - 1), c.columns <= 1000 ? c.columns - 1 : 0.0);
    EXPECT_EQ(Label(trial.analogLabels, 0), c.descriptor && c.columns == 1000 ? "Fz" : "Channel 1");
  }
  // A point rate that is not a number (a damaged trajectory header) gives no ratio: the table
  // keeps the samples it holds.
  Scratch dir;
  TDataFile trial;
  MakePoints(trial, 3, 100, 3, std::nanf(""));
  ASSERT_TRUE(trial.ReadTextAnalogFile(dir.Write("emg.txt", table).c_str()));
  ASSERT_EQ(trial.analog->cols, 1000);
  EXPECT_EQ(trial.analog->Get(1, 999), -999.0);
}

TEST(TextTable, TooManyAnalogChannelsAreRefused) {
  Scratch dir;
  std::string line;
  // The tab that ends the line adds no field, so the table is exactly one channel over the limit.
  for (int c = 0; c < TC3DData::kMaxChannels + 1; ++c) line += "1\t";
  const std::string path = dir.Write("wide.txt", line + "\n");
  TDataFile trial;
  MakePoints(trial, 3, 1, 3, 100);
  EXPECT_FALSE(trial.ReadTextAnalogFile(path.c_str()));
  EXPECT_EQ(trial.analog, nullptr);
  EXPECT_NE(trial.errorText[0], 0);
}

TEST(TextTable, WriterLinesAndRoundTrip) {
  Scratch dir;
  TDataFile file;
  MakePoints(file, 4, 3, 2, 100);
  // The writer keeps six significant digits, so this comes out as 1234.57.
  file.points->Set(1, 2, 1234.5678);
  file.lineEnd = 13;
  const std::string path = dir.File("out.txt");
  ASSERT_TRUE(file.WriteTextFile(path.c_str()));
  EXPECT_EQ(dir.Read("out.txt"),
            "0.5\t100.5\t200.5\t300.5\r1.5\t101.5\t201.5\t301.5\r2.5\t1234.57\t202.5\t302.5\r");
  EXPECT_TRUE(dir.Exists("out.dfn"));

  // 10 is written as "\r\n", whereas 13 above gave a bare "\r".
  file.lineEnd = 10;
  file.separator = ';';
  ASSERT_TRUE(file.WriteTextFile(path.c_str()));
  EXPECT_EQ(dir.Read("out.txt").substr(0, 24), "0.5;100.5;200.5;300.5\r\n1");

  // A fresh object, so dimension, rate, label and separator can only come from the descriptor
  // written beside the table.
  TDataFile back;
  ASSERT_TRUE(back.ReadTextFile(path.c_str(), true));
  EXPECT_EQ(back.dimension, 2);
  EXPECT_FLOAT_EQ(back.pointRate, 100.0f);
  EXPECT_EQ(Label(back.pointLabels, 1), "P2");
  EXPECT_EQ(back.separator, ';');
  ASSERT_EQ(back.points->rows, 4);
  ASSERT_EQ(back.points->cols, 3);
  // Compares a cell that six digits hold exactly; the rounded 1234.57 would not match.
  EXPECT_EQ(back.points->Get(3, 1), Sample(3, 1));
}

TEST(TextTable, UnopenableFileIsReported) {
  TDataFile file;
  MakePoints(file, 3, 1, 3, 100);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(file.WriteTextFile("/nonexistent-folder/out.txt"));
  // Nothing on the terminal: the window shows the error text.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_STREQ(file.GetErrorText(),
               "Unable to save /nonexistent-folder/out.txt: No such file or directory");
}
