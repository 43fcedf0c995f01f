// Lines computed on a small trial whose every value is known: destinations, created markers
// and channels, analog lines, gaps and the line forms that do nothing.
#include <gtest/gtest.h>

#include <string>

#include "UserFunctionFixture.h"
#include "app/userfunc/UserFunctionCalc.h"

namespace {

class Lines : public UserFunctionTrial {
 protected:
  CUserFunctionCalc calc{&trial, 0, true, sink};

  bool Run(const char* line, int first = 0, int last = kFrames - 1) {
    return calc.EvaluateLine(line, first, last, false);
  }
  int Error() { return calc.GetError(nullptr); }
  // Every coordinate of markers 0-3 and every sample still as the fixture made them, except the
  // rows listed.
  void ExpectUntouchedExcept(std::initializer_list<int> rows) {
    for (int p = 0; p < 4; ++p)
      for (int a = 0; a < 3; ++a) {
        if (std::find(rows.begin(), rows.end(), p * 3 + a) != rows.end()) continue;
        for (int f = 0; f < kFrames; ++f)
          ASSERT_EQ(Point(p, a, f), Original(p, a, f)) << p << a << f;
      }
  }
};

TEST_F(Lines, MidpointCreatesTheMarkerAndFillsIt) {
  ASSERT_TRUE(Run("MID = (LASI + RASI) / 2"));
  ASSERT_EQ(trial.GetPointCount(), 5);
  EXPECT_EQ(trial.FindPoint("MID"), 4);
  EXPECT_EQ(sink.undo, std::vector<std::string>{"Add Marker"});
  for (int f = 0; f < kFrames; ++f)
    for (int a = 0; a < 3; ++a)  // ((10a + f + 1) + (100 + 10a + f + 1)) / 2
      EXPECT_EQ(Point(4, a, f), 51.0 + 10 * a + f) << a << " " << f;
  ExpectUntouchedExcept({});
  // Again: MID exists now, nothing more is created.
  ASSERT_TRUE(Run("mid = LASI * 2"));
  EXPECT_EQ(trial.GetPointCount(), 5);
  EXPECT_EQ(sink.undo.size(), 1u);
  EXPECT_EQ(Point(4, 1, 3), 2 * Original(0, 1, 3));
  EXPECT_EQ(sink.lines, 2);
  EXPECT_EQ(sink.maximum, kFrames);
}

TEST_F(Lines, DestinationsOfEachKind) {
  ASSERT_TRUE(Run("LASI.y = 0"));  // one coordinate
  for (int f = 0; f < kFrames; ++f) EXPECT_EQ(Point(0, 1, f), 0.0);
  ExpectUntouchedExcept({1});

  ASSERT_TRUE(Run("C10 = -1"));  // row 9: RPSI's X, not the first row
  for (int f = 0; f < kFrames; ++f) EXPECT_EQ(Point(3, 0, f), -1.0);
  ExpectUntouchedExcept({1, 9});

  ASSERT_TRUE(Run("newm = 1"));  // destinations are upper-cased
  ASSERT_EQ(trial.FindPoint("NEWM"), 4);
  char label[256];
  trial.GetPointLabel(label, 4);
  EXPECT_STREQ(label, "NEWM");
  for (int f = 0; f < kFrames; ++f)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(Point(4, a, f), 1.0);

  ASSERT_TRUE(Run("OTHER.X = 2"));  // a missing marker with a suffix keeps it in its name
  trial.GetPointLabel(label, 5);
  EXPECT_STREQ(label, "OTHER.X");
  EXPECT_EQ(Point(5, 2, 7), 2.0);
  EXPECT_EQ(sink.undo, (std::vector<std::string>{"Add Marker", "Add Marker"}));
}

TEST_F(Lines, AnalogLines) {
  ASSERT_TRUE(Run("EMG2 = 2 * ANALOG(EMG1) + 1"));
  for (int s = 0; s < kFrames * kRatio; ++s) EXPECT_EQ(Sample(1, s), s + 1.0) << s;  // 2 (s/2) + 1
  EXPECT_EQ(sink.maximum, kFrames * kRatio);

  ASSERT_TRUE(Run("emg1 = Emg1 * 2 + 1"));  // channel names ignore case
  for (int s = 0; s < kFrames * kRatio; ++s) EXPECT_EQ(Sample(0, s), s + 1.0) << s;

  ASSERT_TRUE(Run("ANALOG(NEWCH) = 3"));
  ASSERT_EQ(trial.GetChannelCount(), 3);
  EXPECT_EQ(trial.FindChannel("NEWCH"), 2);
  EXPECT_EQ(sink.undo, std::vector<std::string>{"Add Analog Channel"});
  ASSERT_TRUE(Run("ANALOG(NEWCH) = ANALOG(NEWCH) + EMG2"));  // created once
  EXPECT_EQ(trial.GetChannelCount(), 3);
  EXPECT_EQ(sink.undo.size(), 1u);
  EXPECT_EQ(Sample(2, 0), 4.0);
  EXPECT_EQ(Sample(2, 99), 103.0);
  ExpectUntouchedExcept({});
}

TEST_F(Lines, AnalogRangeCoversEverySampleOfItsFrames) {
  ASSERT_TRUE(Run("EMG2 = -1", 2, 4));
  for (int s = 0; s < kFrames * kRatio; ++s)
    EXPECT_EQ(Sample(1, s), (s >= 20 && s <= 49) ? -1.0 : 1000.0 + s) << s;
  EXPECT_EQ(sink.updates.front(), 20);
  EXPECT_EQ(sink.updates.back(), 49);
  // A range past the data stops at the last sample.
  ASSERT_TRUE(Run("EMG2 = -2", 8, 20));
  EXPECT_EQ(Sample(1, 99), -2.0);
  EXPECT_EQ(sink.updates.back(), 99);
}

TEST_F(Lines, ItemsInAWholeMarkerLine) {
  // A plain marker follows the component being written; a suffixed marker and a column read
  // their own row for all three.
  ASSERT_TRUE(Run("MID = LASI.Z + RASI - C1"));
  for (int f = 0; f < kFrames; ++f)
    for (int a = 0; a < 3; ++a)
      EXPECT_EQ(Point(4, a, f), Original(0, 2, f) + Original(1, a, f) - Original(0, 0, f));
  // A column is point data on a line without markers too.
  ASSERT_TRUE(Run("C4 = C1 * 2"));
  for (int f = 0; f < kFrames; ++f) EXPECT_EQ(Point(1, 0, f), 2 * Original(0, 0, f));
}

TEST_F(Lines, FailingLines) {
  const struct {
    const char* line;
    int code;
  } cases[] = {
      {"EMG1 = LASI.X", 13}, {"LASI.X = EMG1", 13},      {"C1 = EMG1", 13},   {"EMG1 = C1", 13},
      {"LASI.X = ABSX", 8},  {"LASI.X = NOSUCH + 1", 5}, {" X = 1", 0},       {"   ", 0},
      {"1X = 2", 0},         {"LASI.X = 1 +", 5},        {"LASI.X = (1", 10}, {"EMG1 = 1 = 2", 6},
      {"LASI.X = COSH", 8},  {"LASI = 2 3", 6},
  };
  ASSERT_TRUE(trial.AddPoint("ABSX"));  // a marker whose name starts with a function name
  const double before = Point(0, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(Run(c.line));
    EXPECT_EQ(Error(), c.code);
  }
  EXPECT_EQ(Point(0, 0, 0), before);
  EXPECT_EQ(Sample(0, 5), 2.5);
  EXPECT_EQ(sink.lines, 0);  // nothing was computed
  EXPECT_EQ(trial.GetPointCount(), 5);
  EXPECT_EQ(trial.GetChannelCount(), 2);
}

TEST_F(Lines, LinesThatComputeNothing) {
  for (const char* line : {"", "=", "===", "; note", "  ; LASI.X = 1", "LASI.X =", "LASI.X =;;"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Run(line));
  }
  // A destination alone is resolved, and created when missing.
  EXPECT_TRUE(Run("ALONE"));
  EXPECT_EQ(trial.FindPoint("ALONE"), 4);
  EXPECT_EQ(Point(4, 0, 3), 0.0);
  EXPECT_EQ(sink.lines, 0);
  ExpectUntouchedExcept({});
  // Text after the first ";" is ignored.
  EXPECT_TRUE(Run("LASI.X = 7 ; = junk ("));
  EXPECT_EQ(Point(0, 0, 9), 7.0);
}

TEST_F(Lines, CheckRunCreatesButWritesNothing) {
  EXPECT_TRUE(calc.EvaluateLine("MID = (LASI + RASI) / 2", 0, kFrames - 1, true));
  EXPECT_TRUE(calc.EvaluateLine("ANALOG(NEWCH) = EMG1", 0, kFrames - 1, true));
  EXPECT_TRUE(calc.EvaluateLine("LASI.X = 5", 0, kFrames - 1, true));
  EXPECT_FALSE(calc.EvaluateLine("LASI.X = 5 +", 0, kFrames - 1, true));
  EXPECT_EQ(trial.GetPointCount(), 5);
  EXPECT_EQ(trial.GetChannelCount(), 3);
  EXPECT_EQ(sink.undo, (std::vector<std::string>{"Add Marker", "Add Analog Channel"}));
  EXPECT_EQ(Point(4, 1, 5), 0.0);
  EXPECT_EQ(Sample(2, 50), 0.0);
  EXPECT_EQ(sink.lines, 0);
  ExpectUntouchedExcept({});
}

TEST_F(Lines, GapsOfTheMarkersRead) {
  trial.invalidValue = -9999.0f;
  for (int a = 0; a < 3; ++a) trial.points->Set(0 + a, 3, -9999.0);  // LASI missing at 3
  trial.points->Set(3 + 0, 6, -9999.0);                              // RASI's X alone is no gap
  ASSERT_TRUE(Run("MID = (LASI + RASI) / 2"));
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(Point(4, a, 3), -9999.0);
    EXPECT_EQ(Point(4, a, 2), 51.0 + 10 * a + 2);
  }
  EXPECT_EQ(Point(4, 0, 6), (Original(0, 0, 6) - 9999.0) / 2);
  // A coordinate destination keeps its value where an item is missing.
  ASSERT_TRUE(Run("RPSI.Y = LASI.X + 1"));
  EXPECT_EQ(Point(3, 1, 3), Original(3, 1, 3));
  EXPECT_EQ(Point(3, 1, 4), Original(0, 0, 4) + 1);
  ASSERT_TRUE(Run("C12 = LASI + 1"));
  EXPECT_EQ(Point(3, 2, 3), Original(3, 2, 3));
  // Lines without markers write every frame.
  ASSERT_TRUE(Run("RPSI = 5"));
  EXPECT_EQ(Point(3, 2, 3), 5.0);
}

TEST_F(Lines, AbortStopsTheLineKeepingWhatWasWritten) {
  sink.abortAfter = 3;
  ASSERT_TRUE(Run("RPSI.Z = 0", 2, 8));
  for (int f = 0; f < kFrames; ++f)
    EXPECT_EQ(Point(3, 2, f), (f >= 2 && f <= 4) ? 0.0 : Original(3, 2, f)) << f;
  EXPECT_EQ(sink.updates, (std::vector<int>{2, 3, 4}));
}

TEST_F(Lines, LongLinesAndLongNames) {
  std::string line = "LASI.X = 4" + std::string(1013, ' ');  // 1023 characters
  EXPECT_TRUE(Run(line.c_str()));
  line += " ";
  EXPECT_FALSE(Run(line.c_str()));
  EXPECT_EQ(Error(), 14);

  // A 78-byte name, a two-byte character across byte 79, then more: the marker keeps the 78.
  const std::string longName = std::string(78, 'L') + "\xC3\xA9" + "XYZ";
  ASSERT_TRUE(Run((longName + " = 2").c_str()));
  ASSERT_EQ(trial.GetPointCount(), 5);
  char label[256];
  trial.GetPointLabel(label, 4);
  EXPECT_EQ(std::string(label), std::string(78, 'L'));
  // The same long name finds that marker again, as destination and as item.
  ASSERT_TRUE(Run((longName + ".Y = " + longName + ".X + 1").c_str()));
  EXPECT_EQ(trial.GetPointCount(), 5);
  EXPECT_EQ(Point(4, 1, 0), 3.0);
  EXPECT_EQ(Point(4, 2, 0), 2.0);
}

TEST_F(Lines, WholeMarkerReadingItsOwnCoordinates) {
  // Y and Z see the X already written at the same frame.
  ASSERT_TRUE(Run("LASI = LASI.X + 1"));
  for (int f = 0; f < kFrames; ++f) {
    EXPECT_EQ(Point(0, 0, f), f + 2.0);
    EXPECT_EQ(Point(0, 1, f), f + 3.0);
    EXPECT_EQ(Point(0, 2, f), f + 3.0);
  }
}

// A range of several hundred frames, with a gap and a stop in the middle of the range.
TEST(LinesOverManyFrames, EveryFrameUpToTheStop) {
  constexpr int kFrames = 300;
  TDataFile trial(2, kFrames, 100.0f, 0, 0, 3);
  for (int a = 0; a < 3; ++a)
    for (int f = 0; f < kFrames; ++f) {
      trial.points->Set(a, f, f + a);
      trial.points->Set(3 + a, f, -1.0);
    }
  trial.invalidValue = 7.0f;
  for (int a = 0; a < 3; ++a) trial.points->Set(a, 130, 7.0);
  RecordingSink sink;
  sink.abortAfter = 201;
  CUserFunctionCalc calc(&trial, 0, true, sink);
  ASSERT_TRUE(calc.EvaluateLine("M2 = M1 * 2 - 0.5", 0, kFrames - 1, false));
  ASSERT_EQ(sink.updates.size(), 201u);
  for (int f = 0; f < kFrames; ++f)
    for (int a = 0; a < 3; ++a) {
      const double expected = f > 200 ? -1.0 : f == 130 ? 7.0 : 2.0 * (f + a) - 0.5;
      ASSERT_EQ(trial.points->Get(3 + a, f), expected) << f << " " << a;
    }
  EXPECT_EQ(calc.GetCurrentFrame(), 200);
}

TEST(LinesAtCapacity, NoChannelPastTheLast) {
  TDataFile trial(1, 4, 50.0f, TC3DData::kMaxChannels, 2, 3);
  RecordingSink sink;
  CUserFunctionCalc calc(&trial, 0, true, sink);
  EXPECT_FALSE(calc.EvaluateLine("ANALOG(MORE) = 1", 0, 3, false));
  EXPECT_EQ(calc.GetError(nullptr), 0);
  EXPECT_EQ(trial.GetChannelCount(), TC3DData::kMaxChannels);
  EXPECT_EQ(trial.GetPointCount(), 1);  // and no marker named ANALOG(MORE) instead
  EXPECT_TRUE(sink.undo.empty());
  EXPECT_TRUE(calc.EvaluateLine("ANALOG(A128) = 1", 0, 3, false));  // the last one is there
  EXPECT_EQ(trial.analog->Get(127, 7), 1.0);
}

TEST(LinesWithoutTrial, EveryDestinationIsBad) {
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(nullptr, 0, true, sink);
  EXPECT_FALSE(calc.EvaluateLine("X = 1", 0, 9, false));
  EXPECT_EQ(calc.GetError(nullptr), 0);
  EXPECT_TRUE(calc.EvaluateLine("; note", 0, 9, false));
}

TEST(LinesWithoutAnalog, TheAnalogFormNamesAMarker) {
  TDataFile trial(2, 4, 50.0f, 0, 0, 3);
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(&trial, 0, true, sink);
  ASSERT_TRUE(calc.EvaluateLine("ANALOG(NEWCH) = 2", 0, 3, false));
  EXPECT_EQ(trial.GetChannelCount(), 0);
  EXPECT_EQ(trial.FindPoint("ANALOG(NEWCH)"), 2);
  EXPECT_EQ(trial.points->Get(2 * 3 + 1, 3), 2.0);
  // As an item it is nothing.
  EXPECT_FALSE(calc.EvaluateLine("M1 = ANALOG(X)", 0, 3, false));
  EXPECT_EQ(calc.GetError(nullptr), 5);
}

}  // namespace

// A sample the file marks not measured is a gap of what reads it, whatever coordinates it keeps.
TEST(LinesOverFlaggedSamples, AMarkerTheFileMarksNotMeasuredIsAGap) {
  TDataFile trial(2, 3, 100, 0, 1, 4);
  trial.residualsMarkGaps = true;  // as read from C3D
  trial.SetPointInfo("A", 0, nullptr, nullptr);
  trial.SetPointInfo("B", 1, nullptr, nullptr);
  for (int f = 0; f < 3; ++f)
    for (int a = 0; a < 3; ++a) trial.points->Set(a, f, 100.0 + a);
  trial.points->Set(3, 1, -1);  // A not measured at frame 1, its coordinates kept
  RecordingSink sink;
  CUserFunctionCalc calc{&trial, 0, true, sink};
  ASSERT_TRUE(calc.EvaluateLine("B = A + 1", 0, 2, false));
  EXPECT_EQ(trial.points->Get(4, 0), 101);
  EXPECT_EQ(trial.points->Get(4, 1), trial.invalidValue);
  EXPECT_EQ(trial.points->Get(4, 2), 101);
  // A value written into a sample the file marked not measured fills it.
  trial.points->Set(3, 2, -1);
  ASSERT_TRUE(calc.EvaluateLine("A = B * 2", 2, 2, false));
  EXPECT_EQ(trial.points->Get(0, 2), 202);
  EXPECT_GE(trial.points->Get(3, 2), 0);
  EXPECT_FALSE(trial.SampleMissing(0, 2));
}
