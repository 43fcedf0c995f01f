// CODA motion files: parsing, unit conversion, damaged files and the acquisition settings.
#include "C3DFile/formats/CodaMdfFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CodaMdfFixture.h"
#include "ScratchFolder.h"

namespace {

using namespace mdf_test;
using Scratch = c3d_test::ScratchFolder;

// Each row builds a file of one marker, one plate and the optional entries, then checks two
// separate factors: the markers' and the plate's. In the row {3, 0, 4} the plate factor is 4 x
// 0.001 = 0.004, so a stored origin Z of -300 becomes -1.2. With no resolution the version
// decides: 0.2 for 2.0, 0.1 for 2.1, 1.0 for 3.0.
TEST(CodaMdfFile, PlateFactorFollowsResolutionVersionAndHardware) {
  const struct {
    int major, minor, resolution;
    const char* comment;
    double plateFactor;
    const char* hardware;
  } cases[] = {
      {2, 0, 1, nullptr, 0.001, nullptr},  // the first marker's resolution x 0.001
      {2, 1, 0, nullptr, 0.1, nullptr},
      {2, 0, 0, nullptr, 0.2, nullptr},
      {3, 0, 0, nullptr, 1.0, nullptr},
      {3, 0, 4, nullptr, 0.004, nullptr},
      {2, 0, 1, "CODA/MPX30 system", 0.0001, "MPX30"},  // MPX30 stores plates ten times finer
      {3, 2, 0, "CODA/mpx30", 0.1, "mpx30"},
      {3, 0, 0, "CODA/CX1\tunit", 1.0, "CX1"},
      {3, 0, 0, "/MPX30 at the start", 1.0, nullptr},  // a leading '/' names nothing
      {3, 0, 0, "C/MPX", 1.0, nullptr},                // shorter than six characters
  };
  Scratch dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " res " << c.resolution << " "
                                    << (c.comment ? c.comment : ""));
    MdfBuilder b(c.major, c.minor);
    if (c.comment) b.Add(kComment, {TextItem(c.comment)});
    // The version passed here must match the builder's, since it decides whether the samples are
    // stored as words or floats. As a word, -20 is stored as 65516, so the reader has to take it
    // as signed. Six numbers make two frames of X, Y, Z.
    b.Add(kMarkers, {MarkerItem(c.major, {10, -20, 30, 1000, 0, -4})});
    // A resolution of 0 in the table means that the entry is left out, not that it holds 0.
    if (c.resolution) b.Add(kResolution, {WordItem(c.resolution)});
    b.Add(kOrigin, {XyzItem(100, 200, -300)});
    // Four corner items belong to the single origin item, so one plate is expected. In
    // corners[k][axis], k follows the order of these items.
    b.Add(kCorner, {XyzItem(1, 2, 3), XyzItem(-10, 0, 0), XyzItem(0, 40, 0), XyzItem(0, 0, 50)});
    CodaMdfFile file(dir.Write("a.mdf", b.Bytes()).c_str());
    ASSERT_TRUE(file.ok) << file.errorText;
    // The expected name is what follows the '/' up to the space or tab, with its case kept:
    // "mpx30" stays in small letters although it still selects the finer plate scale.
    EXPECT_EQ(file.hardwareName.has_value(), c.hardware != nullptr);
    if (c.hardware) {
      EXPECT_EQ(*file.hardwareName, c.hardware);
    }

    // Version and hardware play no part for markers: with MPX30 and resolution 1 the marker factor
    // is 0.001 while the plate factor is 0.0001.
    const double markerFactor = c.resolution ? c.resolution * 0.001 : 1.0;
    ASSERT_EQ(file.markers.size(), 1u);
    EXPECT_EQ(file.GetFrameCount(), 2);
    EXPECT_FLOAT_EQ(file.markers[0].x[0], float(10 * markerFactor));
    EXPECT_FLOAT_EQ(file.markers[0].y[0], float(-20 * markerFactor));
    EXPECT_FLOAT_EQ(file.markers[0].x[1], float(1000 * markerFactor));
    EXPECT_FLOAT_EQ(file.markers[0].z[1], float(-4 * markerFactor));

    ASSERT_EQ(file.plates.size(), 1u);
    const CodaPlate& p = file.plates[0];
    EXPECT_FLOAT_EQ(p.origin[2], float(-300 * c.plateFactor));
    EXPECT_FLOAT_EQ(p.corners[0][1], float(2 * c.plateFactor));
    EXPECT_FLOAT_EQ(p.corners[1][0], float(-10 * c.plateFactor));
    EXPECT_FLOAT_EQ(p.corners[3][2], float(50 * c.plateFactor));
    EXPECT_EQ(file.GetPlate(5), &file.plates[0]);  // out of range: the first record
  }
}

// One file gathers entries with missing, empty, short or overlong items. They must neither fail
// the load nor shift the reading of the entries that follow.
TEST(CodaMdfFile, ChannelsScalesNamesRatesAndItemsThatDoNotFit) {
  MdfBuilder b(2, 0);
  // Marker 1 carries five samples over a capacity of three: the last two are dropped.
  b.Add(kMarkers, {MarkerItem(2, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                   MarkerItem(2, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25})});
  // Names go to markers by position. The empty second one gives the default "Marker_#1", numbered
  // from 0, and the third must not create a marker.
  b.Add(kMarkerName, {TextItem("LASI"), TextItem(""), TextItem("beyond the markers")});
  // Capacity 2: channel 1 is shorter (its second sample stays 0), channel 2 longer (dropped).
  b.Add(kForce, {ChannelItem({100, -40}), ChannelItem({7}), ChannelItem({1, 2, 3})});
  // The first scale item holds no value, so channel 0 falls back to 0.05: 100 x 0.05 = 5. Channel
  // 1 has its own scale: 7 x 2 = 14.
  b.Add(kForceScale, {Item(0), FloatItem(2.0f)});
  b.Add(kForceName, {TextItem("")});
  b.Add(kEmg, {ChannelItem({1000}), ChannelItem({500})});
  b.Add(kEmgScale, {Item(0), FloatItem(1000.0f)});
  b.Add(kMarkerRate, {WordItem(200)});
  b.Add(kForceRate, {Item(0)});  // present without a value: rate 0
  // A type the reader does not know, two bytes per element: its six bytes are skipped.
  b.Add((2 << 8) | 16, {Item(3, "abcdef")});
  // Placed after the unknown type on purpose: 1500 is read correctly if exactly 3 x 2 bytes were
  // skipped there.
  b.Add(kEmgRate, {WordItem(1500)});

  Scratch dir;
  CodaMdfFile file(dir.Write("a.mdf", b.Bytes()).c_str());
  ASSERT_TRUE(file.ok) << file.errorText;
  ASSERT_EQ(file.markers.size(), 2u);
  // The first marker item sets the capacity for all: nine numbers are three samples.
  EXPECT_EQ(file.markers[1].capacity, 3);
  EXPECT_FLOAT_EQ(file.markers[1].z[2], 19);  // resolution 0: stored values as they are
  EXPECT_EQ(file.markers[0].name.value_or("?"), "LASI");
  EXPECT_EQ(file.markers[1].name.value_or("?"), "Marker_#1");

  ASSERT_EQ(file.forceChannels.size(), 3u);
  EXPECT_FLOAT_EQ(file.forceChannels[0].samples[0], 5);  // no scale: x 0.05
  EXPECT_FLOAT_EQ(file.forceChannels[0].samples[1], -2);
  EXPECT_FLOAT_EQ(file.forceChannels[1].samples[0], 14);
  EXPECT_FLOAT_EQ(file.forceChannels[1].samples[1], 0);
  // Unlike a marker item, which keeps the samples that fit, an overlong channel item keeps none:
  // even its first stored value, 1, reads as 0.
  EXPECT_FLOAT_EQ(file.forceChannels[2].samples[0], 0);
  EXPECT_EQ(file.forceChannels[0].name.value_or("?"), "Force Plate #0");
  // An empty name item gives a default name, but a channel with no name item at all has no name.
  EXPECT_FALSE(file.forceChannels[1].name.has_value());

  ASSERT_EQ(file.emgChannels.size(), 2u);
  EXPECT_FLOAT_EQ(file.emgChannels[0].samples[0], 1000 * 0.000001842f);
  EXPECT_FLOAT_EQ(file.emgChannels[1].samples[0], 0.5f);  // 500 x 1000 x 1e-6

  EXPECT_FLOAT_EQ(file.markerRate, 200);
  EXPECT_FLOAT_EQ(file.forceRate, 0);
  EXPECT_FLOAT_EQ(file.emgRate, 1500);
  EXPECT_EQ(file.GetPlate(0), nullptr);
}

// Each refusal is the reader's error text, which the load shows; nothing reaches the terminal.
TEST(CodaMdfFile, HeaderFailuresGiveTheirReasonAndPrintNothing) {
  Scratch dir;
  const std::string valid = MdfBuilder().Add(kMarkerRate, {WordItem(100)}).Bytes();
  std::string cutDirectory = valid.substr(0, 10);
  cutDirectory[6] = 5;  // five entries announced, one and a half present
  const struct {
    const char* what;
    // Tested for null and nothing else; the bytes written come from content.
    const char* bytes;  // null: no file at all
    std::string content;
    // Compared whole. The row of 1001 entries brings its full directory, 1001 x 4 = 4004 bytes, so
    // that the count itself is refused and not a short file.
    const char* error;
  } cases[] = {
      {"missing file", nullptr, "", "Unable to open the file"},
      {"wrong magic", "x", "CODX" + valid.substr(4), "This is not a coda motion file"},
      {"three bytes", "x", "COD", "This is not a coda motion file"},
      {"no entries", "x", valid.substr(0, 6) + U16(0),
       "This file is empty or this is not a coda motion data file!"},
      {"1001 entries", "x", valid.substr(0, 6) + U16(1001) + std::string(4004, '\0'),
       "This file is empty or this is not a coda motion data file!"},
      {"directory cut", "x", cutDirectory, "The file ends inside its directory"},
  };
  for (const auto& c : cases) {
    const std::string path = c.bytes ? dir.Write("bad.mdf", c.content) : dir.File("none.mdf");
    testing::internal::CaptureStdout();
    CodaMdfFile file(path.c_str());
    // The capture ends before the checks, so that their failure messages still reach the terminal.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(file.ok) << c.what;
    EXPECT_EQ(file.errorText, c.error) << c.what;
    EXPECT_EQ(out, "") << c.what;
  }
  testing::internal::CaptureStdout();
  CodaMdfFile none(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(none.errorText, "Unable to open an empty file");
  EXPECT_FALSE(none.ok);
}

TEST(CodaMdfFile, ShortFileKeepsWhatWasReadAndCountsAreBoundByTheFile) {
  Scratch dir;
  // Two markers of three samples, then the rate; the file ends inside marker 1.
  const std::string whole = MdfBuilder(2, 0)
                                .Add(kMarkers, {MarkerItem(2, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                                                MarkerItem(2, {1, 1, 1, 2, 2, 2, 3, 3, 3})})
                                .Add(kMarkerRate, {WordItem(250)})
                                .Bytes();
  const size_t markerItemSize = 2 + 3 * 6;
  // Header 8 bytes, two directory entries 8, marker 0 takes 20, then 9 bytes of marker 1: its
  // count word, one whole sample and one byte more. That whole sample does not save marker 1,
  // which is left out.
  const std::string cut = whole.substr(0, 6 + 2 + 2 * 4 + markerItemSize + 9);
  CodaMdfFile shortFile(dir.Write("short.mdf", cut).c_str());
  ASSERT_TRUE(shortFile.ok) << shortFile.errorText;
  ASSERT_EQ(shortFile.markers.size(), 1u);
  EXPECT_FLOAT_EQ(shortFile.markers[0].z[2], 9);
  EXPECT_FLOAT_EQ(shortFile.markerRate, 100);  // never reached

  // Counts and capacities far beyond a file of a few dozen bytes create only what it backs.
  MdfBuilder markers(3, 0);
  markers.Add(kMarkers, {Item(65535, Floats({1, 2, 3}))});
  std::string manyMarkers = markers.Bytes();
  // Bytes 10 and 11 are the item count of the first entry, after the 8-byte header and the 2-byte
  // type word.
  manyMarkers[10] = '\xff';  // the marker entry claims 65535 markers
  manyMarkers[11] = '\xff';
  CodaMdfFile markerFile(dir.Write("m.mdf", manyMarkers).c_str());
  ASSERT_TRUE(markerFile.ok) << markerFile.errorText;
  EXPECT_TRUE(markerFile.markers.empty());

  CodaMdfFile forceFile(
      dir.Write("f.mdf", MdfBuilder().Add(kForce, {Item(65535, Words({1, 2}))}).Bytes()).c_str());
  ASSERT_TRUE(forceFile.ok) << forceFile.errorText;
  EXPECT_TRUE(forceFile.forceChannels.empty());

  std::string manyPlates = MdfBuilder().Add(kOrigin, {XyzItem(1, 2, 3)}).Bytes();
  manyPlates[10] = '\xff';  // the origin entry claims 65535 plates
  manyPlates[11] = '\xff';
  CodaMdfFile plateFile(dir.Write("p.mdf", manyPlates).c_str());
  ASSERT_TRUE(plateFile.ok) << plateFile.errorText;
  EXPECT_GE(plateFile.plates.size(), 1u);
  // The file has 20 bytes, so at most 10 plates: one for each two bytes, the size of an item's
  // leading word.
  EXPECT_LE(plateFile.plates.size(), manyPlates.size() / 2);
  EXPECT_FLOAT_EQ(plateFile.plates[0].origin[2], 3 * 0.2f);
}

TEST(CodaSettings, AcquisitionRangeFromTheFirstSettingsFileWhateverItsCase) {
  const struct {
    const char* text;
    bool found;
    int first, last;
  } cases[] = {
      {"[Acquisition]\r\nMarkers=3-5\r\n", true, 3, 5},
      {"[Acquisition]\nMarkers=1-2\n[Other]\nA=1\n[Acquisition]\nMarkers=4-9\n", true, 4, 9},
      {"[Acquisition]\nRate=100\nMarkers=3-5\n", false, 0, 0},  // not directly after
      {"[Acquisition]\nMarkers =3-5\n", false, 0, 0},           // key compared exactly
      {"[acquisition]\nMarkers=3-5\n", false, 0, 0},            // section compared exactly
      {"[Acquisition]\nMarkers=7\n", false, 0, 0},
      {"[Acquisition]\nMarkers=3-5\n[Acquisition]\nMarkers=x\n", true, 3, 5},
  };
  const std::filesystem::path cwd = std::filesystem::current_path();
  for (const auto& c : cases) {
    Scratch dir;
    // The settings file shares the motion file's folder but not its name; the extension is matched
    // in either case.
    dir.Write("Session.STP", c.text);
    // One entry is needed, even without a value, because a file with no entries is refused.
    CodaMdfFile file(
        dir.Write("walk.mdf", MdfBuilder().Add(kMarkerRate, {Item(0)}).Bytes()).c_str());
    // Starting at -1 shows that a failed search sets both numbers to 0 rather than leaving them
    // alone.
    int first = -1;
    int last = -1;
    // The last valid section wins: 4-9 replaces 1-2, while a later "Markers=x" leaves 3-5
    // standing.
    EXPECT_EQ(ReadAcquisitionRange(file, &first, &last), c.found) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(last, c.last) << c.text;
    // The search must not leave the process in another working directory, which would break
    // relative paths elsewhere.
    EXPECT_EQ(std::filesystem::current_path(), cwd);
  }

  Scratch dir;
  CodaMdfFile file(dir.Write("walk.mdf", MdfBuilder().Add(kMarkerRate, {Item(0)}).Bytes()).c_str());
  int first = -1;
  int last = -1;
  EXPECT_FALSE(ReadAcquisitionRange(file, &first, &last));  // no settings file
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  // A line longer than 511 characters ends the reading before the section.
  dir.Write("a.stp", std::string(600, 'x') + "\n[Acquisition]\nMarkers=3-5\n");
  // The settings are looked up at each call, so a file written after the motion file was loaded
  // still counts.
  EXPECT_FALSE(ReadAcquisitionRange(file, &first, &last));
  // Exactly 511 characters is the longest line that does not stop the reading.
  dir.Write("a.stp", std::string(511, 'x') + "\n[Acquisition]\nMarkers=3-5\n");
  EXPECT_TRUE(ReadAcquisitionRange(file, &first, &last));
}

}  // namespace
