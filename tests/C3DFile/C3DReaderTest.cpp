// The C3D reader on small hand-made files: integer data, failures and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "C3DFile/C3DData.h"
#include "C3DMadeSamples.h"
#include "C3DTestFiles.h"

using namespace c3d;
using c3dtest::MakeFile;
using c3dtest::PutI16;
using c3dtest::TempDir;
using c3dtest::WriteBytes;

namespace {

// An integer file: P points, C channels at M samples, N frames, scale 0.5, with the parameter
// section given.
C3DHeader IntegerHeader(int P, int C, int M, int N) {
  C3DHeader h;
  h.pointCount = P;
  h.analogPerFrame = C * M;
  h.samplesPerFrame = M;
  h.firstFrame = 1;
  h.lastFrame = N;
  h.scale = 0.5f;
  h.frameRate = 100.0f;
  return h;
}

struct Read {
  TC3DData t;
  bool ok;
  Read(const std::vector<uint8_t>& bytes, bool withMask = true) {
    TempDir dir;
    const std::string path = dir.File("f.c3d");
    WriteBytes(path, bytes);
    ok = t.ReadC3D(path.c_str(), withMask, true, true);
  }
};

// The bytes of a 16-bit word and of a float as a file of the processor stores them: Intel
// little-endian IEEE, SGI/MIPS big-endian IEEE, DEC VAX F (a quarter of the IEEE value of its
// bits, stored as two little-endian words, the sign-and-exponent word first).
void PutWord(std::vector<uint8_t>& out, int processor, int value) {
  const uint16_t w = uint16_t(value);
  if (processor == kMips)
    out.push_back(uint8_t(w >> 8)), out.push_back(uint8_t(w));
  else
    out.push_back(uint8_t(w)), out.push_back(uint8_t(w >> 8));
}
void PutFloat(std::vector<uint8_t>& out, int processor, float value) {
  uint32_t bits;
  const float stored = processor == kDec ? value * 4.0f : value;
  memcpy(&bits, &stored, 4);
  const uint8_t b[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16),
                        uint8_t(bits >> 24)};
  if (processor == kIntel) out.insert(out.end(), {b[0], b[1], b[2], b[3]});
  if (processor == kMips) out.insert(out.end(), {b[3], b[2], b[1], b[0]});
  if (processor == kDec) out.insert(out.end(), {b[2], b[3], b[0], b[1]});
}

// A file of the processor's convention: a header, a parameter section of one block with the
// POINT group alone, and the frames from block 3; scale < 0 makes it a float file.
std::vector<uint8_t> ProcessorFile(int processor, int points, int frames, float scale,
                                   const std::vector<uint8_t>& data) {
  std::vector<uint8_t> file;
  file.push_back(2), file.push_back(0x50);
  PutWord(file, processor, points);
  PutWord(file, processor, 0);       // no analog values
  PutWord(file, processor, 1);       // frames 1
  PutWord(file, processor, frames);  // to frames
  PutWord(file, processor, 0);
  PutFloat(file, processor, scale);
  PutWord(file, processor, 3);  // data from block 3
  PutWord(file, processor, 0);
  PutFloat(file, processor, 50.0f);
  file.resize(512, 0);
  file.insert(file.end(), {1, 0x50, 1, uint8_t(83 + processor), 5, uint8_t(-1)});
  for (char c : std::string("POINT")) file.push_back(uint8_t(c));
  PutWord(file, processor, 3);  // the link: past itself and the description's length
  file.push_back(0);            // no description; then a name length of 0 ends the section
  file.resize(1024, 0);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

}  // namespace

TEST(C3DReader, IntegerFileWithSignedAndUnsignedAnalog) {
  for (bool unsignedFormat : {false, true}) {
    SCOPED_TRACE(unsignedFormat);
    C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Group(2, "ANALOG");
    r.Float(2, "GEN_SCALE", 2.0f, true);
    const std::vector<float> scales{0.5f, 1.0f};
    r.FloatArray(2, "SCALE", scales, {2}, true);
    // Offset -2 (0xFFFE): signed unless the format says "UNSIGNED".
    r.Int16Array(2, "OFFSET", {-2, 0}, true);
    if (unsignedFormat) r.String(2, "FORMAT", "UNSIGNED", false);
    std::vector<uint8_t> frames;
    for (int f = 0; f < 2; ++f) {
      PutI16(frames, 100), PutI16(frames, -100), PutI16(frames, 7), PutI16(frames, 0x0203);
      PutI16(frames, 1), PutI16(frames, 2), PutI16(frames, 3), PutI16(frames, 0x01FF);
      PutI16(frames, 10), PutI16(frames, -1);  // channel 0 and 1
    }
    Read rd(MakeFile(IntegerHeader(2, 2, 1, 2), r, frames));
    ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
    TC3DData& t = rd.t;
    EXPECT_TRUE(t.integerData);
    EXPECT_EQ(t.points->Get(0, 1), 50.0);
    EXPECT_EQ(t.points->Get(1, 1), -50.0);
    EXPECT_EQ(t.points->Get(3, 1), 1.5);  // residual byte 3 x scale 0.5
    EXPECT_EQ(t.points->Get(4, 1), 2.0);  // camera mask
    EXPECT_EQ(t.points->Get(8, 1), 127.5);  // a positive word: byte 255 is a residual
    EXPECT_EQ(t.points->Get(9, 1), 1.0);
    if (!unsignedFormat) {
      EXPECT_EQ(t.analog->Get(0, 1), (10 + 2) * 0.5 * 2.0);
      EXPECT_EQ(t.analog->Get(1, 1), -1 * 2.0);
      EXPECT_EQ(t.analogOffset[0], -2.0f);
    } else {
      EXPECT_EQ(t.analog->Get(0, 1), (10.0 - 65534) * 0.5 * 2.0);
      EXPECT_EQ(t.analog->Get(1, 1), 65535 * 2.0);
      EXPECT_EQ(t.analogOffset[0], 65534.0f);
    }
  }
}

// A float file keeps its coordinates as stored whatever POINT:SCALE says; the header scale's
// magnitude gives the residual step.
TEST(C3DReader, FloatCoordinatesIgnoreThePointScale) {
  for (float pointScale : {-0.01f, 2.0f, -0.25f}) {
    SCOPED_TRACE(pointScale);
    C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Float(1, "SCALE", pointScale, true);
    std::vector<uint8_t> frames(16);
    const float values[4] = {140.14f, -2.5f, 3.0f, float(0x7F00 + 206)};
    for (int i = 0; i < 4; ++i) EncodeF32(&frames[4 * size_t(i)], values[i]);
    C3DHeader h = IntegerHeader(1, 0, 1, 1);
    h.scale = -0.25f;
    Read rd(MakeFile(h, r, frames));
    ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
    EXPECT_FLOAT_EQ(float(rd.t.points->Get(0, 0)), 140.14f);
    EXPECT_FLOAT_EQ(float(rd.t.points->Get(1, 0)), -2.5f);
    EXPECT_DOUBLE_EQ(rd.t.points->Get(3, 0), 206 * 0.25);
    EXPECT_DOUBLE_EQ(rd.t.points->Get(4, 0), 127.0);
  }
}

// A point is not measured where its residual word is below 0, in float files as in integer
// ones and in every processor's convention: in a float file, a float below 0 (or NaN), or a
// whole number below 65536 whose 16-bit sign bit is set, since writers of float files store the
// 16-bit word as its number (65535.0 is the word 0xFFFF, -1; the gaps of many capture files).
// Elsewhere the word's low 16 bits (a float's truncated to an integer) are the camera mask (high
// byte) and the residual (low byte, unsigned, in units of the header scale's magnitude); a float
// beyond the integer range, as some writers fill the word (the bytes 00 7F 00 7F), is a measured
// point whose mask and residual are not stored, 0. A save keeps each point measured or not, its
// coordinates, and each measured point's residual to the step and mask as read, in the file's
// own step (residual bytes of 128 and more included); a copy of the copy has the same bytes.
TEST(C3DReader, PointsAreMissingWhereTheResidualWordIsBelowZero) {
  struct Word {
    const char* what;
    float value;            // the fourth word: a float, or an integer file's 16-bit word
    double residual, mask;  // residual -1: not measured (its mask is not looked at)
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The bytes 00 7F 00 7F are 1.7e38 in an Intel file, 4.3e37 in a DEC file and 1.2e-38 in an
  // SGI/MIPS file: a measured point in each.
  const float asStored = -2.0e30f;  // stands for those bytes
  const std::vector<Word> floatWords{
      {"bytes 00 7F 00 7F", asStored, 0, 0},
      {"mask 2, residual 0x70", float(0x0270), 0x70 * 0.25, 2},
      {"mask 2, residual 0xFA", float(0x02FA), 0xFA * 0.25, 2},
      {"mask 0x7F, residual 0xFF", float(0x7FFF), 0xFF * 0.25, 0x7F},
      {"65535: the word -1", 65535.0f, -1, 0},
      {"the word 0x9C40", float(0x9C40), -1, 0},
      {"the word 0x8000", 32768.0f, -1, 0},
      // No word a writer stores as a number: its low 16 bits, the mask's high bit included.
      {"0x9C40 and a half", float(0x9C40) + 0.5f, 0x40 * 0.25, 0x9C},
      {"above 16 bits", float(0x11170), 0x70 * 0.25, 0x11},
      {"beyond the integer range", 3.0e9f, 0, 0},
      {"2^31", 2147483648.0f, 0, 0},
      {"+inf", inf, 0, 0},
      {"0", 0.0f, 0, 0},
      {"-0", -0.0f, 0, 0},  // not below 0
      {"-inf", -inf, -1, 0},
      {"-1", -1.0f, -1, 0},
      {"-0.5", -0.5f, -1, 0},
      {"-256", -256.0f, -1, 0},
      {"far below 0", -1.0e37f, -1, 0},
      {"NaN", nan, -1, 0},
  };
  const std::vector<Word> integerWords{
      {"mask 2, residual 0x70", 0x0270, 0x70 * 0.25, 2},
      {"mask 0x7F, residual 0", 0x7F00, 0, 0x7F},
      {"mask 2, residual 0xFA", 0x02FA, 0xFA * 0.25, 2},
      {"0", 0, 0, 0},
      {"-1", -1, -1, 0},
      {"mask 0x9C", int16_t(0x9C40), -1, 0},
      {"-32768", -32768, -1, 0},
  };
  for (int processor : {kIntel, kDec, kMips}) {
    for (bool floatData : {true, false}) {
      SCOPED_TRACE(std::to_string(processor) + (floatData ? " float" : " integer"));
      const std::vector<Word>& words = floatData ? floatWords : integerWords;
      const int P = int(words.size()), N = 2;
      std::vector<uint8_t> data;
      for (int f = 0; f < N; ++f)
        for (int p = 0; p < P; ++p) {
          const double xyz[3] = {p + 0.5 * f, -p - 1.0, 2.0 * p};
          for (double v : xyz) {
            if (floatData)
              PutFloat(data, processor, float(v));
            else
              PutWord(data, processor, int(v * 4));  // scale 0.25
          }
          const float w = words[size_t(p)].value;
          if (!floatData)
            PutWord(data, processor, int(w));
          else if (w == asStored)
            data.insert(data.end(), {0x00, 0x7F, 0x00, 0x7F});
          else
            PutFloat(data, processor, w);
        }
      TempDir dir;
      const std::string path = dir.File("words.c3d"), copy = dir.File("copy.c3d");
      WriteBytes(path, ProcessorFile(processor, P, N, floatData ? -0.25f : 0.25f, data));
      TC3DData t;
      ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
      ASSERT_EQ(t.processor, processor);
      ASSERT_EQ(t.GetNumPoints(), P);
      for (int p = 0; p < P; ++p) {
        const Word& w = words[size_t(p)];
        SCOPED_TRACE(w.what);
        for (int f = 0; f < N; ++f) {
          EXPECT_EQ(t.points->Get(5 * p, f), p + 0.5 * f);  // kept as stored, measured or not
          EXPECT_EQ(t.points->Get(5 * p + 1, f), -p - 1.0);
          EXPECT_EQ(t.points->Get(5 * p + 3, f), w.residual);
          if (w.residual >= 0) EXPECT_EQ(t.points->Get(5 * p + 4, f), w.mask);
        }
      }
      ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
      TC3DData back;
      ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
      const std::vector<uint8_t> saved = c3dtest::ReadBytes(copy);
      const size_t start = (size_t(saved[16] | saved[17] << 8) - 1) * 512;
      ASSERT_GE(saved.size(), start + size_t(N * P) * 16);
      // The residuals' step as read: the header scale, and POINT:SCALE with it.
      EXPECT_EQ(DecodeF32(&saved[12], kIntel), -0.25f);
      for (int p = 0; p < P; ++p) {
        SCOPED_TRACE(words[size_t(p)].what);
        const double residual = words[size_t(p)].residual;
        EXPECT_EQ(back.points->Get(5 * p + 3, 1), residual);
        EXPECT_EQ(back.points->Get(5 * p, 1), p + 0.5);
        EXPECT_EQ(back.points->Get(5 * p + 1, 1), -p - 1.0);
        // A mask's eighth bit is not written: every word that holds it reads as one below 0.
        if (residual >= 0)
          EXPECT_EQ(back.points->Get(5 * p + 4, 1), int(words[size_t(p)].mask) & 0x7F);
        EXPECT_EQ(DecodeF32(&saved[start + size_t(P + p) * 16 + 12], kIntel) < 0, residual < 0);
      }
      const std::string again = dir.File("again.c3d");
      ASSERT_TRUE(back.WriteC3D(again.c_str(), nullptr, nullptr, nullptr, true));
      EXPECT_TRUE(c3dtest::ReadBytes(again) == saved);
    }
  }
}

// A residual beyond the 255 steps of the file's unit (one set after the read) takes a step of
// which 127 reach it, so that no residual is cut; the others round to that step.
TEST(C3DReader, AResidualBeyondTheFilesStepsTakesALargerStep) {
  std::vector<uint8_t> data;
  for (int p = 0; p < 2; ++p) {
    for (float v : {1.0f, 2.0f, 3.0f}) PutFloat(data, kIntel, v);
    PutFloat(data, kIntel, float(0x0300 + 250));  // residual 25 at the file's step 0.1
  }
  TempDir dir;
  const std::string path = dir.File("fine.c3d"), copy = dir.File("copy.c3d");
  WriteBytes(path, ProcessorFile(kIntel, 2, 1, -0.1f, data));
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
  EXPECT_EQ(t.points->Get(3, 0), double(250 * 0.1f));
  t.points->Set(8, 0, 40.0);
  ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
  const float step = float(40.0 / 127);
  EXPECT_EQ(DecodeF32(&c3dtest::ReadBytes(copy)[12], kIntel), -step);
  TC3DData back;
  ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
  EXPECT_NEAR(back.points->Get(8, 0), 40.0, 1e-5);
  EXPECT_NEAR(back.points->Get(3, 0), 25.0, step / 2);
}

TEST(C3DReader, ChannelsBeyondTheTrialArraysKeepTheirScales) {
  const int C = 200;
  C3DRecordWriter r;
  r.Group(1, "ANALOG");
  std::vector<float> scales(C);
  std::vector<int16_t> offsets(C);
  for (int c = 0; c < C; ++c)
    scales[size_t(c)] = 0.25f * float(c + 1), offsets[size_t(c)] = int16_t(c);
  r.FloatArray(1, "SCALE", scales, {C}, true);
  r.Int16Array(1, "OFFSET", offsets, true);
  std::vector<uint8_t> frames;
  for (int c = 0; c < C; ++c) PutI16(frames, c + 8);
  Read rd(MakeFile(IntegerHeader(0, C, 1, 1), r, frames));
  ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
  for (int c : {0, 127, 128, 199}) EXPECT_EQ(rd.t.analog->Get(c, 0), 8 * 0.25 * (c + 1)) << c;
  // A file without points gives one point whose samples are 0.
  EXPECT_EQ(rd.t.GetPointCount(), 1);
  char label[256];
  rd.t.GetPointLabel(label, 0);
  EXPECT_STREQ(label, "Marker 1");
}

// Reading a trial again from its own path (a reload) reads the file, not the path's freed copy.
TEST(C3DReader, ReloadFromTheTrialsOwnPath) {
  C3DRecordWriter r;
  r.Group(1, "POINT");
  std::vector<uint8_t> frames;
  PutI16(frames, 100), PutI16(frames, -100), PutI16(frames, 7), PutI16(frames, 0x0203);
  TempDir dir;
  const std::string path = dir.File("reload.c3d");
  WriteBytes(path, MakeFile(IntegerHeader(1, 0, 1, 1), r, frames));
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
  ASSERT_TRUE(t.ReadC3D(t.path, true, true, true)) << t.GetErrorText();
  EXPECT_EQ(std::string(t.path), path);
  EXPECT_EQ(t.points->Get(0, 0), 50.0);
}

TEST(C3DReader, FailuresNameTheirCause) {
  C3DRecordWriter r;
  r.Group(1, "POINT");
  std::vector<uint8_t> frames(16, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> b = MakeFile(IntegerHeader(1, 0, 0, 2), r, frames);
    b[512 + 3] = 83;
    cases.push_back({"processor 0", b, "Processor Error"});
  }
  cases.push_back({"frames 1 to 0", MakeFile(IntegerHeader(1, 0, 0, 0), r, {}), "Empty File"});
  {
    C3DHeader h = IntegerHeader(1, 0, 0, 200);
    h.dataStart = -1;  // computed from the end of the file: before its start
    std::vector<uint8_t> b = MakeFile(h, r, {});
    cases.push_back({"offset", b, "Offset Error"});
  }
  {
    // Five frames announced, the file ends inside the third.
    std::vector<uint8_t> cut(frames);
    cut.resize(20);
    cases.push_back(
        {"cut inside a frame", MakeFile(IntegerHeader(1, 0, 0, 5), r, cut), "Truncated File"});
  }
  cases.push_back({"no frame stored", MakeFile(IntegerHeader(1, 0, 0, 5), r, {}), "Truncated File"});
  {
    std::vector<uint8_t> shortHeader(100, 0);
    shortHeader[0] = 2;
    shortHeader[1] = 0x50;  // the key byte of every C3D header
    cases.push_back({"short header", shortHeader, "Truncated File"});
  }
  // Files of another kind named .c3d, short or long: not C3D files, not truncated ones.
  for (const std::string& text : {std::string("frame,x,y,z\n1,0.1,0.2,0.3\n"),
                                  std::string(2000, 'x'), std::string(100, '\0')})
    cases.push_back({"not a C3D file", std::vector<uint8_t>(text.begin(), text.end()),
                     "Not a C3D file: it does not start with a C3D header"});
  {
    // 65535 frames of 65535 points announced by a file of a few blocks: refused before any
    // allocation is sized after the announced counts.
    C3DHeader h = IntegerHeader(65535, 0, 0, 65535);
    cases.push_back({"huge counts", MakeFile(h, r, frames), "Truncated File"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read rd(c.bytes);
    EXPECT_FALSE(rd.ok);
    EXPECT_STREQ(rd.t.GetErrorText(), c.error);
  }
  TC3DData t;
  EXPECT_FALSE(t.ReadC3D(nullptr, true, true, true));
  EXPECT_FALSE(t.ReadC3D("/nonexistent/x.c3d", true, true, true));
  EXPECT_STREQ(t.GetErrorText(), "");
}

// A capture stopped early: the header announces frames 1 to 1149, the file ends after 29 whole
// frames. Those 29 are read, and the error text says so although the read succeeds.
TEST(C3DReader, FileEndingOnAWholeFrameBeforeTheAnnouncedEnd) {
  C3DRecordWriter r;
  r.Group(1, "POINT");
  r.Int16(1, "FRAMES", 1149, true);
  r.Group(2, "ANALOG");
  std::vector<uint8_t> frames;
  for (int f = 0; f < 29; ++f) {
    for (int p = 0; p < 2; ++p)
      PutI16(frames, f), PutI16(frames, p), PutI16(frames, -f), PutI16(frames, 0x0101);
    PutI16(frames, 2 * f), PutI16(frames, 2 * f + 1);  // one channel, two samples per frame
  }
  Read rd(MakeFile(IntegerHeader(2, 1, 2, 1149), r, frames));
  ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
  TC3DData& t = rd.t;
  ASSERT_EQ(t.points->GetCols(), 29);
  ASSERT_EQ(t.analog->GetCols(), 58);
  EXPECT_EQ(t.firstFrame, 1);
  EXPECT_EQ(t.lastFrame, 29);
  EXPECT_EQ(t.points->Get(0, 28), 28 * 0.5);
  EXPECT_EQ(t.points->Get(6, 28), 1 * 0.5);  // point 1's Y (five rows a point)
  EXPECT_EQ(t.analog->Get(0, 57), 57.0);
  EXPECT_STREQ(t.GetErrorText(),
               "Truncated File: 29 of the 1149 frames announced are stored; 29 frames read");
}

// The frames hold 11 points of 152 frames (a float file), or of fewer frames where the file
// ends early, while the header and POINT:USED may announce other counts. The count whose frames
// the data holds is read, POINT:USED first; where POINT:USED asks for more than the data holds
// and the header's count fits, the header's is read, and the note names both. Frames of 22
// points would divide the data too (76 of them), but the header's 11 fill it. A file that ends
// on a whole frame of POINT:USED points, where the header's count would leave much of it unread,
// is a capture stopped early. A file is refused only where no count fits.
TEST(C3DReader, PointCountOfTheHeaderOrPointUsedThatTheFramesHold) {
  constexpr int kPoints = 11, kFrames = 152;
  struct Case {
    int header, used, stored;  // stored: the frames the file holds
    bool ok;
    const char* note;
  } cases[] = {
      {11, 12, kFrames, true,
       "The header announces 11 points and POINT:USED 12, whose frames the file cannot hold: the "
       "header's 11 points read"},
      {11, 22, kFrames, true,
       "The header announces 11 points and POINT:USED 22, whose frames the file cannot hold: the "
       "header's 11 points read"},
      {12, 11, kFrames, true, "The header announces 12 points and POINT:USED 11: 11 points read"},
      {5, 11, 100, true,
       "The header announces 5 points and POINT:USED 11: 11 points read; Truncated File: 100 of "
       "the 152 frames announced are stored; 100 frames read"},
      {13, 12, kFrames, false, "Truncated File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("header " + std::to_string(c.header) + ", POINT:USED " + std::to_string(c.used));
    std::vector<uint8_t> frames;
    for (int f = 0; f < c.stored; ++f)
      for (int p = 0; p < kPoints; ++p)
        for (float v : {float(1000 * p + f), 2.0f, 3.0f, float(3 * 256 + 2)}) {
          uint8_t x[4];
          EncodeF32(x, v);
          frames.insert(frames.end(), x, x + 4);
        }
    C3DRecordWriter r = c3dtest::PointGroup(c.used);
    std::string labels;
    for (int p = 1; p <= c.used; ++p) labels += (p < 10 ? "P0" : "P") + std::to_string(p);
    r.Parameter(1, "LABELS", -1, {3, c.used}, labels.data(), false);
    Read rd(MakeFile(c3dtest::FloatHeader(c.header, kFrames, 100.0f), r, frames));
    EXPECT_EQ(rd.ok, c.ok);
    EXPECT_STREQ(rd.t.GetErrorText(), c.note);
    if (!c.ok) continue;
    TC3DData& t = rd.t;
    ASSERT_EQ(t.GetPointCount(), kPoints);
    ASSERT_EQ(t.GetFrameCount(), c.stored);
    for (int p : {0, kPoints - 1})
      for (int f : {0, c.stored - 1})
        EXPECT_EQ(t.points->Get(p * t.dimension, f), 1000 * p + f) << p << " " << f;
    char label[TC3DData::kTextSize];
    ASSERT_EQ(t.GetPointLabel(label, kPoints - 1), kPoints - 1);
    EXPECT_STREQ(label, "P11");
    EXPECT_EQ(t.pointLabels->count, kPoints);
    // Saved, the copy announces the count read, once, and reads back without a note.
    TempDir dir;
    const std::string copy = dir.File("copy.c3d");
    ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
    EXPECT_STREQ(back.GetErrorText(), "");
    ASSERT_EQ(back.GetPointCount(), kPoints);
    EXPECT_EQ(back.points->Get((kPoints - 1) * back.dimension, c.stored - 1),
              1000 * (kPoints - 1) + c.stored - 1);
  }
}

TEST(C3DReader, DataStartTrialRangeAndLimits) {
  C3DRecordWriter r;
  r.Group(1, "POINT");
  // POINT:DATA_START names the block after the section (block 3): it overrides word 9.
  r.Int16(1, "DATA_START", 3, true);
  r.Group(2, "TRIAL");
  const int16_t start[2] = {1, 0}, end[2] = {3, 0};
  r.Parameter(2, "ACTUAL_START_FIELD", 2, {2, 1}, start, false);
  r.Parameter(2, "ACTUAL_END_FIELD", 2, {2, 1}, end, false);
  r.Group(3, "FORCE_PLATFORM");
  r.Int16(3, "USED", 70, true);
  r.Int16Array(3, "ZERO", {5}, false);  // one value only: the end stays 0
  r.Group(4, "EVENT_CONTEXT");
  r.Parameter(4, "COLOURS", 2, {2, 1}, std::vector<int16_t>{0x1FF, 7}.data(), false);
  r.Int16(8, "ORPHAN", 1, false);  // a group that no record declares
  std::vector<uint8_t> frames;
  for (int f = 0; f < 3; ++f)
    PutI16(frames, f + 1), PutI16(frames, 0), PutI16(frames, 0), PutI16(frames, 0x0101);
  C3DHeader h = IntegerHeader(1, 0, 0, 2);  // the header says 2 frames, TRIAL says 3
  h.dataStart = 9;                          // wrong
  Read rd(MakeFile(h, r, frames));
  ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
  TC3DData& t = rd.t;
  ASSERT_EQ(t.GetFrameCount(), 3);
  EXPECT_EQ(t.points->Get(0, 2), 1.5);
  EXPECT_EQ(t.plateCount, 64);
  EXPECT_EQ(t.zeroStart, 5);
  EXPECT_EQ(t.zeroEnd, 0);
  ASSERT_EQ(t.contextColourCount, 1);
  EXPECT_EQ(t.contextColours[0], 0xFF);
  EXPECT_EQ(t.contextColours[1], 7);
  EXPECT_EQ(t.contextColours[2], 0);  // the missing blue is 0
  // The parameter of a group that no record declares is kept in a group made for its number.
  ASSERT_EQ(t.groupCount, 5);
  EXPECT_STREQ(t.groups[4]->name, "GROUP_8");
  ASSERT_NE(t.groups[4]->FindParam("ORPHAN"), nullptr);
  EXPECT_STREQ(t.GetErrorText(),
               "The parameter ORPHAN of group 8, which no group record declares, kept in group "
               "GROUP_8");
}

// An EMG session whose section is two blocks, POINT:DATA_START 4, the header giving no data start
// (word 9 is 0) or one past the file. Where the preamble's block count is damaged (0, 1, 3,
// 254, 255) the count no longer leads to POINT:DATA_START; it is sound all the same (past the
// parameter records, the frames it counts all there), and the trial is read from it with a note
// that names the count. A header that counts its 50 frames (1 to 50) and no data start reads
// them from POINT:DATA_START too, not from the end of a file padded after them. Where nothing
// counts the frames (POINT:FRAMES 0), only a block count that places no frame past the records
// is overruled. Where POINT:DATA_START is lost, a block count that ends the section at its
// start or inside its records places no data: the refusal says why.
TEST(C3DReader, ASoundDataStartPlacesTheFramesWhateverTheBlockCount) {
  const int channels = 64, samples = 2, frames = 50;
  const c3dtest::EmgSession emg = c3dtest::MadeEmgSession(channels, frames);
  ASSERT_EQ(emg.blocks, 2);
  const size_t section = 512;
  const std::string read =
      "but POINT:DATA_START gives block 4, after the parameter records: "
      "the data read from there";
  const struct {
    const char* what;
    int count;
    bool headerFrames, headerPastTheFile, uncounted;
  } cases[] = {
      {"sound", 2, false, false, false},
      {"count 0", 0, false, false, false},
      {"count 1", 1, false, false, false},
      {"count 3", 3, false, false, false},
      {"count 254", 254, false, false, false},
      {"count 255", 255, false, false, false},
      {"count 3, a header data start past the file", 3, false, true, false},
      {"count 1, the header counting its frames, a padded file", 1, true, false, false},
      {"count 1, POINT:FRAMES 0", 1, false, false, true},
  };
  const auto damaged = [&](int count, bool uncounted) {
    std::vector<uint8_t> bytes = emg.bytes;
    bytes[section + 2] = uint8_t(count);
    if (uncounted) bytes[section + emg.framesAt] = 0;
    return bytes;
  };
  c3dtest::TempDir dir;
  const std::string path = dir.File("emg.c3d");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = damaged(c.count, c.uncounted);
    if (c.headerPastTheFile) bytes[16] = 0xFF, bytes[17] = 0x7F;
    if (c.headerFrames) {
      bytes[8] = uint8_t(frames);  // word 5: the last frame
      bytes.insert(bytes.end(), 512, 0);
    }
    c3dtest::WriteBytes(path, bytes);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.loadMessage;
    if (c.count == 2) {
      EXPECT_EQ(t.loadMessage.find("POINT:DATA_START"), std::string::npos) << t.loadMessage;
    } else {
      const std::string header = c.headerPastTheFile
                                     ? "The header gives a data start past the end of the file "
                                       "(block 32767)"
                                     : "The header gives no data start";
      EXPECT_NE(t.loadMessage.find(header + " and the parameter section counts " +
                                   std::to_string(c.count) +
                                   " blocks, which would put the data "
                                   "at block " +
                                   std::to_string(2 + c.count) + ", " + read),
                std::string::npos)
          << t.loadMessage;
    }
    EXPECT_EQ(int(c3dReaderState.dataStart), 3 * 512);
    ASSERT_NE(t.analog, nullptr);
    ASSERT_EQ(t.analog->GetRows(), channels);
    ASSERT_EQ(t.analog->GetCols(), frames * samples);
    for (int ch : {0, 31, 63})
      for (int s : {0, 1, 57, frames * samples - 1})
        EXPECT_EQ(t.analog->Get(ch, s), c3dtest::EmgSession::Sample(ch, s))
            << "channel " << ch << " sample " << s;
  }
  // POINT:DATA_START lost (its group number damaged) and a block count of 0, which puts the
  // section's end at its start, or of 1, which leaves records in block 3: the data are not read
  // from the parameter records, and the refusal says why, not that the file is empty. With the
  // frames uncounted, a block count of 3 stands against POINT:DATA_START: neither is known
  // sound.
  const std::string lost =
      "The header gives no data start, POINT:DATA_START gives none, and the parameter section "
      "counts ";
  const struct {
    int count;
    bool dataStartLost, uncounted;
    std::string refusal;
  } refused[] = {
      {0, true, false, lost + "0 blocks, which end at its start: the data start is not known"},
      {1, true, false,
       lost + "1 blocks, which end inside its records: the data start is not known"},
      {3, false, true,
       "The header gives no data start, and POINT:DATA_START gives block 4, not the one after "
       "the parameter section (5): the data start is not known"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.refusal);
    std::vector<uint8_t> bytes = damaged(c.count, c.uncounted);
    if (c.dataStartLost) bytes[section + emg.dataStartRecord + 1] = 99;
    c3dtest::WriteBytes(path, bytes);
    TC3DData t;
    EXPECT_FALSE(t.ReadC3D(path.c_str(), false, true, false));
    EXPECT_EQ(t.loadMessage, c.refusal);
  }
}

// A short EMG session, its POINT:FRAMES frames filling a block or less, is read, not refused as
// empty; the same block where nothing counts frames may be an empty section's padding, and
// gives none.
TEST(C3DReader, AShortSessionIsNoEmptyFile) {
  c3dtest::TempDir dir;
  const std::string path = dir.File("emg.c3d");
  for (const int frames : {1, 3, 4}) {
    SCOPED_TRACE(frames);
    c3dtest::EmgSession emg = c3dtest::MadeEmgSession(16, frames);
    // A writer that pads its data to a whole block.
    emg.bytes.resize(emg.bytes.size() + size_t(512 - 128 * frames), 0);
    c3dtest::WriteBytes(path, emg.bytes);
    {
      TC3DData t;
      ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.loadMessage;
      ASSERT_EQ(t.points->GetCols(), frames);
      ASSERT_EQ(t.analog->GetCols(), 2 * frames);
      EXPECT_EQ(t.analog->Get(15, 2 * frames - 1), c3dtest::EmgSession::Sample(15, 2 * frames - 1));
    }
    emg.bytes[512 + emg.framesAt] = 0;
    c3dtest::WriteBytes(path, emg.bytes);
    TC3DData t;
    EXPECT_FALSE(t.ReadC3D(path.c_str(), false, true, false));
    EXPECT_EQ(t.loadMessage, "Empty File");
  }
}

// Parameters whose group number no group record declares before them: a group record after
// them takes them (and they are applied), a group named NULL keeps its own, and those of a
// number that no record declares are kept in a group made for it, with a warning that gives
// the number and how many; a save writes that group back with them, and the copy reads whole.
TEST(C3DReader, ParametersOfUndeclaredGroupsAreKept) {
  C3DRecordWriter r;
  r.Int16(2, "USED", 2, true);  // before its group record
  r.Group(1, "POINT");
  r.Group(2, "FORCE_PLATFORM");
  r.Group(3, "NULL");
  r.Int16(3, "KEPT", 5, false);
  for (const char* name : {"IS_STATIC", "USED", "MODELS"}) r.Int16(7, name, 1, false);
  r.Int16(2, "TYPE", 2, true);
  std::vector<uint8_t> frames;
  for (int f = 0; f < 2; ++f)
    PutI16(frames, 1), PutI16(frames, 2), PutI16(frames, 3), PutI16(frames, 1);
  Read rd(MakeFile(IntegerHeader(1, 0, 0, 2), r, frames));
  ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
  TC3DData& t = rd.t;
  EXPECT_STREQ(t.GetErrorText(),
               "3 parameters of group 7, which no group record declares, kept in group GROUP_7");
  EXPECT_EQ(t.plateCount, 2);
  EXPECT_EQ(t.plates[0].type, 2);
  const TC3DGroup* plates = t.FindGroup("FORCE_PLATFORM");
  ASSERT_NE(plates, nullptr);
  ASSERT_EQ(plates->paramCount, 2);
  EXPECT_STREQ(plates->params[1]->name, "USED");  // after those that followed the group record
  ASSERT_NE(t.FindGroup("NULL"), nullptr);
  EXPECT_NE(t.FindGroup("NULL")->FindParam("KEPT"), nullptr);
  const TC3DGroup* made = t.FindGroup("GROUP_7");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->id, 7);
  ASSERT_EQ(made->paramCount, 3);
  EXPECT_STREQ(made->params[2]->name, "MODELS");

  TempDir dir;
  const std::string saved = dir.File("saved.c3d");
  ASSERT_TRUE(t.WriteC3D(saved.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
  TC3DData back;
  ASSERT_TRUE(back.ReadC3D(saved.c_str(), true, true, true)) << back.GetErrorText();
  EXPECT_STREQ(back.GetErrorText(), "");
  const TC3DGroup* again = back.FindGroup("GROUP_7");
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->paramCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(again->params[i]->name, made->params[i]->name);
}

// Past the limits (4096 parameters a group, 1024 groups) the warning says how many were kept
// and how many dropped.
TEST(C3DReader, UndeclaredGroupsPastTheLimits) {
  const struct {
    int groups, records;
    const char* warning;
  } cases[] = {
      {1, 4097,
       "4097 parameters of group 121, which no group record declares: 4096 kept in group "
       "GROUP_121, the others dropped"},
      {TC3DData::kMaxGroups, 2,
       "2 parameters of group 121, which no group record declares, dropped: the file has more "
       "than 1024 groups"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    C3DRecordWriter r;
    for (int g = 0; g < c.groups; ++g) r.Group(g % 100 + 1, "G" + std::to_string(g));
    for (int i = 0; i < c.records; ++i) r.Int16(121, "P" + std::to_string(i), i, false);
    std::vector<uint8_t> frames;
    for (int f = 0; f < 2; ++f)
      for (int v : {1, 2, 3, 1}) PutI16(frames, v);
    Read rd(MakeFile(IntegerHeader(1, 0, 0, 2), r, frames));
    ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
    EXPECT_STREQ(rd.t.GetErrorText(), c.warning);
    const TC3DGroup* made = rd.t.FindGroup("GROUP_121");
    EXPECT_EQ(made ? made->paramCount : 0, std::min(c.records, TC3DGroup::kMaxParams) *
                                               (c.groups < TC3DData::kMaxGroups));
  }
}

// What the reader takes on trust from a damaged record, or a count of the file that the header
// overrides, is named in a warning.
TEST(C3DReader, DamagedNamesAndOverriddenCountsAreNamed) {
  const struct {
    const char* what;
    const char* group;      // the name of the POINT group as stored
    const char* pointUsed;  // the name of POINT:USED as stored
    int pointFrames;
    float analogRate;  // 200 Hz is the header's (2 samples per frame at 100 Hz)
    const char* warning;
  } cases[] = {
      {"a name with an unprintable byte", "POINT", "U\xd3" "ED", 2, 200.0f,
       "The parameter record POINT:U?ED has a damaged name: kept under it"},
      {"a group name with an unprintable byte", "PO\x01NT", "USED", 2, 200.0f,
       "The group record PO?NT has a damaged name: kept under it"},
      {"POINT:FRAMES beyond the frames stored", "POINT", "USED", 9, 200.0f,
       "The header announces frames 1 to 2 and POINT:FRAMES 9: the header's frames kept"},
      {"ANALOG:RATE of other samples per frame", "POINT", "USED", 2, 1000.0f,
       "The header announces 2 analog samples per frame and ANALOG:RATE 1000: the header's 200 "
       "Hz read"},
      // ANALOG's USED with the number of POINT, say.
      {"a second parameter of one name in a group", "POINT", "USED", 2, 200.0f,
       "The group POINT holds two parameters named USED: both kept"},
      // Names compare without their case; the one named is the first repeat in the file.
      {"two more of the names in a group", "POINT", "USED", 2, 200.0f,
       "The group POINT holds 2 parameters named as one before them (the first USED): all "
       "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    C3DRecordWriter r;
    r.Group(1, c.group);
    r.Int16(1, c.pointUsed, 1, true);
    r.Int16(1, "FRAMES", c.pointFrames, true);
    if (strstr(c.warning, "two parameters")) r.Int16(1, "USED", 1, true);
    if (strstr(c.warning, "named as one"))
      r.Int16(1, "used", 1, true), r.Int16(1, "frames", 2, true);
    r.Group(2, "ANALOG");
    r.Float(2, "RATE", c.analogRate, true);
    std::vector<uint8_t> frames;
    for (int f = 0; f < 2; ++f)
      for (int v : {1, 2, 3, 1, 7, 8}) PutI16(frames, v);
    Read rd(MakeFile(IntegerHeader(1, 1, 2, 2), r, frames));
    ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
    EXPECT_STREQ(rd.t.GetErrorText(), c.warning);
    EXPECT_EQ(rd.t.GetFrameCount(), 2);
    ASSERT_NE(rd.t.analog, nullptr);
    EXPECT_EQ(rd.t.analog->GetCols(), 4);
  }
}

// Repeated names are found alike in a group of a few parameters and in one of many, whose names
// are looked up in a set rather than compared with every one before them.
TEST(C3DReader, RepeatedNamesAreFoundInGroupsOfAnySize) {
  for (int extra : {3, 40}) {
    SCOPED_TRACE(extra);
    C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Int16(1, "USED", 1, true);
    r.Int16(1, "FRAMES", 2, true);
    char name[8];
    for (int i = 0; i < extra; ++i) {
      snprintf(name, sizeof name, "X%02d", i);
      r.Int16(1, name, i, true);
    }
    r.Int16(1, "x02", 1, true);
    r.Int16(1, "Frames", 2, true);
    r.Group(2, "ANALOG");
    r.Float(2, "RATE", 200.0f, true);
    std::vector<uint8_t> frames;
    for (int f = 0; f < 2; ++f)
      for (int v : {1, 2, 3, 1, 7, 8}) PutI16(frames, v);
    Read rd(MakeFile(IntegerHeader(1, 1, 2, 2), r, frames));
    ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
    EXPECT_STREQ(rd.t.GetErrorText(),
                 "The group POINT holds 2 parameters named as one before them (the first X02): "
                 "all kept");
  }
}

TEST(C3DReader, DamagedFilesNeverCrash) {
  // Every prefix of a sound file, and the file with single bytes changed, must read or fail
  // cleanly under the sanitizers.
  C3DRecordWriter r;
  r.Group(1, "POINT");
  r.Parameter(1, "LABELS", -1, {4, 2}, "AAAABBBB", false);
  r.Parameter(1, "LABELS9", -1, {4, 2}, "CCCCDDDD", false);
  r.Group(2, "ANALOG");
  r.FloatArray(2, "SCALE", {0.5f, 2.0f}, {2}, true);
  r.Group(3, "EVENT");
  r.Parameter(3, "LABELS", -1, {2, 1}, "EV", false);
  r.FloatArray(3, "TIMES", {0.0f, 0.01f}, {2, 1}, false);
  std::vector<uint8_t> frames;
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 2 * 4 + 2 * 2; ++i) PutI16(frames, i);
  const std::vector<uint8_t> good = MakeFile(IntegerHeader(2, 2, 2, 4), r, frames);
  {
    Read rd(good);
    ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
    ASSERT_EQ(rd.t.GetExtendedEventCount(), 1);
    EXPECT_EQ(rd.t.extEvents->items[0]->id, 1);
  }
  for (size_t cut = 0; cut < good.size(); cut += 13) {
    Read rd(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
    if (cut < good.size() - frames.size()) {
      EXPECT_FALSE(rd.ok) << cut;
    }
  }
  // Header and parameter section with single bytes changed (the libFuzzer target goes further).
  for (size_t i = 0; i < 1200 && i < good.size(); i += 5) {
    std::vector<uint8_t> bad = good;
    bad[i] = i % 2 ? 0x80 : 0xFF;
    Read rd(bad);
    (void)rd;
  }
}

// A parameter section of several megabytes, whose pages the reader gives back as it goes: every
// record after the first megabytes still reads whole, and what the trial keeps of the first
// ones (labels and the generic store) stays as read.
// Records held until the section's end (of a group number no record declares yet, or not at
// all) keep their values though the pages behind the reading are given back: here they come
// half a megabyte in, megabytes before the end.
TEST(C3DReader, RecordsHeldToTheEndOfALargeSectionKeepTheirValues) {
  C3DRecordWriter r;
  r.Group(1, "POINT");
  r.Int16(1, "USED", 1, true);
  r.Group(3, "FILLER");
  const std::vector<float> filler(255 * 255, 0.5f);
  for (int i = 0; i < 12; ++i) {
    if (i == 2) {
      r.Int16(2, "USED", 2, true);      // its group record comes last
      r.Int16(7, "HELD", 1234, false);  // group 7 has no record at all
    }
    r.FloatArray(3, "F" + std::to_string(i), filler, {255, 255}, false);
  }
  r.Group(2, "FORCE_PLATFORM");
  r.Int16(2, "TYPE", 2, true);
  std::vector<uint8_t> frames;
  for (int f = 0; f < 2; ++f)
    for (int v : {1, 2, 3, 1}) PutI16(frames, v);
  Read rd(MakeFile(IntegerHeader(1, 0, 0, 2), r, frames));
  ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
  EXPECT_EQ(rd.t.plateCount, 2);
  const TC3DGroup* plates = rd.t.FindGroup("FORCE_PLATFORM");
  ASSERT_NE(plates, nullptr);
  const TC3DParam* used = plates->FindParam("USED");
  ASSERT_NE(used, nullptr);
  ASSERT_NE(used->int16Data, nullptr);
  EXPECT_EQ(used->int16Data[0], 2);
  const TC3DGroup* made = rd.t.FindGroup("GROUP_7");
  ASSERT_NE(made, nullptr);
  const TC3DParam* held = made->FindParam("HELD");
  ASSERT_NE(held, nullptr);
  ASSERT_NE(held->int16Data, nullptr);
  EXPECT_EQ(held->int16Data[0], 1234);
}

TEST(C3DReader, ParameterSectionOfSeveralMegabytes) {
  constexpr int kChannels = 30000;
  TempDir dir;
  const std::string path = dir.File("labelled.c3d");
  {
    TC3DData t;
    t.dimension = 4;
    t.pointRate = 100.0f;
    t.analogRate = 100.0f;
    t.points = new Matrix2D(4, 3);
    t.SetDefaultPointLabels(1);
    t.analog = new Matrix2D(kChannels, 3);
    t.SetDefaultChannelLabels(kChannels);
    char label[32], description[32];
    for (int c = 0; c < kChannels; ++c) {
      snprintf(label, sizeof label, "EMG%05d", c);
      snprintf(description, sizeof description, "muscle %d", c);
      t.SetChannelInfo(label, c, c % 2 ? "V" : "mV", description);
      t.analog->Set(c, 2, c + 0.25);
    }
    ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
  }
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(path.c_str(), false, true, false)) << b.GetErrorText();
  ASSERT_EQ(b.GetChannelCount(), kChannels);
  char text[256], expected[32];
  for (int c : {0, 254, 255, 14999, 29998, 29999}) {
    SCOPED_TRACE(c);
    ASSERT_TRUE(b.GetChannelLabel(text, c + 1));
    snprintf(expected, sizeof expected, "EMG%05d", c);
    EXPECT_STREQ(text, expected);
    ASSERT_TRUE(b.GetChannelDescription(text, c + 1));
    snprintf(expected, sizeof expected, "muscle %d", c);
    EXPECT_STREQ(text, expected);
    ASSERT_TRUE(b.GetChannelUnit(text, c + 1));
    EXPECT_STREQ(text, c % 2 ? "V" : "mV");
    EXPECT_EQ(b.analog->Get(c, 2), c + 0.25);
  }
  const TC3DGroup* analog = b.FindGroup("ANALOG");
  ASSERT_NE(analog, nullptr);
  const TC3DParam* first = analog->FindParam("LABELS");
  ASSERT_NE(first, nullptr);
  ASSERT_GE(first->dims[0], 8);
  EXPECT_EQ(std::string(first->charData, 8), "EMG00000");
  // Channel 29999 is entry 164 of the 118th block.
  const TC3DParam* last = analog->FindParam("DESCRIPTIONS118");
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->dimCount, 2);
  ASSERT_EQ(last->dims[1], 165);
  EXPECT_EQ(std::string(last->charData + 164 * last->dims[0], 12), "muscle 29999");
}

// Offsets of unsigned samples stored in a file that does not name its format: the words read as
// other tools read them, and a save keeps the values read. Where the file names its format, or
// nothing in the offsets points to unsigned samples, they stay signed.
TEST(C3DReader, OffsetsOfUnsignedSamplesWhereTheFormatSaysNothing) {
  struct Case {
    const char* what;
    const char* format;  // nullptr: no ANALOG:FORMAT
    std::vector<int16_t> offsets;
    std::vector<float> expected;  // the offset each channel's value is taken from
    bool noted;
  };
  const std::vector<Case> cases{
      {"-32768 beside 32767", nullptr, {32767, -32768, 32767}, {32767, 32768, 32767}, true},
      {"-32768 alone", nullptr, {0, -32768, 0}, {0, 32768, 0}, true},
      {"negative beside near 32767", nullptr, {32760, -32760, 0}, {32760, 32776, 0}, true},
      {"negative beside 2047 below 32767", nullptr, {30720, -5, 0}, {30720, 65531, 0}, true},
      {"negative beside 2048 below 32767", nullptr, {30719, -5, 0}, {30719, -5, 0}, false},
      // Float samples: all offsets near 32767 read alike either way, and nothing is said.
      {"float samples, all near 32767",
       nullptr,
       {32767, 30720, 32000},
       {32767, 30720, 32000},
       false},
      {"signed offsets", nullptr, {-2, 0, 30000}, {-2, 0, 30000}, false},
      {"the file says signed", "SIGNED", {32767, -32768, 32767}, {32767, -32768, 32767}, false},
      {"the file says unsigned", "UNSIGNED", {32767, -2, 0}, {32767, 65534, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Group(2, "ANALOG");
    r.Int16Array(2, "OFFSET", c.offsets, true);
    if (c.format) r.String(2, "FORMAT", c.format, false);
    std::vector<uint8_t> frames(3 * 4 * 2);  // float data: 3 channels, 2 frames
    const float samples[3] = {32734.0f, 32734.0f, 32768.0f};
    for (int f = 0; f < 2; ++f)
      for (int ch = 0; ch < 3; ++ch) EncodeF32(&frames[size_t(f * 12 + ch * 4)], samples[ch]);
    C3DHeader h = IntegerHeader(0, 3, 1, 2);
    h.scale = -1.0f;
    TempDir dir;
    const std::string path = dir.File("offsets.c3d"), copy = dir.File("copy.c3d");
    WriteBytes(path, MakeFile(h, r, frames));
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(t.analogOffset[ch], c.expected[size_t(ch)]) << ch;
      EXPECT_EQ(t.analog->Get(ch, 1), double(samples[ch]) - c.expected[size_t(ch)]) << ch;
    }
    EXPECT_EQ(t.loadMessage.find("ANALOG:FORMAT does not say") != std::string::npos, c.noted)
        << t.loadMessage;
    ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_EQ(back.analog->Get(ch, 1), t.analog->Get(ch, 1)) << ch;
  }
}

// Integer samples of a file whose offsets show unsigned samples are read unsigned as well: a
// word of 0x8010 is the sample 32784, 17 above the offset 32767. Offsets that all lie within
// 2047 of 32767, none below 0, are those of a converter centred on 32768; offsets near 32767
// beside small ones, or beside a channel without an offset, stay signed, as all small ones do.
// A save keeps the values read.
TEST(C3DReader, IntegerSamplesBesideUnsignedOffsetsReadUnsigned) {
  struct Case {
    const char* what;
    const char* format;  // nullptr: no ANALOG:FORMAT
    std::vector<int16_t> offsets;
    bool unsignedSamples;
    const char* noted;  // nullptr: no note
  };
  const char* wrapped = " read as unsigned words (-32768 as 32768)";
  const char* middle = "all 2 offsets, ";
  const std::vector<Case> cases{
      {"-32768 beside 32767", nullptr, {32767, -32768}, true, wrapped},
      {"all near 32767", nullptr, {32767, 32760}, true, "all 2 offsets, 32760 to 32767, lie near"},
      {"all 2047 below 32767", nullptr, {32767 - 2047, 32767 - 2047}, true, middle},
      {"one 2048 below 32767", nullptr, {32767 - 2048, 32767}, false, nullptr},
      {"near 32767 beside 0", nullptr, {32767, 0}, false, nullptr},
      {"a channel without an offset", nullptr, {32767}, false, nullptr},
      {"all 0", nullptr, {0, 0}, false, nullptr},
      {"small", nullptr, {2048, 2047}, false, nullptr},
      {"the file says signed", "SIGNED", {32767, 32760}, false, nullptr},
  };
  const uint16_t sampleWords[2][2] = {{0x8010, 0x7FF0}, {0xFFFF, 0x0005}};  // frames 1, 2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Group(2, "ANALOG");
    r.Int16Array(2, "OFFSET", c.offsets, true);
    if (c.format) r.String(2, "FORMAT", c.format, false);
    std::vector<uint8_t> frames;
    for (const auto& frame : sampleWords) PutI16(frames, frame[0]), PutI16(frames, frame[1]);
    TempDir dir;
    const std::string path = dir.File("offsets.c3d"), copy = dir.File("copy.c3d");
    WriteBytes(path, MakeFile(IntegerHeader(0, 2, 1, 2), r, frames));
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    for (int f = 0; f < 2; ++f)
      for (int ch = 0; ch < 2; ++ch) {
        const uint16_t word = sampleWords[f][ch];
        const int16_t stored = size_t(ch) < c.offsets.size() ? c.offsets[size_t(ch)] : 0;
        const double offset = c.unsignedSamples ? uint16_t(stored) : stored;
        const double sample = c.unsignedSamples ? double(word) : double(int16_t(word));
        EXPECT_EQ(t.analog->Get(ch, f), sample - offset) << f << " " << ch;
      }
    if (c.noted)
      EXPECT_NE(t.loadMessage.find(c.noted), std::string::npos) << t.loadMessage;
    else
      EXPECT_EQ(t.loadMessage.find("ANALOG:FORMAT"), std::string::npos) << t.loadMessage;
    ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
    for (int f = 0; f < 2; ++f)
      for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(back.analog->Get(ch, f), t.analog->Get(ch, f));
  }
}

// A recorder that leaves the header's frame numbers and POINT:FRAMES at 0 still writes its data
// section: its frames are read, said in the note. A section of one block or less (what padding
// alone can be) stays an empty file.
TEST(C3DReader, FramesOfADataSectionTheHeaderDoesNotCount) {
  const int C = 4, M = 30;
  for (int stored : {0, 5}) {
    SCOPED_TRACE(stored);
    C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Int16(1, "USED", 0, true);
    r.Int16(1, "FRAMES", 0, true);
    r.Group(2, "ANALOG");
    r.Int16(2, "USED", C, true);
    r.Float(2, "RATE", 100.0f * M, true);
    r.Int16(1, "DATA_START", 0, true);  // patched below, once the section's size is known
    std::vector<uint8_t> frames(size_t(stored) * C * M * 4);
    for (int f = 0; f < stored; ++f)
      for (int s = 0; s < M; ++s)
        for (int ch = 0; ch < C; ++ch)
          EncodeF32(&frames[4 * size_t((f * M + s) * C + ch)], float(1000 * f + 10 * s + ch));
    frames.resize((frames.size() + 511) / 512 * 512 + (stored ? 0 : 512));
    C3DHeader h = IntegerHeader(0, C, M, 0);
    h.scale = -1.0f;
    std::vector<uint8_t> bytes = MakeFile(h, r, frames);
    const int dataBlock = bytes[0] + bytes[512 + 2];
    // The header's data start is 0, as the recorder leaves it; POINT:DATA_START places the data.
    bytes[16] = bytes[17] = 0;
    const std::string tail = "DATA_START";
    const auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    ASSERT_NE(at, bytes.end());
    const size_t value = size_t(at - bytes.begin()) + tail.size() + 2 + 2;  // link, type, dims
    bytes[value] = uint8_t(dataBlock), bytes[value + 1] = uint8_t(dataBlock >> 8);
    Read rd(bytes);
    if (stored == 0) {
      EXPECT_FALSE(rd.ok);
      EXPECT_STREQ(rd.t.GetErrorText(), "Empty File");
      continue;
    }
    ASSERT_TRUE(rd.ok) << rd.t.GetErrorText();
    EXPECT_EQ(rd.t.GetFrameCount(), stored);
    EXPECT_NE(rd.t.loadMessage.find("the data section holds 5 frames: frames 1 to 5 read"),
              std::string::npos)
        << rd.t.loadMessage;
    for (int f : {0, stored - 1})
      for (int s : {0, M - 1})
        for (int ch = 0; ch < C; ++ch)
          EXPECT_EQ(rd.t.analog->Get(ch, f * M + s), 1000 * f + 10 * s + ch) << f << s << ch;
  }
}
