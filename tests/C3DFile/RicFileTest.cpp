// RIC family marker files with their angle, moment, power and plate side files, and EMG files,
// built byte by byte in a scratch folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "FormatFixture.h"
#include "platform/ByteOrder.h"

using format_test::Label;
using format_test::Scratch;
using platform::ByteOrder;

namespace {

void PutI16(std::string& s, size_t at, int v) {
  platform::StoreI16(&s[at], int16_t(v), ByteOrder::Little);
}
void PutF32(std::string& s, size_t at, float v) {
  platform::StoreF32(&s[at], v, ByteOrder::Little);
}
void AppendF32(std::string& s, float v) {
  s.append(4, '\0');
  PutF32(s, s.size() - 4, v);
}

// A marker block file: header, frames x points x 4 floats (value of point p, coordinate k of
// frame f = value(f, p, k)), padding, then the given names block.
template <class F>
std::string MarkerFile(int points, int frames, int rate, F value, const std::string& names,
                       std::vector<std::pair<int, int>> events = {}) {
  std::string s(512, '\0');
  PutI16(s, 2, frames);
  PutI16(s, 4, points);
  PutI16(s, 430, rate);
  for (auto [word, v] : events)
    platform::StoreU16(&s[8 + 2 * word], uint16_t(v), ByteOrder::Little);
  for (int f = 0; f < frames; ++f)
    for (int p = 0; p < points; ++p)
      for (int k = 0; k < 4; ++k) AppendF32(s, value(f, p, k));
  const size_t data = s.size() - 512;
  s.append(512 - data % 512, '\0');
  return s + names;
}

float RicCoordinate(int f, int p, int k) {
  return float(100 * p + 10 * k + f);
}

std::string Names8(std::initializer_list<const char*> names) {
  std::string s;
  for (const char* n : names) {
    std::string field(n);
    field.resize(8, ' ');
    s += field;
  }
  return s;
}

}  // namespace

TEST(RicFile, ReadsFramesNamesAndRate) {
  Scratch dir;
  // 8 frames of 4 points fill exactly one block: a whole padding block precedes the names.
  const std::string path =
      dir.Write("walk.RAW", MarkerFile(4, 8, 50, RicCoordinate, Names8({"RKNE", " LKN", "A", "B"})));
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  EXPECT_EQ(file.fileType, kTypeRic);
  EXPECT_EQ(file.GetNumPoints(), 4);
  EXPECT_EQ(file.GetFrameCount(), 8);
  EXPECT_FLOAT_EQ(file.GetPointRate(), 50.0f);
  EXPECT_EQ(file.lastFrame, 7);
  EXPECT_DOUBLE_EQ(file.points->Get(4 * 2 + 1, 5), 100 * 2 + 10 + 5);
  EXPECT_EQ(Label(file.pointLabels, 0), "RKNE");
  EXPECT_EQ(Label(file.pointLabels, 1), " LKN");  // a leading blank stays
  EXPECT_EQ(Label(file.pointLabels, 3), "B");
}

TEST(RicFile, MissingValuesAndGeneratedNames) {
  Scratch dir;
  auto value = [](int f, int p, int k) {
    if (f == 0 && k == 0) return p == 0 ? 9999.0f : -12000.0f;
    if (f == 1 && k == 0) return std::nanf("");
    return 9998.5f;
  };
  // No names block after the padding: labels are generated.
  const std::string path = dir.Write("t.rah", MarkerFile(2, 3, 100, value, ""));
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  EXPECT_EQ(file.points->Get(0, 0), 0.0);
  EXPECT_EQ(file.points->Get(4, 0), 0.0);
  EXPECT_EQ(file.points->Get(0, 1), 0.0);
  EXPECT_DOUBLE_EQ(file.points->Get(1, 0), 9998.5);
  EXPECT_EQ(Label(file.pointLabels, 1), "Marker 2");
}

TEST(RicFile, EventWords) {
  Scratch dir;
  // word index (0-based) -> frame: left/right Foot Off, left/right Foot Strike; frame 10 is
  // not below the frame count, 65535 and 0 never make events.
  const std::string path = dir.Write(
      "e.raw", MarkerFile(1, 10, 10, RicCoordinate, "",
                          {{0, 3}, {12, 4}, {24, 5}, {47, 6}, {1, 10}, {2, 65535}, {3, 0}}));
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  ASSERT_EQ(file.GetExtendedEventCount(), 4);
  struct Want {
    int frame;
    const char* label;
    const char* context;
    int icon;
  } want[] = {{3, "Foot Off", "Left", 2},
              {4, "Foot Off", "Right", 2},
              {5, "Foot Strike", "Left", 1},
              {6, "Foot Strike", "Right", 1}};
  for (int i = 0; i < 4; ++i) {
    const TLabelItem* e = file.extEvents->GetItem(i);
    EXPECT_EQ(e->id, want[i].frame);
    EXPECT_STREQ(e->GetName(), want[i].label);
    EXPECT_STREQ(e->GetContext(), want[i].context);
    EXPECT_EQ(e->iconId, want[i].icon);
  }
  EXPECT_TRUE(file.IsModified());
}

TEST(RicFile, BadAndShortFiles) {
  Scratch dir;
  TDataFile file;
  EXPECT_FALSE(file.Load(dir.File("absent.ric").c_str(), kTypeDetect, true));
  std::string noRate = MarkerFile(1, 2, 0, RicCoordinate, "");
  EXPECT_FALSE(file.Load(dir.Write("r.ric", noRate).c_str(), kTypeDetect, true));
  EXPECT_FALSE(file.Load(dir.Write("h.ric", std::string(100, '\0')).c_str(), kTypeDetect, true));
  // A header announcing 30000 frames over one block of data (two frames and the padding)
  // keeps the 32 whole frames the file holds; 30000 points do not fit a single frame.
  std::string big = MarkerFile(1, 2, 60, RicCoordinate, "");
  PutI16(big, 2, 30000);
  ASSERT_TRUE(file.Load(dir.Write("big.raw", big).c_str(), kTypeDetect, true));
  EXPECT_EQ(file.GetFrameCount(), 32);
  EXPECT_DOUBLE_EQ(file.points->Get(2, 1), 21);
  EXPECT_EQ(file.points->Get(2, 5), 0.0);
  PutI16(big, 4, 30000);
  EXPECT_FALSE(file.Load(dir.Write("big2.raw", big).c_str(), kTypeDetect, true));
}

TEST(RicFile, AngleMomentAndPowerSideFiles) {
  Scratch dir;
  const std::string path =
      dir.Write("gait.ric", MarkerFile(1, 3, 60, RicCoordinate, Names8({"HEEL"})));
  std::string ang = MarkerFile(2, 3, 60, RicCoordinate, "");
  for (const char* n : {"RHipAng", "LKnee "}) {
    std::string rec(10, 'x');
    std::string name(n);
    name.resize(6, ' ');
    ang += rec + name;
  }
  dir.Write("GAIT.ANG", ang);  // found whatever the case of its name
  dir.Write("gait.mom",
            MarkerFile(
                6, 3, 60, [](int, int, int k) { return k == 0 ? -0.5f : 12000.0f; }, ""));
  dir.Write("gait.pwr", MarkerFile(7, 3, 60, RicCoordinate, ""));
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  ASSERT_EQ(file.GetNumPoints(), 1 + 2 + 6 + 7);
  EXPECT_EQ(Label(file.pointLabels, 0), "HEEL");
  EXPECT_EQ(Label(file.pointLabels, 1), "RHipAn");
  EXPECT_EQ(Label(file.pointLabels, 2), "LKnee");
  EXPECT_EQ(Label(file.pointLabels, 3), "RHipMoment");
  EXPECT_EQ(Label(file.pointLabels, 8), "LAnkleMoment");
  EXPECT_EQ(Label(file.pointLabels, 9), "Power 1");
  EXPECT_EQ(Label(file.pointLabels, 15), "Power 7");
  EXPECT_TRUE(file.IsComputedLabel("LKnee"));
  EXPECT_TRUE(file.IsComputedLabel("RHipMoment"));
  EXPECT_DOUBLE_EQ(file.points->Get(4 * 2 + 2, 1), 100 + 20 + 1);  // angle point 2, Z, frame 1
  EXPECT_DOUBLE_EQ(file.points->Get(4 * 3 + 0, 2), 500);           // -0.5 x -1000
  EXPECT_DOUBLE_EQ(file.points->Get(4 * 3 + 1, 2), 0);             // 12000 is missing
  EXPECT_DOUBLE_EQ(file.points->Get(4 * 9 + 1, 0), -1000 * 10);    // power 1, Y
}

TEST(RicFile, SideFilePointsKeepTheirLabelsWhenAnAngleFileLacksNames) {
  // An angle file without a names block, or with one cut inside its second record: the moment
  // names that follow must still sit on the moment points.
  const struct {
    const char* what;
    std::string names;
    const char* firstAngle;
  } cases[] = {
      {"no names block", "", "Marker 2"},
      {"second record cut", std::string(10, 'x') + "RHipAn" + std::string(12, 'x'), "RHipAn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch dir;
    const std::string path = dir.Write("s.ric", MarkerFile(1, 3, 60, RicCoordinate, Names8({"HEEL"})));
    dir.Write("s.ang", MarkerFile(2, 3, 60, RicCoordinate, c.names));
    dir.Write("s.mom", MarkerFile(6, 3, 60, RicCoordinate, ""));
    TDataFile file;
    ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
    ASSERT_EQ(file.GetNumPoints(), 1 + 2 + 6);
    ASSERT_EQ(file.pointLabels->count, 9);
    EXPECT_EQ(Label(file.pointLabels, 1), c.firstAngle);
    EXPECT_EQ(Label(file.pointLabels, 2), "Marker 3");
    EXPECT_EQ(Label(file.pointLabels, 3), "RHipMoment");
    EXPECT_EQ(Label(file.pointLabels, 8), "LAnkleMoment");
    for (int k = 0; k < 9; ++k) EXPECT_EQ(file.pointLabels->items[k]->id, k + 1) << k;
  }
}

TEST(RicFile, SideFilesThatDoNotMatchAreSkipped) {
  Scratch dir;
  const std::string path = dir.Write("a.rif", MarkerFile(1, 3, 60, RicCoordinate, ""));
  dir.Write("a.ang", MarkerFile(1, 4, 60, RicCoordinate, ""));  // another frame count
  std::string shortMom = MarkerFile(2, 3, 60, RicCoordinate, "");
  dir.Write("a.mom", shortMom.substr(0, 512 + 40));  // data cut short
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  EXPECT_EQ(file.GetNumPoints(), 1);
  // A .RAW file never reads side files.
  const std::string raw = dir.Write("b.raw", MarkerFile(1, 3, 60, RicCoordinate, ""));
  dir.Write("b.pwr", MarkerFile(1, 3, 60, RicCoordinate, ""));
  ASSERT_TRUE(file.Load(raw.c_str(), kTypeDetect, true));
  EXPECT_EQ(file.GetNumPoints(), 1);
}

namespace {

// A 6-byte real of a small integer value v (|v| < 2^15), exact.
std::string Real48(int v) {
  std::string b(6, '\0');
  if (v == 0) return b;
  unsigned m = unsigned(std::abs(v));
  int e = 0;
  while ((m >> e) > 1) ++e;
  // value = (1 + fraction) * 2^e; fraction bits below the hidden bit, top of byte 5.
  const uint64_t frac = (uint64_t(m) << (39 - e)) & ((uint64_t(1) << 39) - 1);
  b[0] = char(129 + e);
  for (int i = 0; i < 5; ++i) b[1 + i] = char((frac >> (8 * i)) & 0xFF);
  if (v < 0) b[5] = char(b[5] | 0x80);
  return b;
}

std::string InfRecords(std::vector<std::pair<int, int>> rateAndHundredths) {
  std::string s;
  for (auto [rate, duration] : rateAndHundredths) {
    std::string rec(783, '\0');
    PutI16(rec, 6, rate);
    PutI16(rec, 8, duration);
    s += rec;
  }
  return s;
}

}  // namespace

TEST(RicFile, PlFilesGiveForcesAndMoments) {
  Scratch dir;
  const std::string path = dir.Write("p.ric", MarkerFile(1, 2, 50, RicCoordinate, ""));
  dir.Write("p.inf", InfRecords({{200, 2}, {200, 2}}));  // 4 samples each
  std::string pl;
  for (int s = 0; s < 4; ++s)
    for (int v : {10 + s, 20, 100, 2000, 3000, 500}) pl += Real48(v);
  dir.Write("p.pl1", pl);
  dir.Write("P.PL2", pl);
  dir.Write("p.pl4", pl);                      // not read: .pl3 is missing
  dir.Write("p.gr1", std::string(600, '\0'));  // not read: .pl1 exists
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  ASSERT_EQ(file.GetChannelCount(), 12);
  EXPECT_FLOAT_EQ(file.GetAnalogRate(), 200);
  EXPECT_EQ(file.GetPlateCount(), 0);
  const char* names[] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
  for (int ch = 0; ch < 12; ++ch) EXPECT_EQ(Label(file.analogLabels, ch), names[ch % 6]);
  char unit[256];
  ASSERT_TRUE(file.GetChannelUnit(unit, 10));
  EXPECT_STREQ(unit, "N.m");
  // Sample 1: Fx 11, Fy 20, Fz 100, x 2, y 3, t 0.5: Mx = y Fz, My = -x Fz, Mz = t + x Fy - y Fx.
  for (int c : {0, 6}) {
    EXPECT_DOUBLE_EQ(file.analog->Get(c + 0, 1), 11);
    EXPECT_DOUBLE_EQ(file.analog->Get(c + 3, 1), 300);
    EXPECT_DOUBLE_EQ(file.analog->Get(c + 4, 1), -200);
    EXPECT_NEAR(file.analog->Get(c + 5, 1), 0.5 + 2 * 20 - 3 * 11, 1e-4);
  }
}

namespace {

std::string GrFile(int samples, int rate, int startMs, std::vector<std::vector<float>> rows) {
  std::string s(512, '\0');
  platform::StoreU16(&s[0], uint16_t(samples), ByteOrder::Little);
  platform::StoreU16(&s[2], uint16_t(rate), ByteOrder::Little);
  platform::StoreU16(&s[54], uint16_t(startMs), ByteOrder::Little);
  PutF32(s, 136, 400);  // d
  PutF32(s, 140, 600);  // e
  PutF32(s, 144, -40);  // f
  for (int k = 0; k < 4; ++k)
    for (int a = 0; a < 3; ++a) PutF32(s, 148 + 12 * k + 4 * a, float(10 * k + a + 1));
  for (const auto& row : rows)
    for (float v : row) AppendF32(s, v);
  return s;
}

}  // namespace

TEST(RicFile, GrFilesMakePlates) {
  Scratch dir;
  const std::string path = dir.Write("g.ric", MarkerFile(1, 4, 50, RicCoordinate, ""));
  // 4 frames at 50 Hz with a 100 Hz plate: 8 columns. T = 0 starts at column 1.
  dir.Write("g.gr1", GrFile(2, 100, 0, {{1, 2, 3, 100, 300, 7}, {4, 5, 6, 0, 0, 0}}));
  // Starts at 30 ms: column ceil(3 + 1) = 4; the third sample is past the announced count.
  dir.Write("g.gr2",
            GrFile(2, 100, 30, {{1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {9, 9, 9, 9, 9, 9}}));
  TDataFile file;
  ASSERT_TRUE(file.Load(path.c_str(), kTypeDetect, true));
  ASSERT_EQ(file.GetChannelCount(), 12);
  ASSERT_EQ(file.analog->GetCols(), 8);
  EXPECT_EQ(file.GetPlateCount(), 2);
  EXPECT_EQ(Label(file.analogLabels, 8), "Fz 2");
  EXPECT_EQ(file.analog->Get(0, 0), 0.0);
  // F = (-1, -2, -3); a = P - d/2 = 100, b = e/2 - O = 200, h = 20.
  EXPECT_DOUBLE_EQ(file.analog->Get(0, 1), -1);
  EXPECT_DOUBLE_EQ(file.analog->Get(2, 1), -3);
  EXPECT_DOUBLE_EQ(file.analog->Get(3, 1), -(200 * 3 + 20 * 2));
  EXPECT_DOUBLE_EQ(file.analog->Get(4, 1), 100 * 3 + 20 * 1);
  EXPECT_DOUBLE_EQ(file.analog->Get(5, 1), -(100 * 2 + 7 - 200 * 1));
  EXPECT_DOUBLE_EQ(file.analog->Get(0, 2), -4);
  EXPECT_DOUBLE_EQ(file.analog->Get(6, 4), -1);
  EXPECT_DOUBLE_EQ(file.analog->Get(6, 5), -1);
  EXPECT_EQ(file.analog->Get(6, 6), 0.0);
  float corners[12];
  ASSERT_TRUE(file.GetPlateCorners(0, corners));
  EXPECT_FLOAT_EQ(corners[1], -2);
  EXPECT_FLOAT_EQ(corners[5], 13);
}

TEST(EmgFile, ReadsChannelsAsAnalog) {
  Scratch dir;
  const std::string main = dir.Write("m.raw", MarkerFile(1, 2, 50, RicCoordinate, ""));
  std::string emg(1024, '\0');
  PutI16(emg, 0, 500);  // start 1.5 s
  PutI16(emg, 2, 1);
  PutI16(emg, 4, 550);  // end 1.55 s
  PutI16(emg, 6, 1);
  PutI16(emg, 8, 2);     // channels
  PutI16(emg, 10, 100);  // rate: trunc(0.05 x 100) - 1 = 4 samples
  for (int s = 0; s < 5; ++s)
    for (int ch = 0; ch < 2; ++ch) {
      emg.append(2, '\0');
      PutI16(emg, emg.size() - 2, ch == 0 ? -s : 1000 + s);
    }
  const std::string path = dir.Write("m.EMG", emg);
  TDataFile file;
  ASSERT_TRUE(file.Load(main.c_str(), kTypeDetect, true));
  ASSERT_TRUE(file.LoadAnalogFile(path.c_str()));
  EXPECT_EQ(file.fileType, kTypeRic);
  ASSERT_EQ(file.GetChannelCount(), 2);
  EXPECT_EQ(file.analog->GetCols(), 4);
  EXPECT_FLOAT_EQ(file.GetAnalogRate(), 100);
  EXPECT_DOUBLE_EQ(file.analog->Get(0, 3), -3);
  EXPECT_DOUBLE_EQ(file.analog->Get(1, 2), 1002);
  EXPECT_EQ(Label(file.analogLabels, 1), "EMG 2");

  // A file cut after two samples keeps them; one that holds none loads nothing.
  ASSERT_TRUE(file.LoadAnalogFile(dir.Write("cut.emg", emg.substr(0, 1024 + 8)).c_str()));
  EXPECT_EQ(file.analog->GetCols(), 2);
  EXPECT_FALSE(file.LoadAnalogFile(dir.Write("none.emg", emg.substr(0, 1024)).c_str()));
  EXPECT_FALSE(file.LoadAnalogFile(dir.File("absent.emg").c_str()));
}
