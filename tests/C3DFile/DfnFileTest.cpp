/*
 * Exercises TDataFile's .dfn descriptors from both ends: finding the path beside a data file,
 * reading the keys, and writing them. The reading cases put a data file and a descriptor in a
 * Scratch folder, then fill a TDataFile with MakePoints before the read, because the rows already
 * present decide how many labels there are and which keys fit. The second argument of ReadDfnFile
 * selects point or analog mode, and the same key can act in one and be ignored in the other.
 * FindDfnAnalogFile and ReadDfnExtras take only part of a descriptor and leave the rest of the
 * trial alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FormatFixture.h"

using format_test::Label;
using format_test::MakePoints;
using format_test::Scratch;

TEST(DfnFile, SideFileNames) {
  struct Case {
    const char* data;
    const char* read;
    const char* write;
  };
  // Only "tr" plus a digit carries its digit over, and only for reading: walk.tr2 reads walk.df2
  // but writes walk.dfn. The .t5 row shows that a digit alone is not enough, and the /d.v/ row
  // that a dot in a folder name does not start an extension.
  const Case cases[] = {
      {"/d/walk.tr2", "/d/walk.df2", "/d/walk.dfn"},
      {"/d/walk.trt", "/d/walk.dfn", "/d/walk.dfn"},
      {"/d/walk.txt", "/d/walk.dfn", "/d/walk.dfn"},
      {"/d/walk.t5", "/d/walk.dfn", "/d/walk.dfn"},
      {"/d.v/walk", "/d.v/walk.dfn", "/d.v/walk.dfn"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TDataFile::DfnPathForRead(c.data), c.read) << c.data;
    EXPECT_EQ(TDataFile::DfnPathForWrite(c.data), c.write) << c.data;
  }
  Scratch dir;
  // The name on disk differs in case from the one derived, walk.df2; the answer has to be the name
  // as stored, or opening it would fail on a case-sensitive file system.
  dir.Write("WALK.DF2", "[DFN]\r\n");
  EXPECT_EQ(TDataFile::DfnPathForRead(dir.File("walk.tr2").c_str()), dir.File("WALK.DF2"));
}

TEST(DfnFile, PointModeAppliesEveryPointKey) {
  Scratch dir;
  const std::string data = dir.Write("walk.txt", "");
  // #R:3 turns the 6 rows into 2 points, so #3 has no label to set. #2 has no value and leaves the
  // default, and #01 must not count as #1, or Heel would become Bad. #D:44 disagrees with the 6
  // rows without failing the read.
  dir.Write("walk.dfn",
            "[DFN]\r\n#P:10\r\n#X:-999\r\n#D:44\r\n#R:3\r\n#S:1-2\r\n#I:1\r\n"
            "#1:Heel\r\n#2\r\n#3:Toe\r\n#01:Bad\r\n"
            "#E:SYNCHRO,120\r\n#E:Strike\r\n#E:,7\r\n"
            "#V:C;\\trials\\walk.c3d,5,80\r\n#C:camera lab\r\n#U:3\r\n"
            "#B:C:\\models\\leg.kv4\r\n#L:pre\r\n#J:joints\r\n#N:in3\r\n#G:post\r\n"
            "#Fo:1 1 2 3\r\n#FP:3\r\n");
  TDataFile file;
  MakePoints(file, 6, 4, 1, 25);
  ASSERT_TRUE(file.ReadDfnFile(data.c_str(), false, 0));
  // The rate is 1000 divided by the #P value: 1000 / 10 = 100.
  EXPECT_FLOAT_EQ(file.pointRate, 100.0f);
  EXPECT_FLOAT_EQ(file.invalidValue, -999.0f);
  EXPECT_EQ(file.separator, ',');
  EXPECT_EQ(file.dimension, 3);
  EXPECT_STREQ(file.structureText, "1-2");
  EXPECT_TRUE(file.dfnFlag);
  // Two points now: labels reset to "Marker n", then replaced where a value is given.
  ASSERT_EQ(file.pointLabels->count, 2);
  EXPECT_EQ(Label(file.pointLabels, 0), "Heel");
  EXPECT_EQ(Label(file.pointLabels, 1), "Marker 2");
  ASSERT_EQ(file.events->count, 3);
  EXPECT_EQ(Label(file.events, 0), "SYNCHRO");
  EXPECT_EQ(file.events->items[0]->id, 120);
  // An event labelled SYNCHRO is kept in the list and also sets synchroFrame.
  EXPECT_EQ(file.synchroFrame, 120);
  EXPECT_EQ(Label(file.events, 1), "Strike");
  // An event with no frame gets -1; one with no label, as in "#E:,7", gets the name "Event".
  EXPECT_EQ(file.events->items[1]->id, -1);
  EXPECT_EQ(Label(file.events, 2), "Event");
  EXPECT_EQ(file.events->items[2]->id, 7);
  // "#V" keeps its path whole; other values end at the next colon.
  EXPECT_STREQ(file.linkedFile, "C:\\trials\\walk.c3d");
  // The descriptor writes the drive as "C;" since a colon separates values; the semicolon comes
  // back as a colon in the path, and the two numbers after it are the linked range.
  EXPECT_EQ(file.linkedFirst, 5);
  EXPECT_EQ(file.linkedLast, 80);
  EXPECT_STREQ(file.formatText, "camera lab");
  EXPECT_STREQ(file.dfnModel, "C");
  EXPECT_STREQ(file.dfnPreScript, "pre");
  EXPECT_STREQ(file.dfnJoint, "joints");
  EXPECT_STREQ(file.dfnIn3, "in3");
  EXPECT_STREQ(file.dfnPostScript, "post");
  // Plate keys belong to analog mode.
  EXPECT_EQ(file.plateCount, 0);
  EXPECT_FLOAT_EQ(file.plates[0].origin[0], 0.0f);
}

TEST(DfnFile, RateAndDimensionRules) {
  struct Case {
    const char* line;
    int rows;
    float rate;
    int dimension;
  };
  // MakePoints starts each case at rate 25 and dimension 1. An absent #P value counts as 20 (1000
  // / 20 = 50), while zero, negative and non-numeric values leave 25. #R:12 is refused and leaves
  // 1; #R:3 on 2 rows is cut to 2.
  const Case cases[] = {
      {"#P:10", 6, 100.0f, 1}, {"#P:", 6, 50.0f, 1},   {"#P", 6, 50.0f, 1},
      {"#P:0", 6, 25.0f, 1},   {"#P:-5", 6, 25.0f, 1}, {"#P:abc", 6, 25.0f, 1},
      {"#R:12", 6, 25.0f, 1},  {"#R:3", 2, 25.0f, 2},  {"#R:3", 6, 25.0f, 3},
  };
  for (const Case& c : cases) {
    Scratch dir;
    const std::string data = dir.Write("t.txt", "");
    dir.Write("t.dfn", std::string("[DFN]\n") + c.line + "\n");
    TDataFile file;
    MakePoints(file, c.rows, 2, 1, 25);
    ASSERT_TRUE(file.ReadDfnFile(data.c_str(), false, 0)) << c.line;
    EXPECT_FLOAT_EQ(file.pointRate, c.rate) << c.line;
    EXPECT_EQ(file.dimension, c.dimension) << c.line;
    // The labels must follow the dimension: 6 rows give 6 labels at dimension 1 and 2 at dimension
    // 3.
    EXPECT_EQ(file.pointLabels->count, c.rows / c.dimension) << c.line;
  }
}

TEST(DfnFile, AnalogModeTakesRateLabelsAndPlates) {
  Scratch dir;
  const std::string data = dir.Write("emg.txt", "");
  // Key case matters: #FP is the plate count, #Fp the corners of one plate. #Fo, #Fc and #Fp begin
  // with a 1-based plate number, so 0 and 65 name no plate. #4 lies past the 3 channels passed to
  // the read. #X, #R and #E act in point mode only.
  dir.Write("emg.dfn",
            "[DFN]\n#P:1\n#X:5\n#R:2\n#1:Fx\n#3:Mz\n#4:past\n#FP:70\n#Fo:1 10 20 -30\n"
            "#Fo:65 1 1 1\n#Fo:0 1 1 1\n#Fc:1 4 1 2 3 4 5 6 0 0\n#Fc:2 3 1 2 3 4 5 6 7 8\n"
            "#Fp:1 0 0 0 600 0 0 600 400 0 0 400 0\n#FZ:3\n#FR:9\n#E:Heel,4\n"
            "#Fc:3 1e300 -1e300 nan\n");
  TDataFile file;
  MakePoints(file, 6, 4, 3, 25);
  ASSERT_TRUE(file.ReadDfnFile(data.c_str(), true, 3));
  EXPECT_FLOAT_EQ(file.analogRate, 1000.0f);
  EXPECT_FLOAT_EQ(file.pointRate, 25.0f);
  EXPECT_FLOAT_EQ(file.invalidValue, 0.0f);
  EXPECT_EQ(file.dimension, 3);
  ASSERT_EQ(file.analogLabels->count, 3);
  EXPECT_EQ(Label(file.analogLabels, 0), "Fx");
  EXPECT_EQ(Label(file.analogLabels, 1), "Channel 2");
  EXPECT_EQ(Label(file.analogLabels, 2), "Mz");
  EXPECT_EQ(Label(file.pointLabels, 0), "P1");
  // The count of 70 is cut to kMaxPlates, so loops over plateCount stay inside the plates array.
  EXPECT_EQ(file.plateCount, 64);
  EXPECT_FLOAT_EQ(file.plates[0].origin[2], -30.0f);
  EXPECT_FLOAT_EQ(file.plates[0].corners[3], 600.0f);
  EXPECT_FLOAT_EQ(file.plates[0].corners[7], 400.0f);
  EXPECT_EQ(file.plates[0].type, 4);
  const int channels[8] = {1, 2, 3, 4, 5, 6, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(file.plates[0].channels[i], channels[i]);
  EXPECT_EQ(file.plates[1].type, 3);
  EXPECT_EQ(file.plates[1].channels[7], 8);
  // Numbers too large for an int saturate at its limits and nan becomes 0; a plain cast of such
  // values would be undefined behaviour in C++.
  EXPECT_EQ(file.plates[2].type, INT_MAX);
  EXPECT_EQ(file.plates[2].channels[0], INT_MIN);
  EXPECT_EQ(file.plates[2].channels[1], 0);
  // The origins given for plates 0 and 65 must not spill into another record.
  for (int p = 1; p < TC3DData::kMaxPlates; ++p) EXPECT_FLOAT_EQ(file.plates[p].origin[0], 0.0f);
  EXPECT_EQ(file.zeroStart, 3);
  EXPECT_EQ(file.zeroEnd, 9);
  EXPECT_EQ(file.events, nullptr);
}

TEST(DfnFile, MissingDescriptorOrPointsAnswersFalse) {
  Scratch dir;
  const std::string data = dir.Write("t.txt", "");
  TDataFile file;
  EXPECT_FALSE(file.ReadDfnFile(data.c_str(), false, 0));
  EXPECT_FALSE(file.ReadDfnExtras(data.c_str(), true, true, true));
  // From here there are points but still no descriptor. ReadDfnFile answers false, yet the labels
  // have already been reset, so a caller can't count on a failed read to keep them. ReadDfnExtras
  // answers true and leaves an event list in place.
  MakePoints(file, 4, 2, 2, 25);
  file.pointLabels->SetName(0, "Kept?");
  EXPECT_FALSE(file.ReadDfnFile(data.c_str(), false, 0));
  EXPECT_EQ(Label(file.pointLabels, 0), "Marker 1");
  EXPECT_TRUE(file.ReadDfnExtras(data.c_str(), true, true, true));
  ASSERT_NE(file.events, nullptr);
  char analogFile[1024];
  EXPECT_FALSE(file.FindDfnAnalogFile(data.c_str(), analogFile));
}

TEST(DfnFile, LongLabelsAreCutAndTooLongLinesEndTheFile) {
  Scratch dir;
  const std::string data = dir.Write("t.txt", "");
  // There is no [DFN] line, and the read works without it. The 2600-character line ends the
  // reading: its #X and the #2 after it have no effect, while the keys before it stay applied and
  // the answer is still true.
  dir.Write("t.dfn", "#1:" + std::string(300, 'a') + "\n#P:10\n#X:" + std::string(2600, '1') +
                         "\n#2:After\n");
  TDataFile file;
  MakePoints(file, 2, 2, 1, 25);
  ASSERT_TRUE(file.ReadDfnFile(data.c_str(), false, 0));
  EXPECT_EQ(Label(file.pointLabels, 0), std::string(255, 'a'));
  EXPECT_FLOAT_EQ(file.pointRate, 100.0f);
  EXPECT_FLOAT_EQ(file.invalidValue, 0.0f);
  EXPECT_EQ(Label(file.pointLabels, 1), "Marker 2");
}

TEST(DfnFile, AnalogFileAndExtras) {
  Scratch dir;
  const std::string data = dir.Write("walk.tr1", "");
  // #A appears twice and only the second names a file in the folder; the answer carries the name
  // on disk, emg.txt, not the spelling Emg.TXT.
  dir.Write("Walk.DF1", "#A:first.txt\n#A:Emg.TXT\n#E:SYNCHRO,12\n#S:1-2\n#B:model\n#P:5\n");
  dir.Write("emg.txt", "1\n");
  TDataFile file;
  MakePoints(file, 2, 2, 3, 25);
  char analogFile[1024] = {};
  ASSERT_TRUE(file.FindDfnAnalogFile(data.c_str(), analogFile));
  EXPECT_EQ(analogFile, dir.File("emg.txt"));
  EXPECT_EQ(file.dimension, 2);

  // The three flags choose what is taken. With only the first set, events arrive while the
  // structure text and the model stay empty; the next call takes those two and leaves the event
  // list at one entry.
  ASSERT_TRUE(file.ReadDfnExtras(data.c_str(), true, false, false));
  ASSERT_EQ(file.events->count, 1);
  EXPECT_EQ(file.synchroFrame, 12);
  EXPECT_STREQ(file.structureText, "");
  EXPECT_EQ(file.dfnModel, nullptr);
  ASSERT_TRUE(file.ReadDfnExtras(data.c_str(), false, true, true));
  EXPECT_STREQ(file.structureText, "1-2");
  EXPECT_STREQ(file.dfnModel, "model");
  EXPECT_EQ(file.events->count, 1);
  // #P:5 would mean 200; the rate stays at 25 because neither partial read applies it.
  EXPECT_FLOAT_EQ(file.pointRate, 25.0f);
}

TEST(DfnFile, WritesEveryKeyInOrderAndReadsBack) {
  Scratch dir;
  const std::string data = dir.File("walk.tr2");
  TDataFile file;
  MakePoints(file, 6, 3, 3, 200);
  file.invalidValue = -1;
  strcpy(file.structureText, "1-2");
  file.dfnFlag = true;
  file.analog = new Matrix2D(1, 3);
  file.analogPath = owned_text::NewText("/elsewhere/emg.txt");
  file.extEvents = new TLabelList;
  file.extEvents->Add(TLabelItem(14, "SYNCHRO"));
  file.extEvents->Add(TLabelItem(2, "Heel"));
  file.linkedFile = owned_text::NewText("walk.c3d");
  file.linkedFirst = 1;
  file.linkedLast = 9;
  file.formatText = owned_text::NewText("lab");
  file.dfnModel = owned_text::NewText("\\\\leg.kv4");
  file.dfnPostScript = owned_text::NewText("post.zlt");
  ASSERT_TRUE(file.WriteDfnFile(data.c_str()));
  EXPECT_FALSE(dir.Exists("walk.df2"));
  // #P is 1000 / 200 = 5 and #D is 6 point rows plus 3 analog rows. #A loses its folder and #B its
  // leading backslashes. Events come from extEvents, and the texts left unset, such as the
  // pre-script, write no line.
  EXPECT_EQ(dir.Read("walk.dfn"),
            "[DFN]\r\n#P:5\r\n#X:-1\r\n#D:9\r\n#R:3\r\n#S:1-2\r\n#A:emg.txt\r\n#I:1\r\n"
            "#1:P1\r\n#2:P2\r\n#E:SYNCHRO,14\r\n#E:Heel,2\r\n#V:walk.c3d,1,9\r\n#C:lab\r\n"
            "#B:leg.kv4\r\n#G:post.zlt\r\n");

  TDataFile back;
  MakePoints(back, 6, 3, 1, 25);
  // Read through walk.txt, because walk.tr2 would look for walk.df2, which the write does not
  // create. The second trial starts at rate 25 and dimension 1, so 200 and 3 can only come from
  // the descriptor.
  ASSERT_TRUE(back.ReadDfnFile(dir.File("walk.txt").c_str(), false, 0));
  EXPECT_FLOAT_EQ(back.pointRate, 200.0f);
  EXPECT_EQ(back.dimension, 3);
  EXPECT_EQ(Label(back.pointLabels, 1), "P2");
  ASSERT_EQ(back.events->count, 2);
  EXPECT_EQ(Label(back.events, 1), "Heel");
  EXPECT_EQ(back.events->items[1]->id, 2);
  EXPECT_EQ(back.synchroFrame, 14);
  EXPECT_STREQ(back.dfnModel, "leg.kv4");
}

TEST(DfnFile, UnwritableDescriptorIsReported) {
  TDataFile file;
  MakePoints(file, 3, 1, 3, 100);
  // A folder that does not exist makes the write fail, and the caller learns of it through both
  // the return value and errorText.
  EXPECT_FALSE(file.WriteDfnFile("/nonexistent-folder/walk.trt"));
  EXPECT_NE(file.errorText[0], 0);
}
