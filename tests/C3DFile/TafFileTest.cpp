// Motion tracker files built byte by byte: sensors as points (scaled and with axis points for the
// known trackers), as analog channels, metadata items, sensor events and damaged files. Axis
// points are checked against rotations written out here, not the geometry library.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "FormatFixture.h"
#include "RotationOracle.h"
#include "platform/ByteOrder.h"

using format_test::Label;
using format_test::Scratch;
using platform::ByteOrder;

namespace {

std::string I32(int32_t v) {
  std::string s(4, '\0');
  platform::StoreI32(&s[0], v, ByteOrder::Little);
  return s;
}
std::string F64(double v) {
  std::string s(8, '\0');
  platform::StoreF64(&s[0], v, ByteOrder::Little);
  return s;
}
// A type-4 metadata item carrying a text.
std::string Text(const std::string& text) {
  return std::string("\x04\x02", 2) + I32(int32_t(text.size())) + text;
}

// Number k of sensor j in frame f, when the test does not care what it holds.
double Value(int f, int j, int k) {
  return 1000.0 * f + 100.0 * j + k + 0.25;
}

// Everything a tracker file holds: the header fields, metadata items, numbers and what follows
// them, laid out as the file's bytes by Bytes.
struct TafFileContent {
  int sensors = 1;
  int values = 7;
  int frames = 1;
  double rate = 60;
  std::string metadata;
  int32_t metadataLength = -1;  // -1: the size of metadata
  std::vector<double> data;     // empty: Value (f, j, k) for every number
  std::string tail;             // after the frames (events)
  int32_t magic = 0x05F42A96;

  std::string Bytes() const {
    std::string s = I32(magic) + F64(rate) + I32(sensors) + I32(values) + I32(frames) +
                    I32(metadataLength >= 0 ? metadataLength : int32_t(metadata.size())) + metadata;
    if (data.empty()) {
      for (int f = 0; f < frames; ++f)
        for (int j = 0; j < sensors; ++j)
          for (int k = 0; k < values; ++k) s += F64(Value(f, j, k));
    } else {
      for (double v : data) s += F64(v);
    }
    return s + tail;
  }
};

std::string Events(const std::vector<std::pair<int, int>>& sensorFrames) {
  std::string s = I32(int32_t(sensorFrames.size()));
  for (auto [sensor, frame] : sensorFrames) s += I32(sensor) + I32(frame);
  return s;
}

// Hamilton product of quaternions given as w, x, y, z, written out by hand.
using Quat = std::array<double, 4>;
Quat Product(const Quat& a, const Quat& b) {
  return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
          a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
          a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
          a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}
// The turn angle about coordinate axis i as a quaternion.
Quat Turn(int axis, double angle) {
  Quat q{std::cos(angle / 2), 0, 0, 0};
  q[1 + axis] = std::sin(angle / 2);
  return q;
}

void ExpectPoint(const TDataFile& trial, int point, int frame, const oracle::Vec3& expected) {
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(trial.points->Get(4 * point + k, frame), expected[k], 1e-9)
        << "point " << point << " coordinate " << k << " frame " << frame;
}

TEST(TafFile, KnownTrackersScalePositionsAndTheUnnamedRuleCoversSixAndTen) {
  Scratch dir;
  const struct {
    const char* what;
    bool named;
    const char* model;
    int values;
    double scale;
  } cases[] = {
      {"known model in lower case, six numbers", true, "patriot", 6, 10},
      {"known model, position only", true, "FAST TRACK", 3, 10},
      {"no model, six numbers", false, "", 6, 10},
      {"no model, seven numbers", false, "", 7, 1},
      {"unknown model, ten numbers", true, "Bench rig", 10, 1},
      {"known model's name inside a longer one", true, "Liberty 2", 6, 1},
  };
  for (const auto& c : cases) {
    TafFileContent content;
    content.sensors = 2;
    content.values = c.values;
    content.frames = 3;
    content.rate = 240;
    if (c.named) content.metadata = Text(c.model);
    TDataFile trial;
    ASSERT_TRUE(trial.Load(dir.Write("walk.taf", content.Bytes()).c_str(), kTypeDetect, true))
        << c.what;
    EXPECT_EQ(trial.fileType, kTypeTaf);
    EXPECT_EQ(trial.dimension, c.values) << c.what;
    ASSERT_EQ(trial.points->rows, 2 * c.values) << c.what;
    ASSERT_EQ(trial.points->cols, 3) << c.what;
    for (int f = 0; f < 3; ++f)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < c.values; ++k)
          EXPECT_DOUBLE_EQ(trial.points->Get(j * c.values + k, f),
                           Value(f, j, k) * (k < 3 ? c.scale : 1))
              << c.what << ": frame " << f << " sensor " << j << " number " << k;
    EXPECT_FLOAT_EQ(trial.pointRate, 240);
    EXPECT_EQ(trial.firstFrame, 0);
    EXPECT_EQ(trial.lastFrame, 2);
    ASSERT_EQ(trial.pointLabels->count, 2);
    EXPECT_EQ(Label(trial.pointLabels, 1), "Sensor#2");
    EXPECT_EQ(trial.analog, nullptr);
  }
}

TEST(TafFile, KnownTrackerOrientationsBecomeAxisPoints) {
  Scratch dir;
  const double pi = std::acos(-1.0);
  const double a = 40 * pi / 180, b = 25 * pi / 180, c = -70 * pi / 180;
  // R = Rz(a) Rx(b) Ry(c) and the same turn as a quaternion product.
  const oracle::Mat3 turned = oracle::Compose(2, 0, 1, a, b, c);
  const Quat q = Product(Product(Turn(2, a), Turn(0, b)), Turn(1, c));
  const oracle::Mat3 inverse = oracle::Transpose(turned);
  auto axisEnd = [&](const oracle::Vec3& p, int axis) {
    oracle::Vec3 e{0, 0, 0};
    e[axis] = 25;
    const oracle::Vec3 r = oracle::Apply(inverse, e);
    return oracle::Vec3{p[0] + r[0], p[1] + r[1], p[2] + r[2]};
  };

  // Seven numbers: sensor 1 level at (1, 2, 3) cm, sensor 2 turned at (-4, 5, 0.5) cm.
  TafFileContent seven;
  seven.sensors = 2;
  seven.values = 7;
  seven.metadata = Text("Liberty");
  seven.data = {1, 2, 3, 1, 0, 0, 0, -4, 5, 0.5, q[0], q[1], q[2], q[3]};
  TDataFile trial;
  ASSERT_TRUE(trial.Load(dir.Write("arm.TAF", seven.Bytes()).c_str(), kTypeDetect, true));
  EXPECT_EQ(trial.dimension, 4);
  ASSERT_EQ(trial.points->rows, 4 * 8);
  const oracle::Vec3 p1{10, 20, 30}, p2{-40, 50, 5};
  ExpectPoint(trial, 0, 0, p1);
  ExpectPoint(trial, 1, 0, p2);
  // The level sensor's axes lie 25 units along X, Y and Z.
  ExpectPoint(trial, 2, 0, {35, 20, 30});
  ExpectPoint(trial, 3, 0, {10, 45, 30});
  ExpectPoint(trial, 4, 0, {10, 20, 55});
  for (int axis = 0; axis < 3; ++axis) ExpectPoint(trial, 5 + axis, 0, axisEnd(p2, axis));
  for (int point = 0; point < 8; ++point) EXPECT_EQ(trial.points->Get(4 * point + 3, 0), 0);
  const char* labels[] = {"Sensor#1",         "Sensor#2",         "frame_marker_1.x",
                          "frame_marker_1.y", "frame_marker_1.z", "frame_marker_2.x",
                          "frame_marker_2.y", "frame_marker_2.z"};
  ASSERT_EQ(trial.pointLabels->count, 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Label(trial.pointLabels, i), labels[i]);
    EXPECT_EQ(trial.pointLabels->items[i]->id, i + 1);
  }

  // Ten numbers and no model: the quaternion is numbers 6 to 9; 3 to 5 are not an orientation.
  TafFileContent ten;
  ten.values = 10;
  ten.data = {-4, 5, 0.5, 0.6, 0.8, 0, q[0], q[1], q[2], q[3]};
  TDataFile tenTrial;
  ASSERT_TRUE(tenTrial.Load(dir.Write("ten.taf", ten.Bytes()).c_str(), kTypeDetect, true));
  ASSERT_EQ(tenTrial.points->rows, 16);
  ExpectPoint(tenTrial, 0, 0, p2);
  for (int axis = 0; axis < 3; ++axis) ExpectPoint(tenTrial, 1 + axis, 0, axisEnd(p2, axis));
}

TEST(TafFile, MetadataNamesTheModelThenTheSensors) {
  Scratch dir;
  const std::string longName(3000, 'n');
  TafFileContent content;
  content.sensors = 2;
  content.values = 3;
  content.frames = 2;
  // Skipped items of one, four and eight bytes, a lone unknown type, a type-4 item without
  // text, then the model and two names (one longer than any label).
  content.metadata = std::string("\x01\x7f", 2) + "\x02" + I32(-1) + "\x03" + F64(9) + "\x09" +
                     std::string("\x04\x05", 2) + Text("LIBERTY") + Text(longName) + Text("knee");
  TDataFile trial;
  ASSERT_TRUE(trial.Load(dir.Write("named.taf", content.Bytes()).c_str(), kTypeDetect, true));
  EXPECT_DOUBLE_EQ(trial.points->Get(5, 1), 10 * Value(1, 1, 2));  // known model: x 10
  EXPECT_EQ(Label(trial.pointLabels, 0), longName.substr(0, 255));
  EXPECT_EQ(Label(trial.pointLabels, 1), "knee");

  // A names count other than the sensor count falls back on numbered labels.
  content.metadata = Text("LIBERTY") + Text("knee");
  TDataFile unnamed;
  ASSERT_TRUE(unnamed.Load(dir.Write("one.taf", content.Bytes()).c_str(), kTypeDetect, true));
  EXPECT_EQ(Label(unnamed.pointLabels, 0), "Sensor#1");

  // An item that runs past the declared block is read whole; the frames start after it.
  content.metadata = "\x02" + I32(7);
  content.metadataLength = 1;
  TDataFile overrun;
  ASSERT_TRUE(overrun.Load(dir.Write("over.taf", content.Bytes()).c_str(), kTypeDetect, true));
  EXPECT_DOUBLE_EQ(overrun.points->Get(0, 0), Value(0, 0, 0));
  EXPECT_DOUBLE_EQ(overrun.points->Get(5, 1), Value(1, 1, 2));
}

TEST(TafFile, EveryNumberBecomesAnAnalogChannel) {
  Scratch dir;
  TafFileContent content;
  content.sensors = 2;
  content.values = 3;
  content.frames = 4;
  content.rate = 120;
  // A known model: the analog numbers are kept as stored all the same.
  content.metadata = Text("Liberty");
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) content.metadata += Text(name);
  const std::string path = dir.Write("sensors.taf", content.Bytes());

  TDataFile trial;
  format_test::MakePoints(trial, 6, 10, 3, 50);
  ASSERT_TRUE(trial.LoadAnalogFile(path.c_str()));
  EXPECT_EQ(trial.fileType, kTypeText);  // the trial's own type is kept
  EXPECT_STREQ(trial.analogPath, path.c_str());
  EXPECT_DOUBLE_EQ(trial.points->Get(5, 9), format_test::Sample(5, 9));  // points untouched
  EXPECT_FLOAT_EQ(trial.pointRate, 50);
  ASSERT_EQ(trial.analog->rows, 6);
  ASSERT_EQ(trial.analog->cols, 4);
  for (int f = 0; f < 4; ++f)
    for (int r = 0; r < 6; ++r) EXPECT_DOUBLE_EQ(trial.analog->Get(r, f), Value(f, r / 3, r % 3));
  EXPECT_FLOAT_EQ(trial.analogRate, 120);
  EXPECT_EQ(Label(trial.analogLabels, 5), "f");

  // Two numbers per sensor as the main file: analog channels and one placeholder point.
  TafFileContent pairs;
  pairs.sensors = 3;
  pairs.values = 2;
  pairs.frames = 5;
  pairs.rate = 30;
  TDataFile placeholder;
  ASSERT_TRUE(placeholder.Load(dir.Write("pairs.taf", pairs.Bytes()).c_str(), kTypeDetect, true));
  ASSERT_EQ(placeholder.analog->rows, 6);
  EXPECT_DOUBLE_EQ(placeholder.analog->Get(3, 4), Value(4, 1, 1));
  EXPECT_EQ(Label(placeholder.analogLabels, 5), "Channel #6");
  EXPECT_EQ(placeholder.dimension, 4);
  EXPECT_EQ(placeholder.headerPointCount, 1);
  ASSERT_EQ(placeholder.points->rows, 4);
  EXPECT_EQ(placeholder.points->cols, 5);
  EXPECT_EQ(placeholder.GetPointCount(), 1);
  EXPECT_EQ(Label(placeholder.pointLabels, 0), "Marker 1");
  EXPECT_FLOAT_EQ(placeholder.pointRate, 30);
  EXPECT_EQ(placeholder.lastFrame, 4);
}

TEST(TafFile, EventsInsideTheTrialBecomeSensorEvents) {
  Scratch dir;
  TafFileContent content;
  content.values = 3;
  content.frames = 3;
  content.tail = Events({{2, 0}, {1, 2}, {3, 3}, {4, -1}});
  TDataFile trial;
  ASSERT_TRUE(trial.Load(dir.Write("events.taf", content.Bytes()).c_str(), kTypeDetect, true));
  ASSERT_NE(trial.extEvents, nullptr);
  ASSERT_EQ(trial.extEvents->count, 2);
  EXPECT_EQ(Label(trial.extEvents, 0), "Sensor 2");
  EXPECT_EQ(trial.extEvents->items[0]->id, 0);
  EXPECT_STREQ(trial.extEvents->items[0]->GetContext(), "General");
  EXPECT_EQ(trial.extEvents->items[0]->iconId, 0);
  EXPECT_EQ(Label(trial.extEvents, 1), "Sensor 1");
  EXPECT_EQ(trial.extEvents->items[1]->id, 2);
  EXPECT_TRUE(trial.modified);

  // A count larger than the events present stops at the end of the file.
  content.tail = I32(1000000) + I32(5) + I32(1) + I32(6);
  TDataFile cut;
  ASSERT_TRUE(cut.Load(dir.Write("cut.taf", content.Bytes()).c_str(), kTypeDetect, true));
  ASSERT_EQ(cut.extEvents->count, 1);
  EXPECT_EQ(Label(cut.extEvents, 0), "Sensor 5");
}

TEST(TafFile, DamagedFilesFailWithoutTouchingTheTrial) {
  Scratch dir;
  auto with = [](auto change) {
    TafFileContent content;
    content.values = 3;
    content.frames = 2;
    change(content);
    return content.Bytes();
  };
  const struct {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"wrong magic", with([](TafFileContent& s) { s.magic = 0x05F42A97; })},
      {"header cut short", with([](TafFileContent&) {}).substr(0, 20)},
      {"negative sensor count", with([](TafFileContent& s) { s.sensors = -1; })},
      {"negative frame count", with([](TafFileContent& s) { s.frames = -2; })},
      {"negative text length",
       with([](TafFileContent& s) { s.metadata = std::string("\x04\x02", 2) + I32(-5); })},
      {"text past the end of the file",
       with([](TafFileContent& s) { s.metadata = std::string("\x04\x02", 2) + I32(1 << 30); })},
      {"metadata block past the end of the file",
       with([](TafFileContent& s) { s.metadataLength = 1 << 30; })},
      {"no frames", with([](TafFileContent& s) { s.frames = 0; })},
      {"no sensors", with([](TafFileContent& s) { s.sensors = 0; })},
      {"huge counts over a few bytes", with([](TafFileContent& s) {
         s.sensors = 1 << 30;
         s.values = 10;
         s.frames = 1 << 30;
         s.data = {1, 2, 3};
       })},
  };
  for (const auto& c : bad) {
    const std::string path = dir.Write("bad.taf", c.bytes);
    TDataFile trial;
    EXPECT_FALSE(trial.Load(path.c_str(), kTypeDetect, true)) << c.what;
    EXPECT_EQ(trial.points, nullptr) << c.what;
    // The failed load empties the trial but keeps the reader's reason for the user.
    EXPECT_NE(trial.errorText[0], 0) << c.what;

    TDataFile withPoints;
    format_test::MakePoints(withPoints, 3, 4, 3, 50);
    EXPECT_FALSE(withPoints.LoadAnalogFile(path.c_str())) << c.what;
    EXPECT_EQ(withPoints.analog, nullptr) << c.what;
    EXPECT_NE(withPoints.errorText[0], 0) << c.what;
    EXPECT_EQ(withPoints.points->rows, 3) << c.what;
  }
  TDataFile missing;
  EXPECT_FALSE(missing.Load(dir.File("none.taf").c_str(), kTypeDetect, true));
}

TEST(TafFile, AShortFileKeepsItsWholeFramesAndHasNoEvents) {
  Scratch dir;
  TafFileContent content;
  content.values = 3;
  content.frames = 1000000;
  content.data = {1, 2, 3, 4, 5, 6, 7, 8};  // two frames and part of a third
  TDataFile trial;
  ASSERT_TRUE(trial.Load(dir.Write("short.taf", content.Bytes()).c_str(), kTypeDetect, true));
  EXPECT_EQ(trial.points->cols, 2);
  EXPECT_EQ(trial.lastFrame, 1);
  EXPECT_DOUBLE_EQ(trial.points->Get(2, 1), 6);
  EXPECT_TRUE(trial.extEvents == nullptr || trial.extEvents->count == 0);
}

}  // namespace
