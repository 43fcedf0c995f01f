// The data file's load, attach and save roads through the TRT/TRX, text-table, descriptor
// and MAT readers and writers.
#include <gtest/gtest.h>

#include <string>

#include "FormatFixture.h"

using format_test::Label;
using format_test::MakePoints;
using format_test::Sample;
using format_test::Scratch;

// Writes small trials to a scratch folder, loads them back through the TDataFile constructor and
// checks values, labels, rates and flags. A descriptor shares the base name of its data file and
// must be on disk before the constructor runs, since that one call loads the trial, its descriptor
// and the analog file the descriptor names. Saved files are checked by their raw bytes or by
// loading them into a second object.
TEST(DataFileFormats, LoadsTrajectoryAndTextFilesByExtension) {
  Scratch dir;
  TDataFile source;
  MakePoints(source, 6, 10, 3, 50);
  ASSERT_TRUE(source.WriteTrtFile(dir.File("walk.trt").c_str()));
  ASSERT_TRUE(source.WriteTrxFile(dir.File("walk.tr2").c_str()));
  // The descriptor of a .tr2 file ends in .df2. #P is the frame period in milliseconds, so 5 gives
  // 1000 / 5 = 200 frames a second in place of the 50 the source was made with.
  dir.Write("walk.df2", "#P:5\n");
  ASSERT_TRUE(source.WriteTextFile(dir.File("walk.txt").c_str()));
  dir.Write("walk.csv", "1\t2\n3\t4\n");
  struct Case {
    const char* name;
    int type;
    float rate;
    int rows;
  };
  const Case cases[] = {{"walk.trt", kTypeTrt, 50.0f, 6},
                        {"walk.tr2", kTypeTrt, 200.0f, 6},
                        {"walk.txt", kTypeText, 50.0f, 6},
                        {"walk.csv", kTypeText, 50.0f, 2}};
  for (const Case& c : cases) {
    TDataFile file(dir.File(c.name).c_str());
    ASSERT_TRUE(file.HasPoints()) << c.name;
    EXPECT_EQ(file.fileType, c.type) << c.name;
    EXPECT_FLOAT_EQ(file.pointRate, c.rate) << c.name;
    EXPECT_EQ(file.points->rows, c.rows) << c.name;
    EXPECT_EQ(file.loadedPointCount, c.rows / file.dimension) << c.name;
    EXPECT_FALSE(file.IsModified()) << c.name;
  }
  TDataFile file(dir.File("walk.trt").c_str());
  EXPECT_EQ(file.points->Get(5, 9), Sample(5, 9));
  EXPECT_EQ(Label(file.pointLabels, 1), "P2");
}

TEST(DataFileFormats, AttachesTheAnalogFileNamedByTheDescriptor) {
  Scratch dir;
  std::string emg;
  // Each line is one sample and each column one channel, so the 40 lines load as 2 rows by 40
  // columns, and the last sample of the second channel is 2 * 39 = 78.
  for (int s = 0; s < 40; ++s) emg += std::to_string(s) + "\t" + std::to_string(2 * s) + "\n";
  dir.Write("EMG.TXT", emg);
  dir.Write("emg.dfn", "#P:1\n#1:Biceps\n");
  TDataFile analogSource;
  MakePoints(analogSource, 3, 40, 1, 1000);
  ASSERT_TRUE(analogSource.WriteTrtFile(dir.File("plate.trt").c_str()));
  dir.Write("plate.dfn", "#P:1\n#1:Fx\n#Fc:1 4 1 2 3 4 5 6 0 0\n#FP:1\n");

  for (const char* attached : {"emg.txt", "plate.trt"}) {
    TDataFile source;
    MakePoints(source, 3, 4, 3, 100);
    ASSERT_TRUE(source.WriteTrtFile(dir.File("walk.trt").c_str()));
    dir.Write("walk.dfn", std::string("#P:10\n#A:") + attached + "\n");
    TDataFile file(dir.File("walk.trt").c_str());
    ASSERT_TRUE(file.HasPoints()) << attached;
    ASSERT_NE(file.analog, nullptr) << attached;
    EXPECT_FLOAT_EQ(file.analogRate, 1000.0f) << attached;
    EXPECT_FALSE(file.IsModified()) << attached;
    char name[256];
    file.GetAnalogFileName(name);
    if (std::string(attached) == "emg.txt") {
      EXPECT_STREQ(name, "EMG.TXT");  // found whatever the case on disk
      ASSERT_EQ(file.analog->rows, 2);
      ASSERT_EQ(file.analog->cols, 40);  // 4 frames at a ratio of 10
      EXPECT_EQ(file.analog->Get(1, 39), 78.0);
      EXPECT_EQ(Label(file.analogLabels, 0), "Biceps");
    } else {
      EXPECT_STREQ(name, "plate.trt");
      ASSERT_EQ(file.analog->rows, 3);
      EXPECT_EQ(file.analog->Get(2, 39), Sample(2, 39));
      EXPECT_EQ(Label(file.analogLabels, 0), "Fx");
      EXPECT_EQ(file.GetPlateCount(), 1);
      EXPECT_EQ(file.plates[0].type, 4);
      // The plate file was made with dimension 1; attaching it must leave the trial's own
      // dimension alone.
      EXPECT_EQ(file.dimension, 3);
    }
  }
}

TEST(DataFileFormats, SaveChoosesTrtUpTo255RowsAndSaveAsWritesEveryType) {
  Scratch dir;
  for (int rows : {255, 256}) {
    TDataFile source;
    // Both sizes give whole points: 255 / 3 = 85 and 256 / 4 = 64.
    MakePoints(source, rows, 2, rows == 255 ? 3 : 4, 50);
    ASSERT_TRUE(source.WriteTrxFile(dir.File("walk.trx").c_str()));
    TDataFile file(dir.File("walk.trx").c_str());
    ASSERT_EQ(file.fileType, kTypeTrt);
    file.SetModified(true);
    ASSERT_TRUE(file.Save()) << rows;
    EXPECT_FALSE(file.IsModified());
    // The path ends in .trx both times, so the byte at offset 21 shows which format Save picked.
    EXPECT_EQ(dir.Read("walk.trx")[21], rows == 255 ? 'T' : 'X') << rows;
    TDataFile back(dir.File("walk.trx").c_str());
    EXPECT_EQ(back.points->rows, rows);
  }

  TDataFile file;
  MakePoints(file, 8, 100, 4, 50);
  file.SetModified(true);
  ASSERT_TRUE(file.SaveAs(dir.File("out.mat").c_str(), kTypeMat));
  EXPECT_EQ(dir.Read("out.mat").size(), 3629u);
  // SaveAs writes a copy: it neither clears the modified flag nor gives the trial a path.
  EXPECT_TRUE(file.IsModified());
  ASSERT_TRUE(file.SaveAs(dir.File("out.txt").c_str(), kTypeText));
  TDataFile text(dir.File("out.txt").c_str());
  EXPECT_EQ(text.points->Get(7, 99), Sample(7, 99));
  EXPECT_EQ(text.dimension, 4);
  EXPECT_EQ(file.path, nullptr);
}
