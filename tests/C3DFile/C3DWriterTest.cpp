// Writing trials as C3D files and reading them back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "C3DFile/C3DData.h"
#include "C3DFile/DataFile.h"
#include "C3DLinkWalk.h"
#include "C3DTestFiles.h"
#include "platform/ByteOrder.h"

using c3dtest::ReadBytes;
using c3dtest::TempDir;
using platform::ByteOrder;
using platform::LoadF32;
using platform::LoadU16;

namespace {

// A trial of P points and N frames, dimension dim, with distinct coordinates.
void MakePoints(TC3DData& t, int P, int N, int dim, float rate) {
  t.dimension = dim;
  t.points = new Matrix2D(P * dim, N);
  for (int f = 0; f < N; ++f)
    for (int p = 0; p < P; ++p)
      for (int a = 0; a < 3; ++a) t.points->Set(p * dim + a, f, 1000.0 * p + 10.0 * a + 0.25 * f);
  t.pointRate = rate;
  t.SetDefaultPointLabels(P);
}

uint16_t Word(const std::vector<uint8_t>& b, int k) {
  return LoadU16(&b[2 * k - 2], ByteOrder::Little);
}

c3dtest::LinkWalk WalkFile(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  return c3dtest::WalkLinks(std::string(b.begin(), b.end()));
}

// The parameters of copy have the dimensions and values of those of original.
void ExpectParametersAsIn(const std::string& original, const std::string& copy,
                          std::initializer_list<const char*> names) {
  const c3dtest::LinkWalk walkBefore = WalkFile(original), walkAfter = WalkFile(copy);
  const auto before = walkBefore.Parameters(), after = walkAfter.Parameters();
  for (const char* name : names) {
    ASSERT_TRUE(before.count(name) && after.count(name)) << name;
    EXPECT_EQ(after.at(name)->dims, before.at(name)->dims) << name;
    EXPECT_EQ(after.at(name)->raw, before.at(name)->raw) << name;
  }
}

}  // namespace

TEST(C3DWriter, LayoutOfASmallTrial) {
  TempDir dir;
  TC3DData t;
  MakePoints(t, 4, 100, 4, 50.0f);
  for (int f = 0; f < 100; ++f) t.points->Set(3, f, 0.5);  // residual of point 0
  const std::string path = dir.File("small.c3d");
  ASSERT_TRUE(t.WriteC3D(path.c_str(), "Co", "Sw", nullptr, true)) << t.GetErrorText();
  const std::vector<uint8_t> b = ReadBytes(path);
  const int D = Word(b, 9);
  ASSERT_GE(D, 3);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 80);
  EXPECT_EQ(Word(b, 2), 4);
  EXPECT_EQ(Word(b, 4), 1);
  EXPECT_EQ(Word(b, 5), 100);
  EXPECT_EQ(Word(b, 6), 10);
  EXPECT_EQ(LoadF32(&b[12], ByteOrder::Little), -0.0625f);
  EXPECT_EQ(Word(b, 150), 12345);
  EXPECT_EQ(b[512], 1);
  EXPECT_EQ(b[512 + 2], D - 2);
  EXPECT_EQ(b[512 + 3], 84);
  // Zero bytes up to the data, then 100 frames of 4 x 16 bytes.
  ASSERT_EQ(b.size(), size_t(D - 1) * 512 + 100 * 64);
  const size_t frame7 = size_t(D - 1) * 512 + 7 * 64;
  EXPECT_EQ(LoadF32(&b[frame7 + 16 * 2 + 4], ByteOrder::Little), float(2000 + 10 + 0.25 * 7));
  EXPECT_EQ(LoadF32(&b[frame7 + 12], ByteOrder::Little), 776.0f);  // 3 x 256 + 0.5 x 16

  TC3DData back;
  ASSERT_TRUE(back.ReadC3D(path.c_str(), true, true, false)) << back.GetErrorText();
  EXPECT_EQ(int(c3dReaderState.dataStart), (D - 1) * 512);
  // POINT:DATA_START names the same block as the header.
  const TC3DParam* start = back.FindGroup("POINT")->FindParam("DATA_START");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->int16Data[0], D);
  EXPECT_EQ(back.dimension, 5);
  ASSERT_EQ(back.GetFrameCount(), 100);
  for (int f : {0, 50, 99})
    for (int p = 0; p < 4; ++p)
      for (int a = 0; a < 3; ++a)
        EXPECT_EQ(back.points->Get(p * 5 + a, f), t.points->Get(p * 4 + a, f));
  EXPECT_EQ(back.points->Get(3, 10), 0.5);
  EXPECT_EQ(back.points->Get(4, 10), 3.0);  // camera mask 3
}

TEST(C3DWriter, RoundTripKeepsTheTrial) {
  TempDir dir;
  TC3DData t;
  MakePoints(t, 300, 20, 5, 100.0f);
  for (int p = 0; p < 300; ++p) {
    TC3DData::SetLabelAt(("P" + std::to_string(p)).c_str(), p, t.pointLabels);
    for (int f = 0; f < 20; ++f) {
      t.points->Set(p * 5 + 3, f, (p % 128) / 16.0);  // residuals 0 .. 7.9375
      t.points->Set(p * 5 + 4, f, p % 128);           // camera masks 0 .. 127
    }
  }
  t.points->Set(3, 0, -1.0);  // an unmeasured point: the word -1, mask 255 when read
  t.points->Set(4, 0, 255.0);
  t.pointUnits = TC3DData::CreateLabelList(1, nullptr);
  TC3DData::SetLabelAt("mm", 0, t.pointUnits);
  t.analog = new Matrix2D(3, 200);
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 200; ++s) t.analog->Set(c, s, c * 100.0 + s * 0.5 - 7.25);
  t.analogRate = 1000.0f;
  t.SetDefaultChannelLabels(3);
  t.plateCount = 1;
  t.plates[0].type = 2;
  const float corners[12] = {300, 200, 0, -300, 200, 0, -300, -200, 0, 300, -200, 0};
  memcpy(t.plates[0].corners, corners, sizeof corners);
  t.plates[0].origin[2] = -35.0f;
  for (int k = 0; k < 6; ++k) t.plates[0].channels[k] = k % 3 + 1;
  t.zeroStart = 1;
  t.zeroEnd = 10;
  t.events = new TLabelList;
  t.events->Add(TLabelItem(10, "RHS"));
  t.events->Add(TLabelItem(10, "LONGNAME"));
  t.events->Add(TLabelItem(15, "RHS"));
  t.extEvents = new TLabelList;
  TLabelItem e(12, "Foot Strike", "Left", 4);
  e.genericFlag = 1;
  e.SetDescription("right heel on the plate");
  e.SetSubject("Ann");
  t.extEvents->Add(e);
  t.dfnModel = owned_text::NewText("model.kv4");
  t.AddGroup("CUSTOM", 40, false);
  const uchar dims[1] = {3};
  const char abc[3] = {'a', 'b', 'c'};
  t.FindGroup("CUSTOM")->AddParam(new TC3DParam("TEXT", -1, dims, 1, abc, 1, false));
  t.AddGroup("POINT", 41, false);  // a stored POINT parameter the writer does not produce
  const uchar one[1] = {1};
  const uint8_t seven[2] = {7, 0};
  t.FindGroup("POINT")->AddParam(new TC3DParam("EXTRA", 2, one, 0, seven, 1, false));

  const std::string path = dir.File("trip.c3d");
  ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, "Halvorn", nullptr, true)) << t.GetErrorText();
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(path.c_str(), true, true, false)) << b.GetErrorText();
  ASSERT_EQ(b.GetPointCount(), 300);
  ASSERT_EQ(b.GetFrameCount(), 20);
  EXPECT_FLOAT_EQ(b.pointRate, 100.0f);
  EXPECT_FLOAT_EQ(b.analogRate, 1000.0f);
  for (int f = 0; f < 20; ++f)
    for (int p = 0; p < 300; ++p)
      for (int r = 0; r < 5; ++r)
        ASSERT_EQ(b.points->Get(p * 5 + r, f), t.points->Get(p * 5 + r, f)) << p << " " << r;
  char label[256];
  b.GetPointLabel(label, 0);
  EXPECT_STREQ(label, "P0");
  b.GetPointLabel(label, 299);  // from LABELS2
  EXPECT_STREQ(label, "P299");
  b.GetPointUnit(label, 123);
  EXPECT_STREQ(label, "mm");
  ASSERT_EQ(b.GetChannelCount(), 3);
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 200; ++s) ASSERT_FLOAT_EQ(b.analog->Get(c, s), t.analog->Get(c, s));
  b.GetChannelLabel(label, 3);
  EXPECT_STREQ(label, "Channel 3");
  EXPECT_EQ(b.plateCount, 1);
  EXPECT_EQ(b.plates[0].type, 2);
  EXPECT_EQ(0, memcmp(b.plates[0].corners, corners, sizeof corners));
  EXPECT_EQ(b.plates[0].origin[2], -35.0f);
  EXPECT_EQ(b.plates[0].channels[5], 3);
  EXPECT_EQ(b.zeroStart, 1);
  EXPECT_EQ(b.zeroEnd, 10);
  // Header events at frame/rate. A label longer than the header's four characters goes to the
  // EVENT group instead, whole and without a context, and comes back from there: each event is
  // written once, since other readers list the header's events and the group's side by side.
  ASSERT_EQ(b.GetEventCount(), 2);
  EXPECT_STREQ(b.events->items[0]->GetName(), "RHS");
  EXPECT_EQ(b.events->items[1]->id, 15);
  ASSERT_EQ(b.GetExtendedEventCount(), 2);
  EXPECT_STREQ(b.extEvents->items[1]->GetName(), "LONGNAME");
  EXPECT_EQ(b.extEvents->items[1]->id, 10);
  EXPECT_STREQ(b.extEvents->items[1]->GetContext(), "");
  EXPECT_STREQ(b.extEvents->items[0]->GetName(), "Foot Strike");
  EXPECT_EQ(b.extEvents->items[0]->id, 12);
  EXPECT_EQ(b.extEvents->items[0]->iconId, 4);
  EXPECT_EQ(b.extEvents->items[0]->genericFlag, 1);
  EXPECT_STREQ(b.extEvents->items[0]->GetContext(), "Left");
  EXPECT_STREQ(b.extEvents->items[0]->GetDescription(), "right heel on the plate");
  EXPECT_STREQ(b.extEvents->items[0]->GetSubject(), "Ann");
  EXPECT_STREQ(b.dfnModel, "model.kv4");
  EXPECT_STREQ(b.dfnJoint, std::string(32, ' ').c_str());
  const TC3DGroup* custom = b.FindGroup("CUSTOM");
  ASSERT_NE(custom, nullptr);
  ASSERT_NE(custom->FindParam("TEXT"), nullptr);
  EXPECT_EQ(std::string(custom->FindParam("TEXT")->charData, 3), "abc");
  const TC3DParam* extra = b.FindGroup("POINT")->FindParam("EXTRA");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->int16Data[0], 7);
  // Without writeAllGroups neither comes back.
  ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, false));
  TC3DData c;
  ASSERT_TRUE(c.ReadC3D(path.c_str(), true, true, false));
  EXPECT_EQ(c.FindGroup("CUSTOM"), nullptr);
  EXPECT_EQ(c.FindGroup("POINT")->FindParam("EXTRA"), nullptr);
}

// Frames numbered from 1, or from 0.
TEST(C3DWriter, MoreThan65535Frames) {
  TempDir dir;
  for (int first : {-1, 0})
    for (int N : {65536, 70000}) {
      SCOPED_TRACE(std::to_string(N) + " frames from " + std::to_string(first));
      TC3DData t;
      MakePoints(t, 1, N, 3, 100.0f);
      t.fileFirstFrame = first;
      const std::string path = dir.File("long.c3d");
      ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
      EXPECT_EQ(Word(ReadBytes(path), 5), 65535);  // the TRIAL group carries the full count
      TC3DData b;
      ASSERT_TRUE(b.ReadC3D(path.c_str(), false, true, false)) << b.GetErrorText();
      EXPECT_EQ(b.GetFrameCount(), N);
      EXPECT_EQ(b.fileFirstFrame, first < 0 ? 1 : first);
      EXPECT_EQ(b.points->Get(2, N - 1), t.points->Get(2, N - 1));
      EXPECT_EQ(b.points->Get(3, N - 1), 0.0);  // dimension 3 is written with residual 0
    }
}

TEST(C3DWriter, MoreChannelsThanOneParameterHolds) {
  // 300 channels: more than the 128 of the trial's per-channel arrays and the 255 entries of one
  // parameter, so labels, scales, offsets and types go in blocks (LABELS, LABELS2 ...).
  TempDir dir;
  TC3DData t;
  MakePoints(t, 1, 5, 3, 100.0f);
  t.analog = new Matrix2D(300, 10);
  for (int c = 0; c < 300; ++c) t.analog->Set(c, 9, c + 0.5);
  t.analogRate = 200.0f;
  t.SetDefaultChannelLabels(300);
  const std::string path = dir.File("wide.c3d");
  ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(path.c_str(), false, true, false)) << b.GetErrorText();
  ASSERT_EQ(b.GetChannelCount(), 300);
  for (int c : {0, 127, 128, 254, 255, 299}) EXPECT_EQ(b.analog->Get(c, 9), c + 0.5) << c;
  char label[256];
  ASSERT_TRUE(b.GetChannelLabel(label, 300));
  EXPECT_STREQ(label, "Channel 300");
  const TC3DGroup* analog = b.FindGroup("ANALOG");
  ASSERT_NE(analog->FindParam("SCALE2"), nullptr);
  EXPECT_EQ(analog->FindParam("SCALE2")->elementCount, 45);
  EXPECT_EQ(analog->FindParam("LABELS2")->dims[1], 45);
}

TEST(C3DWriter, ChannelTextsOfEveryBlockComeBack) {
  // 600 channels: labels, units and descriptions in three blocks each, some channels without a
  // unit or a description, one label of 255 characters and one of 256 (kept as its first 255).
  TempDir dir;
  TC3DData t;
  MakePoints(t, 1, 5, 3, 100.0f);
  const int count = 600;
  t.analog = new Matrix2D(count, 10);
  t.analogRate = 100.0f;
  t.SetDefaultChannelLabels(count);
  t.labelWidth = 255;
  std::vector<std::string> labels, units, descriptions;
  for (int c = 0; c < count; ++c) {
    std::string label = "EMG" + std::to_string(c);
    if (c == 300) label = std::string(255, 'L');
    if (c == 301) label = std::string(256, 'M');
    const std::string unit = c % 2 == 0 ? "V" : "";
    const std::string description = c % 3 == 0 ? "muscle " + std::to_string(c) : "";
    t.SetChannelInfo(label.c_str(), c, unit.c_str(), description.c_str());
    labels.push_back(label.substr(0, 255));
    // A channel given no unit or description keeps the list's placeholder.
    units.push_back(unit.empty() ? " " + std::to_string(c + 1) : unit);
    descriptions.push_back(description.empty() ? " " + std::to_string(c + 1) : description);
  }
  const std::string path = dir.File("texts.c3d");
  ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(path.c_str(), false, true, false)) << b.GetErrorText();
  ASSERT_EQ(b.GetChannelCount(), count);
  char text[TC3DData::kTextSize];
  for (int c = 0; c < count; ++c) {
    SCOPED_TRACE(c);
    ASSERT_TRUE(b.GetChannelLabel(text, c + 1));
    EXPECT_EQ(text, labels[size_t(c)]);
    ASSERT_TRUE(b.GetChannelUnit(text, c + 1));
    EXPECT_EQ(text, units[size_t(c)]);
    ASSERT_TRUE(b.GetChannelDescription(text, c + 1));
    EXPECT_EQ(text, descriptions[size_t(c)]);
  }
  // The lists read are looked up by name like any other.
  for (int c : {0, 254, 255, 300, 301, 509, 510, 599})
    EXPECT_EQ(TC3DData::FindLabel(labels[size_t(c)].c_str(), b.analogLabels), c);
  EXPECT_FALSE(b.analogLabels->Add(TLabelItem(600, "emg599")));
}

TEST(C3DWriter, HeaderEventsAndAnalogOnlyTrials) {
  TempDir dir;
  const std::string path = dir.File("e.c3d");
  TC3DData t;
  MakePoints(t, 1, 50, 3, 100.0f);
  t.events = new TLabelList;
  for (int i = 0; i < 19; ++i) t.events->Add(TLabelItem(i, "E"));
  ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
  EXPECT_EQ(Word(ReadBytes(path), 151), 0);  // more than 18: none in the header

  TC3DData a;
  a.analog = new Matrix2D(2, 40);
  a.analogRate = 400.0f;
  a.analog->Set(1, 39, 3.0);
  ASSERT_TRUE(a.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
  EXPECT_FLOAT_EQ(a.pointRate, 10.0f);
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(path.c_str(), true, true, false)) << b.GetErrorText();
  EXPECT_EQ(b.GetChannelCount(), 2);
  EXPECT_EQ(b.GetFrameCount(), 1);  // 40 samples at ratio 40
  EXPECT_EQ(b.analog->Get(1, 39), 3.0);
}

// A save (every undo snapshot is one) leaves the trial's play range, frames of the trial from
// 0, and its frame numbers as they were: the file numbers the frames from the trial's own first
// frame number, 0 included (1 when it has none), and a second save writes the same bytes.
TEST(C3DWriter, ASaveLeavesThePlayRangeAndTheFrameNumbers) {
  struct Case {
    int fileFirst, written;
  };
  for (const Case& c : {Case{-1, 1}, Case{0, 0}, Case{1, 1}, Case{705, 705}}) {
    SCOPED_TRACE(c.fileFirst);
    TempDir dir;
    TC3DData t;
    MakePoints(t, 2, 30, 4, 50.0f);
    t.fileFirstFrame = c.fileFirst;
    t.firstFrame = 3;
    t.lastFrame = 20;
    const int version[3] = {1, 0, 0};
    const std::string first = dir.File("a.c3d"), second = dir.File("b.c3d");
    ASSERT_TRUE(t.WriteC3D(first.c_str(), "Maker", "Program", version, true));
    EXPECT_EQ(t.firstFrame, 3);
    EXPECT_EQ(t.lastFrame, 20);
    EXPECT_EQ(t.fileFirstFrame, c.fileFirst);
    ASSERT_TRUE(t.WriteC3D(second.c_str(), "Maker", "Program", version, true));
    EXPECT_TRUE(ReadBytes(first) == ReadBytes(second));
    TC3DData b;
    ASSERT_TRUE(b.ReadC3D(first.c_str(), false, true, false)) << b.GetErrorText();
    EXPECT_EQ(b.GetFrameCount(), 30);
    EXPECT_EQ(b.firstFrame, c.written);
    EXPECT_EQ(b.lastFrame, c.written + 29);
    EXPECT_EQ(b.fileFirstFrame, c.written);
  }
}

// A file we wrote, read and written again, is the same file: events, maker and residual step
// included.
TEST(C3DWriter, SavedAgainGivesTheSameBytes) {
  TempDir dir;
  TC3DData t;
  MakePoints(t, 3, 30, 4, 60.0f);
  t.points->Set(3, 4, 20.0);  // a residual beyond 127 sixteenths
  t.fileFirstFrame = 40;
  t.events = new TLabelList;
  t.events->Add(TLabelItem(5, "RHS"));
  t.events->Add(TLabelItem(7, "Foot Strike"));
  t.extEvents = new TLabelList;
  t.extEvents->Add(TLabelItem(10, "Heel Off", "Left", 1));
  const int version[3] = {4, 5, 6};
  const std::string first = dir.File("a.c3d"), second = dir.File("b.c3d");
  ASSERT_TRUE(t.WriteC3D(first.c_str(), "Maker", "Program", version, true));
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(first.c_str(), false, true, false)) << b.GetErrorText();
  ASSERT_TRUE(b.WriteC3D(second.c_str(), "Maker", "Program", version, true));
  EXPECT_TRUE(ReadBytes(first) == ReadBytes(second));
  EXPECT_EQ(b.firstFrame, 40);
  EXPECT_EQ(b.fileFirstFrame, 40);
  // Each event once, on its column: the header's in the header, the one whose label the
  // header cannot hold in the EVENT group, whole.
  ASSERT_EQ(b.GetEventCount(), 1);
  EXPECT_EQ(b.events->items[0]->id, 5);
  ASSERT_EQ(b.GetExtendedEventCount(), 2);
  EXPECT_EQ(b.extEvents->items[0]->id, 10);
  EXPECT_STREQ(b.extEvents->items[1]->GetName(), "Foot Strike");
  EXPECT_EQ(b.extEvents->items[1]->id, 7);
  EXPECT_FLOAT_EQ(float(b.points->Get(3, 4)), 20.0f);
}

TEST(C3DWriter, FailuresLeaveTheTargetAlone) {
  TempDir dir;
  const std::string path = dir.File("keep.c3d");
  c3dtest::WriteBytes(path, {1, 2, 3});
  TC3DData t;
  MakePoints(t, 2, 10, 3, 100.0f);
  t.dimension = 2;
  EXPECT_FALSE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
  EXPECT_EQ(t.GetErrorText(), "Unable to save " + path + ": a point needs at least 3 coordinates");
  t.dimension = 3;
  const std::string nowhere = dir.File("missing/folder/x.c3d");
  EXPECT_FALSE(t.WriteC3D(nowhere.c_str(), nullptr, nullptr, nullptr, true));
  EXPECT_EQ(t.GetErrorText(), "Unable to save " + nowhere + ": No such file or directory");
  TC3DData empty;
  EXPECT_FALSE(empty.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
  // A file numbers at most 127 groups (one signed byte per record): past them the later group
  // records would read as parameters, and the copy would hold no group.
  TC3DData many;
  MakePoints(many, 1, 2, 4, 100.0f);
  for (int g = 0; g < 130; ++g) {
    const std::string name = "G" + std::to_string(g);
    ASSERT_TRUE(many.AddGroup(name.c_str(), g % 120 + 1, false));
    const uchar dims[1] = {1};
    const int16_t value = int16_t(g);
    many.FindGroup(name.c_str())->AddParam(new TC3DParam("V", 2, dims, 0, &value, 1, false));
  }
  EXPECT_FALSE(many.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
  EXPECT_EQ(many.GetErrorText(),
            "Unable to save " + path + ": too many parameter groups for a C3D file (at most 127)");
  EXPECT_EQ(ReadBytes(path).size(), 3u);
  // A successful save over an existing file replaces it whole; without its stored groups the
  // trial of many groups saves too.
  for (TC3DData* saved : {&t, &many}) {
    ASSERT_TRUE(saved->WriteC3D(path.c_str(), nullptr, nullptr, nullptr, saved == &t));
    TC3DData b;
    EXPECT_TRUE(b.ReadC3D(path.c_str(), true, true, false));
    EXPECT_STREQ(b.GetErrorText(), "");
    EXPECT_NE(b.FindGroup("POINT"), nullptr);
  }
}

// Header events keep their display flags, and those before the trial's first frame their times
// (two of one label included), through a save; a second save gives the same bytes.
TEST(C3DWriter, HeaderEventsKeepTheirFlagsAndTheirTimesOutsideTheTrial) {
  TempDir dir;
  const std::string original = dir.File("o.c3d"), first = dir.File("a.c3d"),
                    second = dir.File("b.c3d");
  c3dtest::WriteBytes(original, c3dtest::FileFrom705WithHeaderEvents());
  TC3DData a;
  ASSERT_TRUE(a.ReadC3D(original.c_str(), true, true, false)) << a.GetErrorText();
  EXPECT_EQ(a.GetEventFrame("RIC"), -1);  // before the trial: outside it
  EXPECT_EQ(a.GetEventFrame("LHS"), 4);   // 14.16 s: frame 709, the trial's fifth
  EXPECT_EQ(a.GetEventFrame("LTO"), 796);
  ASSERT_TRUE(a.WriteC3D(first.c_str(), nullptr, nullptr, nullptr, true));
  EXPECT_EQ(c3dtest::HeaderEventTable(ReadBytes(first)),
            c3dtest::HeaderEventTable(ReadBytes(original)));
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(first.c_str(), true, true, false)) << b.GetErrorText();
  ASSERT_TRUE(b.WriteC3D(second.c_str(), nullptr, nullptr, nullptr, true));
  EXPECT_TRUE(ReadBytes(first) == ReadBytes(second));
}

// Header event times between two frames, as a gait lab's trial at 60 Hz holds them (LSC at
// 0.305 s lies on frame 19, 0.3 s), go back to the float through a save, a save of the copy and
// a crop that leaves one out; an event moved to another frame, or added, takes its frame's time.
TEST(C3DWriter, HeaderEventTimesBetweenFramesComeBackAsRead) {
  const struct {
    const char* label;
    float seconds;
  } events[] = {
      {"LSC", 0.305f}, {"RSC", 0.69167f}, {"LTO", 0.74833f}, {"LEC", 0.74833f}, {"RTO", 0.5f}};
  c3d::C3DHeader h = c3dtest::FloatHeader(1, 60, 60.0f);
  h.eventKey = 12345;
  h.eventCount = int(std::size(events));
  for (int i = 0; i < h.eventCount; ++i) {
    h.eventTimes[i] = events[i].seconds;
    h.eventFlags[i] = 1;
    snprintf(h.eventLabels[i], sizeof h.eventLabels[i], "%s", events[i].label);
  }
  std::vector<uint8_t> frames;
  for (int f = 0; f < 60; ++f) {
    const float point[4] = {float(f), 2.0f, 3.0f, 0.0f};
    for (float v : point) {
      uint8_t b[4];
      c3d::EncodeF32(b, v);
      frames.insert(frames.end(), b, b + 4);
    }
  }
  TempDir dir;
  const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d"),
                    again = dir.File("b.c3d"), cropped = dir.File("c.c3d");
  c3dtest::WriteBytes(original, c3dtest::MakeFile(h, c3dtest::PointGroup(1), frames));
  TDataFile d;
  ASSERT_TRUE(d.Load(original.c_str(), kTypeDetect, true)) << d.GetErrorText();
  EXPECT_EQ(d.GetEventFrame("LSC"), 18);  // 0.305 s: frame 19 at 0.3 s
  EXPECT_EQ(d.GetEventFrame("LTO"), 45);
  ASSERT_TRUE(d.SaveAs(copy.c_str(), kTypeC3D)) << d.GetErrorText();
  EXPECT_EQ(c3dtest::HeaderEventTable(ReadBytes(copy)),
            c3dtest::HeaderEventTable(ReadBytes(original)));
  TDataFile e;
  ASSERT_TRUE(e.Load(copy.c_str(), kTypeDetect, true)) << e.GetErrorText();
  ASSERT_TRUE(e.SaveAs(again.c_str(), kTypeC3D)) << e.GetErrorText();
  EXPECT_TRUE(ReadBytes(again) == ReadBytes(copy));
  // LSC left out by the crop keeps its time too.
  e.Crop(25, 59);
  ASSERT_TRUE(e.SaveAs(cropped.c_str(), kTypeC3D)) << e.GetErrorText();
  EXPECT_EQ(c3dtest::HeaderEventTable(ReadBytes(cropped)),
            c3dtest::HeaderEventTable(ReadBytes(original)));
  // Moved a frame on, RSC is timed by its frame; an LSC added at frame 31 too.
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(original.c_str(), true, true, false)) << t.GetErrorText();
  t.events->items[1]->id += 1;
  t.events->Add(TLabelItem(30, "LSC"));
  ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
  const std::vector<uint8_t> b = ReadBytes(copy);
  const float expected[] = {0.305f, 43.0f / 60, 0.74833f, 0.74833f, 0.5f, 30.0f / 60};
  ASSERT_EQ(Word(b, 151), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(LoadF32(&b[304 + 4 * i], ByteOrder::Little), expected[i]) << i;
}

// A crop keeps the header events it leaves out of the trial: a save gives them back with the
// times they had.
TEST(C3DWriter, ACropKeepsTheHeaderEventsItLeavesOut) {
  TempDir dir;
  const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
  c3dtest::WriteBytes(original, c3dtest::FileFrom705WithHeaderEvents());
  TDataFile d;
  ASSERT_TRUE(d.Load(original.c_str(), kTypeDetect, true)) << d.GetErrorText();
  d.Crop(5, 8);  // frames 710 to 713: the event at frame 709 and the one after are left out
  EXPECT_EQ(d.GetEventFrame("LHS"), -1);
  ASSERT_TRUE(d.SaveAs(copy.c_str(), kTypeC3D)) << d.GetErrorText();
  EXPECT_EQ(c3dtest::HeaderEventTable(ReadBytes(copy)),
            c3dtest::HeaderEventTable(ReadBytes(original)));
}

// Extended events before the trial's first frame go back with the times the file gave them.
TEST(C3DWriter, ExtendedEventsBeforeTheTrialKeepTheirTimes) {
  TempDir dir;
  const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
  c3dtest::WriteBytes(original, c3dtest::FileFrom705WithHeaderEvents(true));
  TC3DData a;
  ASSERT_TRUE(a.ReadC3D(original.c_str(), true, true, false)) << a.GetErrorText();
  EXPECT_EQ(a.GetExtendedEventFrame("Foot Off"), 4);
  ASSERT_TRUE(a.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true));
  ExpectParametersAsIn(original, copy, {"EVENT:LABELS", "EVENT:TIMES", "EVENT:CONTEXTS"});
}

// Files laid out as gait-analysis pipelines write them (C3DTestFiles.h): one-dimensional
// EVENT:TIMES pairs, a flat COLOURS list, DESCRIPTIONS of width 0, prefixed labels of one
// subject, frames numbered from 0 or from past a minute. Each event lands on the column of its
// time, minutes x 60 + seconds; a save gives every time, colour, label and frame number back in
// the file's own layout, with the groups numbered from 1, and a second save the same bytes.
TEST(C3DWriter, GaitPipelineLayoutsComeBackAsRead) {
  struct Case {
    int firstFrame;
    float minutes;
  };
  for (const Case& c : {Case{0, 0.0f}, Case{6001, 1.0f}}) {
    SCOPED_TRACE("frames from " + std::to_string(c.firstFrame));
    const std::vector<c3dtest::PipelineEvent> events = c3dtest::PipelineEvents(c.minutes);
    // Frame number n is at (n - 1) / rate: the column of a time is round(time x rate) - first + 1.
    std::vector<int> columns;
    for (const c3dtest::PipelineEvent& e : events) {
      const double seconds = double(e.minutes) * 60.0 + double(e.seconds);
      columns.push_back(int(std::lround(seconds * 100.0)) - c.firstFrame + 1);
    }
    TempDir dir;
    const std::string original = dir.File("pipeline.c3d"), copy = dir.File("copy.c3d"),
                      again = dir.File("again.c3d");
    c3dtest::WriteBytes(original, c3dtest::PipelineFile(c.firstFrame, c.minutes));
    std::string saved;
    for (const std::string* from : {&original, &copy}) {
      SCOPED_TRACE(*from);
      TDataFile t;
      ASSERT_TRUE(t.Load(from->c_str(), kTypeDetect, true)) << t.GetErrorText();
      EXPECT_STREQ(t.GetErrorText(), "");
      EXPECT_EQ(t.fileFirstFrame, c.firstFrame);
      ASSERT_EQ(t.GetFrameCount(), 20);
      char label[256];
      t.GetPointLabel(label, 0);
      EXPECT_STREQ(label, "RASI");
      ASSERT_EQ(t.GetExtendedEventCount(), 3);
      for (int i = 0; i < 3; ++i) {
        const TLabelItem* e = t.extEvents->items[i];
        EXPECT_EQ(e->id, columns[size_t(i)]) << i;
        EXPECT_STREQ(e->GetName(), events[size_t(i)].label);
        EXPECT_STREQ(e->GetContext(), events[size_t(i)].context);
        EXPECT_STREQ(e->GetDescription(), events[size_t(i)].description);
      }
      EXPECT_EQ(t.contextColourCount, 2);
      for (int k = 0; k < 3 * std::min(t.contextColourCount, 2); ++k)
        EXPECT_EQ(t.contextColours[k], c3dtest::kPipelineColours[k]) << k;
      const std::string& target = from == &original ? copy : again;
      ASSERT_TRUE(t.SaveAs(target.c_str(), kTypeC3D)) << t.GetErrorText();
    }
    const std::vector<uint8_t> bytes = ReadBytes(copy);
    EXPECT_TRUE(bytes == ReadBytes(again)) << "a second save differs";
    EXPECT_EQ(Word(bytes, 4), c.firstFrame);
    const c3dtest::LinkWalk walk = WalkFile(copy);
    int groups = 0;
    for (const c3dtest::WalkedRecord& r : walk.records) {
      if (r.group) {
        EXPECT_EQ(r.id, ++groups) << r.name;
      }
    }
    const auto params = walk.Parameters();
    // The parameter's values as 16-bit integers or floats, in the writer's Intel order.
    const auto values = [&](const char* name) {
      std::vector<double> out;
      const auto it = params.find(name);
      if (it == params.end()) return out;
      const auto* raw = reinterpret_cast<const uint8_t*>(it->second->raw.data());
      const size_t size = size_t(std::abs(it->second->type));
      for (size_t i = 0; size > 1 && i + size <= it->second->raw.size(); i += size)
        out.push_back(size == 2 ? double(int16_t(LoadU16(raw + i, ByteOrder::Little)))
                                : double(LoadF32(raw + i, ByteOrder::Little)));
      return out;
    };
    const auto dims = [&](const char* name) {
      const auto it = params.find(name);
      return it == params.end() ? std::vector<int>{-1} : it->second->dims;
    };
    EXPECT_EQ(dims("EVENT:TIMES"), std::vector<int>{6});
    std::vector<double> times;
    for (const c3dtest::PipelineEvent& e : events)
      times.insert(times.end(), {double(e.minutes), double(e.seconds)});
    EXPECT_EQ(values("EVENT:TIMES"), times);
    EXPECT_EQ(dims("EVENT_CONTEXT:COLOURS"), std::vector<int>{6});
    EXPECT_EQ(values("EVENT_CONTEXT:COLOURS"),
              std::vector<double>(c3dtest::kPipelineColours, c3dtest::kPipelineColours + 6));
    EXPECT_EQ(dims("EVENT_CONTEXT:DESCRIPTIONS"), (std::vector<int>{0, 2}));
    ASSERT_TRUE(params.count("POINT:LABELS"));
    EXPECT_EQ(params.at("POINT:LABELS")->raw, "Bob:RASIBob:LASI");
    EXPECT_EQ(walk.Int16("SUBJECTS:USES_PREFIXES"), 1);
  }
}

// EVENT:TIMES in the layouts a read takes gives each event the column of its time; in any
// other layout the note names it and the events keep the order of EVENT:LABELS at columns 1,
// 2, 3 (no time read), and a save gives the file's TIMES back as read. Descriptions of width 0
// of events and contexts stay so through a save, with or without the file's other groups.
TEST(C3DWriter, EventTimesInOtherLayoutsAreNamedAndKept) {
  struct Case {
    const char* what;
    std::vector<int> dims;
    bool used;  // EVENT:USED 3 before TIMES
    std::vector<float> values;
    std::vector<int> columns;
    const char* note;
  } cases[] = {
      {"pairs as (2, n)", {2, 3}, true, {0, 0.05f, 0, 0.2f, 0, 0.31f}, {5, 20, 31}, ""},
      {"pairs in one dimension", {6}, true, {0, 0.05f, 0, 0.2f, 0, 0.31f}, {5, 20, 31}, ""},
      {"pairs in one dimension, no USED",
       {6},
       false,
       {0, 0.05f, 0, 0.2f, 0, 0.31f},
       {5, 20, 31},
       ""},
      {"seconds alone",
       {3},
       true,
       {0.05f, 0.2f, 0.31f},
       {1, 2, 3},
       "EVENT:TIMES of dimensions (3) holds no (minutes, seconds) pair for each of the 3 events: "
       "their times were not read"},
      {"(n, 2)",
       {3, 2},
       true,
       {0, 0, 0, 0.05f, 0.2f, 0.31f},
       {1, 2, 3},
       "EVENT:TIMES of dimensions (3, 2) holds no (minutes, seconds) pair for each of the 3 "
       "events: their times were not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const c3d::C3DHeader h = c3dtest::FloatHeader(1, 40, 100.0f);
    c3d::C3DRecordWriter r = c3dtest::PointGroup(1);
    r.Group(2, "EVENT");
    if (c.used) r.Int16(2, "USED", 3, false);
    r.FloatArray(2, "TIMES", c.values, c.dims, false);
    r.Parameter(2, "LABELS", -1, {3, 3}, "RHSLTORTO", false);
    r.Parameter(2, "DESCRIPTIONS", -1, {0, 3}, nullptr, false);
    r.Group(3, "EVENT_CONTEXT");
    r.Parameter(3, "LABELS", -1, {5, 2}, "Left Right", false);
    r.Parameter(3, "DESCRIPTIONS", -1, {0, 2}, nullptr, false);
    TempDir dir;
    const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
    c3dtest::WriteBytes(original,
                        c3dtest::MakeFile(h, r, std::vector<uint8_t>(size_t(40 * 16), 0)));
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(original.c_str(), true, true, false)) << t.GetErrorText();
    EXPECT_STREQ(t.GetErrorText(), c.note);
    ASSERT_EQ(t.GetExtendedEventCount(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(t.extEvents->items[i]->id, c.columns[size_t(i)]) << i;
      EXPECT_STREQ(t.extEvents->items[i]->GetDescription(), "") << i;
    }
    EXPECT_EQ(t.contextDescriptions ? t.contextDescriptions->count : -1, 2);
    for (const bool all : {true, false}) {
      ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, all));
      ExpectParametersAsIn(original, copy,
                           {"EVENT:TIMES", "EVENT:LABELS", "EVENT:DESCRIPTIONS",
                            "EVENT_CONTEXT:LABELS", "EVENT_CONTEXT:DESCRIPTIONS"});
    }
  }
}

// Labels whose subject prefix a load removed go back with it while the point bears the label
// the load gave it, whichever position the point has come to: the prefix is the point's, not
// its label's. A renamed or added point goes back under its plain label, also where it bears
// another point's label or is renamed through its label list; a prefixed label that reads like a
// plain one keeps its subject; a point made a computed one goes back under the plain label its
// kind's list names.
TEST(C3DWriter, LabelsGoBackWithTheSubjectPrefixTheLoadRemoved) {
  const char* const file[] = {"Bob:RASI", "Bob:A:B", "SACR",     "Bob:LASI", "Bob:LTOE",
                              "LTOE",     "Bob:RUPA", "Bob:C7", "Bob:RHEE", "Bob:LKNE"};
  const char* const read[] = {"RASI", "A",    "SACR", "LASI", "LTOE",
                              "LTOE", "RUPA", "C7",   "RHEE", "LKNE"};
  // SACR removed, LASI renamed LASIS, RUPA renamed RASI (the label of another point), the
  // prefixed LTOE given a unit (its label set to the one it has), RHEE renamed RTOE through the
  // label list, LKNE made an angle, a point C7 added.
  const char* const saved[] = {"Bob:RASI", "Bob:A:B", "LASIS", "Bob:LTOE", "LTOE",
                               "RASI",     "Bob:C7",  "RTOE",  "LKNE",     "C7"};
  const int n = int(std::size(file));
  const c3d::C3DHeader h = c3dtest::FloatHeader(n, 2, 100.0f);
  c3d::C3DRecordWriter r = c3dtest::PointGroup(n);
  std::string labels;
  for (const char* label : file) labels += label + std::string(8 - strlen(label), ' ');
  r.Parameter(1, "LABELS", -1, {8, n}, labels.data(), false);
  r.Group(2, "SUBJECTS");
  r.Int16(2, "USED", 1, true);
  r.Int16(2, "USES_PREFIXES", 1, true);
  r.Parameter(2, "NAMES", -1, {3, 1}, "Bob", true);
  TempDir dir;
  const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d"),
                    again = dir.File("b.c3d");
  c3dtest::WriteBytes(original,
                      c3dtest::MakeFile(h, r, std::vector<uint8_t>(size_t(2 * n * 16), 0)));
  TDataFile t;
  ASSERT_TRUE(t.Load(original.c_str(), kTypeDetect, true)) << t.GetErrorText();
  char label[256];
  for (int p = 0; p < n; ++p) {
    t.GetPointLabel(label, p);
    EXPECT_STREQ(label, read[p]) << p;
  }
  ASSERT_TRUE(t.RemovePoint(2));
  t.SetPointInfo("LASIS", 2, nullptr, nullptr);
  ASSERT_TRUE(t.RenamePoint(5, "RASI", nullptr, nullptr));
  ASSERT_TRUE(t.RenamePoint(3, "LTOE", "mm", nullptr));
  ASSERT_TRUE(t.pointLabels->SetName(7, "RTOE"));
  t.AddAngle("LKNE", nullptr, nullptr);
  ASSERT_TRUE(t.AddPoint("C7"));
  const auto savedLabels = [](const std::string& path) {
    const c3dtest::LinkWalk walk = WalkFile(path);
    const auto params = walk.Parameters();
    std::vector<std::string> entries;
    if (!params.count("POINT:LABELS")) return entries;
    const c3dtest::WalkedRecord& written = *params.at("POINT:LABELS");
    for (int p = 0; written.dims.size() == 2 && p < written.dims[1]; ++p) {
      std::string entry = written.raw.substr(size_t(written.dims[0] * p), size_t(written.dims[0]));
      entry.erase(entry.find_last_not_of(' ') + 1);
      entries.push_back(entry);
    }
    return entries;
  };
  ASSERT_TRUE(t.SaveAs(copy.c_str(), kTypeC3D)) << t.GetErrorText();
  EXPECT_EQ(savedLabels(copy), std::vector<std::string>(saved, saved + n));
  // The copy read and saved again gives the same labels.
  TDataFile back;
  ASSERT_TRUE(back.Load(copy.c_str(), kTypeDetect, true)) << back.GetErrorText();
  ASSERT_TRUE(back.SaveAs(again.c_str(), kTypeC3D)) << back.GetErrorText();
  EXPECT_EQ(savedLabels(again), std::vector<std::string>(saved, saved + n));
}

// POINT:DATA_START read as a byte goes back as one, naming the data's first block, while a byte
// holds it; a parameter section that ends past block 127 gets it in 16 bits. Either way the copy
// reads back with its frames.
TEST(C3DWriter, ByteDataStartWhileAByteHoldsIt) {
  struct Case {
    int points;
    int type;  // of DATA_START in the copy
  } cases[] = {{5, 1}, {3000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points");
    TC3DData t;
    MakePoints(t, c.points, 3, 4, 100.0f);
    t.labelWidth = 32;
    t.AddGroup("POINT", 1, false);
    const int8_t start = 3;
    const uchar scalar[1] = {1};
    t.FindGroup("POINT")->AddParam(new TC3DParam("DATA_START", 1, scalar, 0, &start, 1, true));
    TempDir dir;
    const std::string path = dir.File("a.c3d");
    ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const c3dtest::LinkWalk walk = WalkFile(path);
    const auto params = walk.Parameters();
    ASSERT_TRUE(params.count("POINT:DATA_START"));
    const c3dtest::WalkedRecord& written = *params.at("POINT:DATA_START");
    EXPECT_EQ(written.type, c.type);
    EXPECT_TRUE(written.dims.empty());
    const int value = c.type == 1 ? uint8_t(written.raw[0]) : walk.Int16("POINT:DATA_START");
    EXPECT_EQ(value, Word(bytes, 9));
    EXPECT_EQ(c.type == 1, Word(bytes, 9) <= 127) << Word(bytes, 9);
    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(path.c_str(), false, true, false)) << back.GetErrorText();
    EXPECT_STREQ(back.GetErrorText(), "");
    ASSERT_EQ(back.GetPointCount(), c.points);
    EXPECT_EQ(back.points->Get(4 * (c.points - 1), 2), t.points->Get(4 * (c.points - 1), 2));
  }
}

namespace {

// A float file of 250 points and 5 frames at 100 Hz, with one type-2 plate on 8 analog
// channels (one sample a frame), in layouts other writers give their parameters: POINT:LABELS
// of dimensions (1, 130, 250) (each label a row of 130 one-character entries), a CHANNEL of 8
// rows for a type-2 plate (rows 7 and 8 naming channels 7 and 8), the TRIAL range's two words
// as (1, 2), and EVENT:SUBJECTS of 15 entries for 6 events (the 9 others "spare").
std::vector<uint8_t> OddLayoutsFile() {
  constexpr int points = 250, frames = 5, channels = 8, events = 6;
  c3d::C3DHeader h = c3dtest::FloatHeader(points, frames, 100.0f);
  h.analogPerFrame = channels;
  h.samplesPerFrame = 1;
  c3d::C3DRecordWriter r = c3dtest::PointGroup(points);
  r.Float(1, "SCALE", -1.0f, true);
  r.Float(1, "RATE", 100.0f, true);
  r.Int16(1, "FRAMES", frames, true);
  std::string labels(size_t(130) * points, ' ');
  for (int p = 0; p < points; ++p) {
    const std::string label = "M" + std::to_string(p + 1);
    labels.replace(size_t(130) * size_t(p), label.size(), label);
  }
  r.Parameter(1, "LABELS", -1, {1, 130, points}, labels.data(), false);
  r.Group(2, "ANALOG");
  r.Int16(2, "USED", channels, true);
  r.Float(2, "RATE", 100.0f, true);
  r.Float(2, "GEN_SCALE", 1.0f, true);
  r.FloatArray(2, "SCALE", std::vector<float>(channels, 1.0f), {channels}, true);
  r.Int16Array(2, "OFFSET", std::vector<int16_t>(channels, 0), true);
  r.Group(3, "FORCE_PLATFORM");
  r.Int16(3, "USED", 1, true);
  r.Int16Array(3, "TYPE", {2}, true);
  r.Parameter(3, "CHANNEL", 2, {8, 1}, std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}.data(), false);
  r.FloatArray(3, "CORNERS", {300, 200, 0, -300, 200, 0, -300, -200, 0, 300, -200, 0}, {3, 4, 1},
               false);
  r.FloatArray(3, "ORIGIN", {0, 0, -40}, {3, 1}, false);
  r.Group(4, "TRIAL");
  r.Parameter(4, "ACTUAL_START_FIELD", 2, {1, 2}, std::vector<int16_t>{1, 0}.data(), false);
  r.Parameter(4, "ACTUAL_END_FIELD", 2, {1, 2}, std::vector<int16_t>{frames, 0}.data(), false);
  r.Group(5, "EVENT");
  r.Int16(5, "USED", events, false);
  std::string eventLabels, subjects(size_t(32) * 15, ' ');
  std::vector<float> times;
  for (int e = 0; e < events; ++e) {
    eventLabels += e % 2 ? "Foot Off    " : "Foot Strike ";
    subjects.replace(size_t(32) * size_t(e), 3, "Ann");
    times.insert(times.end(), {0.0f, 0.01f * float(e)});
  }
  for (int e = events; e < 15; ++e) subjects.replace(size_t(32) * size_t(e), 5, "spare");
  r.Parameter(5, "LABELS", -1, {12, events}, eventLabels.data(), false);
  r.FloatArray(5, "TIMES", times, {2, events}, false);
  r.Parameter(5, "SUBJECTS", -1, {32, 15}, subjects.data(), false);
  std::vector<uint8_t> bytes;
  auto put = [&bytes](float v) {
    uint8_t x[4];
    c3d::EncodeF32(x, v);
    bytes.insert(bytes.end(), x, x + 4);
  };
  for (int f = 0; f < frames; ++f) {
    for (int p = 0; p < points; ++p)
      for (float v : {float(p), float(f), 1.0f, float(3 * 256)}) put(v);
    for (int c = 0; c < channels; ++c) put(float(10 * c + f));
  }
  return c3dtest::MakeFile(h, r, bytes);
}

}  // namespace

// Parameters that other writers lay out otherwise than this one go back in the layout read, as
// long as what the save writes fits it: a save changes no dimension of a file it only read, and
// the copy reads back with the same values. Where the values no longer fit (a label longer than
// one character), the writer's own layout takes them whole; an event added takes a spare entry.
TEST(C3DWriter, ParametersKeepTheLayoutRead) {
  TempDir dir;
  const std::string original = dir.File("odd.c3d"), copy = dir.File("copy.c3d"),
                    edited = dir.File("edited.c3d");
  c3dtest::WriteBytes(original, OddLayoutsFile());
  TDataFile t;
  ASSERT_TRUE(t.Load(original.c_str(), kTypeDetect, true)) << t.GetErrorText();
  ASSERT_TRUE(t.SaveAs(copy.c_str(), kTypeC3D)) << t.GetErrorText();
  const c3dtest::LinkWalk before = WalkFile(original), after = WalkFile(copy);
  const auto b = before.Parameters(), a = after.Parameters();
  for (const char* name : {"POINT:LABELS", "FORCE_PLATFORM:CHANNEL", "TRIAL:ACTUAL_START_FIELD",
                           "TRIAL:ACTUAL_END_FIELD", "EVENT:SUBJECTS"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(a.count(name));
    EXPECT_EQ(a.at(name)->type, b.at(name)->type);
    EXPECT_EQ(a.at(name)->dims, b.at(name)->dims);
    EXPECT_EQ(a.at(name)->raw, b.at(name)->raw);
  }
  TDataFile back;
  ASSERT_TRUE(back.Load(copy.c_str(), kTypeDetect, true)) << back.GetErrorText();
  EXPECT_EQ(back.fileFirstFrame, 1);
  EXPECT_EQ(back.GetFrameCount(), 5);
  ASSERT_EQ(back.GetPlateCount(), 1);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(back.plates[0].channels[k], k + 1) << k;
  ASSERT_EQ(back.GetExtendedEventCount(), 6);
  EXPECT_STREQ(back.extEvents->items[5]->GetSubject(), "Ann");

  ASSERT_TRUE(back.RenamePoint(0, "RASI", nullptr, nullptr));
  ASSERT_TRUE(back.AddExtendedEvent(4, "Mark", 0, 0, true));
  for (int i = 0; i < back.extEvents->count; ++i)
    if (!*back.extEvents->items[i]->GetSubject()) back.extEvents->items[i]->SetSubject("Bob");
  ASSERT_TRUE(back.SaveAs(edited.c_str(), kTypeC3D)) << back.GetErrorText();
  const c3dtest::LinkWalk walk = WalkFile(edited);
  const auto params = walk.Parameters();
  ASSERT_TRUE(params.count("POINT:LABELS") && params.count("EVENT:SUBJECTS"));
  const c3dtest::WalkedRecord& labels = *params.at("POINT:LABELS");
  EXPECT_EQ(labels.dims, (std::vector<int>{32, 255}));
  EXPECT_EQ(labels.raw.substr(0, 32), "RASI" + std::string(28, ' '));
  const c3dtest::WalkedRecord& subjects = *params.at("EVENT:SUBJECTS");
  ASSERT_EQ(subjects.dims, (std::vector<int>{32, 15}));
  std::vector<std::string> entries;
  for (int i = 0; i < 15; ++i) {
    std::string entry = subjects.raw.substr(size_t(32) * size_t(i), 32);
    entry.erase(entry.find_last_not_of(' ') + 1);
    entries.push_back(entry);
  }
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Ann"), 6);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Bob"), 1);
  EXPECT_EQ(std::count(entries.begin() + 7, entries.end(), "spare"), 8);

  // Events removed since the read leave their entries blank, not the subjects they had; the
  // spare entries past them go back as read.
  const std::string fewer = dir.File("fewer.c3d");
  TDataFile cut;
  ASSERT_TRUE(cut.Load(copy.c_str(), kTypeDetect, true)) << cut.GetErrorText();
  ASSERT_TRUE(cut.RemoveExtendedEventAt(5));
  ASSERT_TRUE(cut.RemoveExtendedEventAt(4));
  ASSERT_TRUE(cut.SaveAs(fewer.c_str(), kTypeC3D)) << cut.GetErrorText();
  const c3dtest::LinkWalk cutWalk = WalkFile(fewer);
  const auto cutParams = cutWalk.Parameters();
  ASSERT_TRUE(cutParams.count("EVENT:SUBJECTS"));
  const c3dtest::WalkedRecord& left = *cutParams.at("EVENT:SUBJECTS");
  ASSERT_EQ(left.dims, (std::vector<int>{32, 15}));
  const std::string ann = "Ann" + std::string(29, ' '), blank(32, ' '),
                    spare = "spare" + std::string(27, ' ');
  for (int i = 0; i < 15; ++i) {
    const std::string& expected = i < 4 ? ann : i < 6 ? blank : spare;
    EXPECT_EQ(left.raw.substr(size_t(32) * size_t(i), 32), expected) << i;
  }
}

// A parameter the file read gave a narrower type keeps it while the new value fits it and is
// widened where the value does not: a byte count of 200 points, a 16-bit rate of 120.5 Hz, a
// byte plate channel of 200 go out as 16 bits, a float and 16 bits, and read back exactly.
TEST(C3DWriter, ValuesBeyondTheTypeReadWidenIt) {
  TC3DData t;
  MakePoints(t, 200, 3, 4, 120.5f);
  t.labelWidth = 32;
  t.analog = new Matrix2D(200, 3);
  t.analogRate = 120.5f;
  t.plateCount = 1;
  t.plates[0].type = 2;
  const float corners[12] = {300, 200, 0, -300, 200, 0, -300, -200, 0, 300, -200, 0};
  std::copy(corners, corners + 12, t.plates[0].corners);
  const int channels[6] = {1, 2, 3, 4, 5, 200};
  std::copy(channels, channels + 6, t.plates[0].channels);
  const uchar scalar[1] = {1}, plateChannels[2] = {6, 1}, plates[1] = {1};
  const int8_t byteCount = 100, byteFrames = 3, byteChannels[6] = {1, 2, 3, 4, 5, 6}, byteType = 2;
  const int16_t wordRate = 100;
  t.AddGroup("POINT", 1, false);
  t.FindGroup("POINT")->AddParam(new TC3DParam("USED", 1, scalar, 0, &byteCount, 1, true));
  t.FindGroup("POINT")->AddParam(new TC3DParam("FRAMES", 1, scalar, 0, &byteFrames, 1, true));
  t.FindGroup("POINT")->AddParam(new TC3DParam("RATE", 2, scalar, 0, &wordRate, 1, true));
  t.AddGroup("FORCE_PLATFORM", 3, false);
  TC3DGroup* fp = t.FindGroup("FORCE_PLATFORM");
  fp->AddParam(new TC3DParam("CHANNEL", 1, plateChannels, 2, byteChannels, 1, false));
  fp->AddParam(new TC3DParam("TYPE", 1, plates, 1, &byteType, 1, false));
  TempDir dir;
  const std::string path = dir.File("a.c3d");
  ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
  const c3dtest::LinkWalk walk = WalkFile(path);
  const auto params = walk.Parameters();
  const struct {
    const char* name;
    int type;
    std::vector<double> values;
  } cases[] = {
      {"POINT:USED", 2, {200}},                             // past a byte
      {"POINT:FRAMES", 1, {3}},                             // fits the byte read
      {"POINT:RATE", 4, {120.5}},                           // no whole number
      {"FORCE_PLATFORM:CHANNEL", 2, {1, 2, 3, 4, 5, 200}},  // past a byte
      {"FORCE_PLATFORM:TYPE", 1, {2}},                      // fits the byte read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(params.count(c.name));
    const c3dtest::WalkedRecord& r = *params.at(c.name);
    EXPECT_EQ(r.type, c.type);
    std::vector<double> values;
    const auto* raw = reinterpret_cast<const uint8_t*>(r.raw.data());
    const size_t size = size_t(std::abs(r.type));
    for (size_t i = 0; i + size <= r.raw.size(); i += size)
      values.push_back(size == 1   ? double(int8_t(raw[i]))
                       : size == 2 ? double(int16_t(LoadU16(raw + i, ByteOrder::Little)))
                                   : double(LoadF32(raw + i, ByteOrder::Little)));
    EXPECT_EQ(values, c.values);
  }
  TC3DData back;
  ASSERT_TRUE(back.ReadC3D(path.c_str(), false, true, false)) << back.GetErrorText();
  EXPECT_EQ(back.GetPointCount(), 200);
  EXPECT_EQ(back.pointRate, 120.5f);
  ASSERT_EQ(back.GetPlateCount(), 1);
  EXPECT_EQ(back.plates[0].channels[5], 200);
}
