// Texts of a C3D file whose bytes lie above 127 (UTF-8 or Latin-1 labels, units, descriptions
// and event labels) come back byte for byte from a read, a save and a read of the copy: only
// the blanks, control characters and NULs that pad an entry are taken off it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/DataFile.h"
#include "C3DLinkWalk.h"
#include "C3DTestFiles.h"

namespace {

using c3dtest::TempDir;

std::string Bytes(const std::string& path) {
  const std::vector<uint8_t> b = c3dtest::ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// Entry i of a character parameter as stored, without the blanks that pad it.
std::string Entry(const c3dtest::WalkedRecord& r, int i) {
  const size_t width = size_t(r.dims.at(0));
  std::string entry = r.raw.substr(size_t(i) * width, width);
  while (!entry.empty() && entry.back() == ' ') entry.pop_back();
  return entry;
}

// Two points and two channels whose texts end in bytes above 127, each stored padded as
// writers pad them (blanks, or a NUL and then anything), and three events of an EVENT group
// without TIMES.
const char* const kPointLabels[] = {"Cr\xC3\xAA", "Kn\xE9"};
const char* const kPointUnits[] = {"mm/s\xC2\xB2", "\xB0"};
const char* const kPointDescriptions[] = {"Beschleunigung \xC3\xBC", "angle \xE0"};
const char* const kChannelLabels[] = {"EMG \xC3\x9F", "Goni\xB0"};
const char* const kChannelUnits[] = {"\xC2\xB5V", "\xB0"};
const char* const kEventLabels[] = {"Pas \xC3\xA9", "Pas \xE9", "Fu\xDF"};

std::vector<uint8_t> TextFile() {
  c3d::C3DHeader h = c3dtest::FloatHeader(2, 3, 100.0f);
  h.analogPerFrame = 2;
  h.samplesPerFrame = 1;
  h.firstFrame = 1;
  c3d::C3DRecordWriter r = c3dtest::PointGroup(2);
  r.Parameter(1, "LABELS", -1, {6, 2}, "Cr\xC3\xAA  Kn\xE9   ", false);
  r.Parameter(1, "UNITS", -1, {6, 2}, "mm/s\xC2\xB2\xB0\0\x01\xB0\xB0\xB0", false);
  r.Parameter(1, "DESCRIPTIONS", -1, {17, 2},
              "Beschleunigung \xC3\xBC"
              "angle \xE0\t        \r",
              false);
  r.Group(2, "ANALOG");
  r.Int16(2, "USED", 2, true);
  r.Parameter(2, "LABELS", -1, {8, 2}, "EMG \xC3\x9F  Goni\xB0   ", false);
  r.Parameter(2, "UNITS", -1, {3, 2}, "\xC2\xB5V\xB0  ", false);
  r.Group(3, "EVENT");
  r.Int16(3, "USED", 3, false);
  r.Parameter(3, "LABELS", -1, {6, 3}, "Pas \xC3\xA9Pas \xE9 Fu\xDF   ", false);
  return c3dtest::MakeFile(h, r, std::vector<uint8_t>(size_t(3 * (2 * 16 + 2 * 4)), 0));
}

void ExpectTexts(TC3DData& t) {
  char text[TC3DData::kTextSize];
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE("point " + std::to_string(p));
    ASSERT_EQ(t.GetPointLabel(text, p), p);
    EXPECT_STREQ(text, kPointLabels[p]);
    ASSERT_EQ(t.GetPointUnit(text, p), p);
    EXPECT_STREQ(text, kPointUnits[p]);
    ASSERT_EQ(t.GetPointDescription(text, p), p);
    EXPECT_STREQ(text, kPointDescriptions[p]);
  }
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    ASSERT_TRUE(t.GetChannelLabel(text, c + 1));
    EXPECT_STREQ(text, kChannelLabels[c]);
    ASSERT_TRUE(t.GetChannelUnit(text, c + 1));
    EXPECT_STREQ(text, kChannelUnits[c]);
  }
  ASSERT_EQ(t.GetExtendedEventCount(), 3);
  for (int e = 0; e < 3; ++e) {
    ASSERT_TRUE(t.GetExtendedEventLabel(text, e));
    EXPECT_STREQ(text, kEventLabels[e]) << e;
  }
}

}  // namespace

TEST(Utf8AndLatin1Texts, TextsAboveByte127ComeBackFromEverySave) {
  TempDir dir;
  const std::string original = dir.File("original.c3d");
  c3dtest::WriteBytes(original, TextFile());
  TDataFile t;
  ASSERT_TRUE(t.ReadC3D(original.c_str(), false, true, false)) << t.GetErrorText();
  EXPECT_STREQ(t.GetErrorText(), "");
  {
    SCOPED_TRACE("read");
    ExpectTexts(t);
  }
  // A label is found by its whole text, the way a script or a marker set names it.
  EXPECT_EQ(t.FindPoint("Kn\xE9"), 1);
  EXPECT_EQ(t.FindPoint(" Cr\xC3\xAA "), 0);
  EXPECT_EQ(t.FindChannel("Goni\xB0"), 1);

  const std::string copy = dir.File("copy.c3d"), again = dir.File("again.c3d");
  ASSERT_TRUE(t.WriteC3D(copy.c_str(), "Co", "Sw", nullptr, true)) << t.GetErrorText();
  const c3dtest::LinkWalk walk = c3dtest::WalkLinks(Bytes(copy));
  const auto params = walk.Parameters();
  const struct {
    const char* key;
    std::vector<std::string> entries;
  } stored[] = {
      {"POINT:LABELS", {kPointLabels[0], kPointLabels[1]}},
      {"POINT:UNITS", {kPointUnits[0], kPointUnits[1]}},
      {"POINT:DESCRIPTIONS", {kPointDescriptions[0], kPointDescriptions[1]}},
      {"ANALOG:LABELS", {kChannelLabels[0], kChannelLabels[1]}},
      {"ANALOG:UNITS", {kChannelUnits[0], kChannelUnits[1]}},
      {"EVENT:LABELS", {kEventLabels[0], kEventLabels[1], kEventLabels[2]}},
  };
  for (const auto& s : stored) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(params.count(s.key));
    const c3dtest::WalkedRecord& r = *params.at(s.key);
    ASSERT_EQ(r.dims.size(), 2u);
    ASSERT_EQ(r.dims[1], int(s.entries.size()));
    for (size_t i = 0; i < s.entries.size(); ++i) EXPECT_EQ(Entry(r, int(i)), s.entries[i]) << i;
  }
  // The events had no times, and get none.
  EXPECT_FALSE(params.count("EVENT:TIMES"));

  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(copy.c_str(), false, true, false)) << b.GetErrorText();
  {
    SCOPED_TRACE("copy");
    ExpectTexts(b);
  }
  ASSERT_TRUE(b.WriteC3D(again.c_str(), "Co", "Sw", nullptr, true)) << b.GetErrorText();
  EXPECT_TRUE(Bytes(copy) == Bytes(again));
}
