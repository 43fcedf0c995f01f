/*
 * Checks how TDataFile writes and reads the binary TRT and TRX formats, in points of several
 * coordinates per frame or as analog channels. Tests fill a trial with MakePoints (rows, frames,
 * dimension, rate), save it in a scratch folder, then look at the raw bytes or read the file into
 * a second TDataFile. Both layouts are little-endian and hold 32-bit float samples frame by frame;
 * TRT keeps its row count in one byte and its dimension after the samples, TRX keeps both as
 * 32-bit header fields. A .dfn or .df1 text file beside the samples carries names, and reading
 * depends on it, so tests replace or remove it between the write and the read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormatFixture.h"
#include "platform/ByteOrder.h"

using format_test::Label;
using format_test::F32;
using format_test::I32;
using format_test::MakePoints;
using format_test::Sample;
using format_test::Scratch;
using platform::ByteOrder;

namespace {

// The literal is split after \x82 because a hex escape swallows every hex digit that follows, and
// the 'e' of "es" is one. The accent byte is at index 15, and the signature is 23 bytes without
// its NUL.
const char kTrtSignature[] =
    "Fichier de Donn\x82"
    "es TRT\x1A";
const char kTrxSignature[] =
    "Fichier de Donn\x82"
    "es TRX\x1A";

}  // namespace

TEST(TrtFile, WritesTheTrtLayoutAndItsDescriptor) {
  Scratch dir;
  TDataFile file;
  MakePoints(file, 6, 10, 3, 50);
  const std::string path = dir.File("walk.trt");
  ASSERT_TRUE(file.WriteTrtFile(path.c_str()));
  const std::string b = dir.Read("walk.trt");
  ASSERT_EQ(b.size(), 339u);  // 50 + 10 x 6 x 4 + 6 x 8 + 1
  EXPECT_EQ(b.substr(0, 23), std::string(kTrtSignature, 23));
  EXPECT_EQ(I32(b, 23), 10);
  EXPECT_EQ(uint8_t(b[27]), 6);
  EXPECT_FLOAT_EQ(F32(b, 28), 50.0f);
  EXPECT_EQ(I32(b, 32), 0);
  EXPECT_EQ(I32(b, 36), 0);
  // Ten frames counted from 0 end at 9.
  EXPECT_EQ(I32(b, 40), 9);
  EXPECT_EQ(uint8_t(b[44]), 1);
  EXPECT_EQ(uint8_t(b[45]), 6);
  EXPECT_FLOAT_EQ(F32(b, 46), float(50 / 2.1));
  // Frame by frame: row 4 of frame 7.
  EXPECT_FLOAT_EQ(F32(b, 50 + (7 * 6 + 4) * 4), float(Sample(4, 7)));
  // The samples end at 50 + 10 x 6 x 4 = 290. Each row then has a pair of floats, 1 and 0, so six
  // rows reach byte 338, where the dimension is.
  for (int r = 0; r < 6; ++r) {
    EXPECT_FLOAT_EQ(F32(b, 290 + r * 8), 1.0f);
    EXPECT_FLOAT_EQ(F32(b, 294 + r * 8), 0.0f);
  }
  EXPECT_EQ(uint8_t(b[338]), 3);
  EXPECT_NE(dir.Read("walk.dfn").find("#2:P2\r\n"), std::string::npos);
}

TEST(TrtFile, WritesTheTrxLayout) {
  Scratch dir;
  TDataFile file;
  // 256 rows need the 32-bit row count of TRX; they would not fit the single byte of TRT.
  MakePoints(file, 256, 2, 4, 120);
  ASSERT_TRUE(file.WriteTrxFile(dir.File("big.trx").c_str()));
  const std::string b = dir.Read("big.trx");
  ASSERT_EQ(b.size(), 39u + 2 * 256 * 4);
  EXPECT_EQ(b.substr(0, 23), std::string(kTrxSignature, 23));
  EXPECT_EQ(I32(b, 23), 2);
  EXPECT_EQ(I32(b, 27), 256);
  EXPECT_FLOAT_EQ(F32(b, 31), 120.0f);
  EXPECT_EQ(I32(b, 35), 4);
  // The very last sample: row 255 of frame 1 is sample 511, at byte 39 + 511 x 4 = 2083 of 2087.
  EXPECT_FLOAT_EQ(F32(b, 39 + (256 + 255) * 4), float(Sample(255, 1)));
}

TEST(TrtFile, ReadsBothLayoutsBackWithTheirDescriptor) {
  for (const char* name : {"walk.trt", "walk.tr1", "walk.trx"}) {
    Scratch dir;
    TDataFile file;
    MakePoints(file, 6, 10, 3, 50);
    file.pointLabels->SetName(1, "Toe");
    file.extEvents = new TLabelList;
    file.extEvents->Add(TLabelItem(4, "Heel"));
    const std::string path = dir.File(name);
    ASSERT_TRUE(std::string(name) == "walk.trx" ? file.WriteTrxFile(path.c_str())
                                                : file.WriteTrtFile(path.c_str()));
    // Written after the save, so that this descriptor is the one the read finds. Its values differ
    // from the saved ones on purpose, to show which source wins.
    if (std::string(name) == "walk.tr1") dir.Write("walk.df1", "#P:4\n#2:Other\n");

    TDataFile back;
    ASSERT_TRUE(back.ReadTrtFile(path.c_str(), true)) << name;
    ASSERT_EQ(back.points->rows, 6);
    ASSERT_EQ(back.points->cols, 10);
    EXPECT_EQ(back.dimension, 3);
    // Compared exactly, so Sample has to give values that a 32-bit float holds without rounding.
    for (int r = 0; r < 6; ++r)
      for (int f = 0; f < 10; ++f) EXPECT_EQ(back.points->Get(r, f), Sample(r, f));
    if (std::string(name) == "walk.tr1") {
      // The descriptor's #P:4 overrides the header's 50: 1000 / 4 = 250.
      EXPECT_FLOAT_EQ(back.pointRate, 250.0f);
      EXPECT_EQ(Label(back.pointLabels, 1), "Other");
    } else {
      EXPECT_FLOAT_EQ(back.pointRate, 50.0f);
      EXPECT_EQ(Label(back.pointLabels, 1), "Toe");
      // The event saved from extEvents comes back in events.
      ASSERT_EQ(back.events->count, 1);
      EXPECT_EQ(back.events->items[0]->id, 4);
    }
  }
}

TEST(TrtFile, DimensionByteOutOfRangeGivesOne) {
  // With 20 rows, 10 is still a usable dimension (two points of ten values), while 0 and 11 both
  // fall back to 1 without failing the read.
  for (int byte : {0, 11, 10}) {
    Scratch dir;
    TDataFile file;
    MakePoints(file, 20, 2, 2, 50);
    const std::string path = dir.File("t.trt");
    ASSERT_TRUE(file.WriteTrtFile(path.c_str()));
    std::string b = dir.Read("t.trt");
    // The dimension is the last byte of a TRT file, so only that byte changes and the length stays
    // right.
    b.back() = char(byte);
    dir.Write("t.trt", b);
    // Without the descriptor, the dimension can come only from the sample file itself.
    remove(dir.File("t.dfn").c_str());
    TDataFile back;
    ASSERT_TRUE(back.ReadTrt(path.c_str(), false, true));
    EXPECT_EQ(back.dimension, byte == 10 ? 10 : 1) << byte;
  }
}

TEST(TrtFile, WithoutFramesTheMatrixKeepsZeros) {
  Scratch dir;
  TDataFile file;
  MakePoints(file, 6, 10, 3, 50);
  const std::string path = dir.File("t.trt");
  ASSERT_TRUE(file.WriteTrtFile(path.c_str()));
  TDataFile back;
  // With false the samples are skipped, but the matrix is still created at full size, and the
  // dimension stored behind the samples is still found.
  ASSERT_TRUE(back.ReadTrtFile(path.c_str(), false));
  ASSERT_EQ(back.points->rows, 6);
  ASSERT_EQ(back.points->cols, 10);
  EXPECT_EQ(back.dimension, 3);
  for (int i = 0; i < back.points->size; ++i) EXPECT_EQ(back.points->data[i], 0.0);
}

TEST(TrtFile, AsAnalogKeepsTheDimensionAndSetsTheAnalogRate) {
  Scratch dir;
  TDataFile file;
  MakePoints(file, 6, 10, 3, 1000);
  const std::string path = dir.File("emg.trt");
  ASSERT_TRUE(file.WriteTrtFile(path.c_str()));
  TDataFile trial;
  // Shape, dimension and rate all differ from the file's, so any value taken over by mistake would
  // show.
  MakePoints(trial, 8, 5, 4, 100);
  // The first flag sends the samples to analog: the file's rate of 1000 becomes analogRate, and
  // the points keep their 8 rows, dimension 4 and rate 100.
  ASSERT_TRUE(trial.ReadTrt(path.c_str(), true, true));
  EXPECT_EQ(trial.dimension, 4);
  EXPECT_FLOAT_EQ(trial.pointRate, 100.0f);
  EXPECT_FLOAT_EQ(trial.analogRate, 1000.0f);
  ASSERT_EQ(trial.analog->rows, 6);
  EXPECT_EQ(trial.analog->Get(2, 9), Sample(2, 9));
  EXPECT_EQ(trial.points->rows, 8);
}

TEST(TrtFile, RefusesForeignAndDamagedFiles) {
  Scratch dir;
  TDataFile good;
  MakePoints(good, 6, 10, 3, 50);
  ASSERT_TRUE(good.WriteTrtFile(dir.File("good.trt").c_str()));
  ASSERT_TRUE(good.WriteTrxFile(dir.File("good.trx").c_str()));
  const std::string trt = dir.Read("good.trt");
  const std::string trx = dir.Read("good.trx");

  std::string accent = trt;
  // 0xE9 is the same accented letter in Latin-1; the signature is matched by byte, not by letter.
  accent[15] = char(0xE9);
  std::string hugeTrt = trt;
  platform::StoreI32(&hugeTrt[23], 0x7FFFFFFF, ByteOrder::Little);
  std::string hugeTrx = trx;
  platform::StoreI32(&hugeTrx[27], 0x7FFFFFFF, ByteOrder::Little);
  std::string negative = trx;
  platform::StoreI32(&negative[23], -3, ByteOrder::Little);
  // Two negative counts have a positive product, so checking only the product's sign would let
  // them through.
  std::string bothNegative = trx;
  platform::StoreI32(&bothNegative[23], int32_t(0x80808080), ByteOrder::Little);
  platform::StoreI32(&bothNegative[27], int32_t(0x80808080), ByteOrder::Little);
  // Zero frames need zero sample bytes whatever the row count, so the file's length cannot expose
  // the huge count; the rows need a check of their own.
  std::string noFrames = hugeTrx;
  platform::StoreI32(&noFrames[23], 0, ByteOrder::Little);
  std::string noRows = trt;
  noRows[27] = 0;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"signature with 0xE9", accent},
      {"TRT short by its dimension byte", trt.substr(0, trt.size() - 1)},
      {"TRT cut in its samples", trt.substr(0, 100)},
      {"TRT cut in its header", trt.substr(0, 30)},
      {"TRX short by one sample", trx.substr(0, trx.size() - 4)},
      {"TRT announcing 2^31 frames", hugeTrt},
      {"TRX announcing 2^31 rows", hugeTrx},
      {"TRX with negative frames", negative},
      {"TRX with negative frames and rows", bothNegative},
      {"TRX of 0 frames announcing 2^31 rows", noFrames},
      {"TRT of 0 rows", noRows},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write("bad.trt", c.bytes);
    TDataFile file;
    // The trial starts with points, so the null check below shows that a refused read also drops
    // what was there before.
    MakePoints(file, 3, 2, 3, 10);
    EXPECT_FALSE(file.ReadTrtFile(path.c_str(), true)) << c.what;
    EXPECT_EQ(file.points, nullptr) << c.what;
  }
  TDataFile file;
  EXPECT_FALSE(file.ReadTrtFile(dir.File("missing.trt").c_str(), true));
  // The cut leaves 50 of the 240 sample bytes. Only the message matters here; the refusal itself
  // is checked above.
  file.ReadTrtFile(dir.Write("bad.trt", trt.substr(0, 100)).c_str(), true);
  EXPECT_NE(std::string(file.errorText).find("damaged"), std::string::npos) << file.errorText;
}

TEST(TrtFile, TrtHoldsAtMost255Rows) {
  Scratch dir;
  const std::string path = dir.Write("walk.trt", "old contents");
  TDataFile file;
  MakePoints(file, 255, 2, 3, 50);
  EXPECT_TRUE(file.WriteTrtFile(path.c_str()));
  // The cast matters where char is signed: byte 255 would otherwise compare as -1.
  EXPECT_EQ(uint8_t(dir.Read("walk.trt")[27]), 255);

  dir.Write("walk.trt", "old contents");
  // One row more than a byte can count: 256 would be stored as 0. The write has to fail before it
  // opens the target for writing, or the old contents would be lost.
  MakePoints(file, 256, 2, 4, 50);
  // The refusal is reported through GetErrorText alone, with nothing printed.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(file.WriteTrtFile(path.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_STREQ(file.GetErrorText(),
               ("Unable to save " + path + ": a TRT file holds at most 255 points").c_str());
  EXPECT_EQ(dir.Read("walk.trt"), "old contents");

  // The same 256-row matrix that TRT refused goes through TRX unchanged.
  const std::string trx = dir.File("walk.trx");
  ASSERT_TRUE(file.WriteTrxFile(trx.c_str()));
  TDataFile back;
  ASSERT_TRUE(back.ReadTrtFile(trx.c_str(), true));
  EXPECT_EQ(back.points->rows, 256);
  EXPECT_EQ(back.points->Get(255, 1), Sample(255, 1));
}
