// Damaged files as a new user meets them: valid files of every capture format cut short, files
// of unknown kinds, C3D headers that contradict their parameters, and saves over files that must
// be respected. A refused file gives one line naming the file and the reason; a file read only
// in part says what was kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "CaptureSamples.h"
#include "FormatFixture.h"
#include "platform/ByteOrder.h"

using format_test::MakePoints;
using format_test::Sample;
using format_test::Scratch;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

namespace cs = capture_samples;

// What a load gave: the shape of the trial.
struct Shape {
  bool ok = false;
  int frames = 0, points = 0, channels = 0, samples = 0;
  std::string error;
  bool operator==(const Shape& o) const {
    return frames == o.frames && points == o.points && channels == o.channels &&
           samples == o.samples;
  }
};

Shape LoadShape(const std::string& path, bool analog) {
  Shape s;
  if (analog) {
    TDataFile trial(2, 10, 100.0f, 0, 1, 3);
    s.ok = trial.LoadAnalogFile(path.c_str());
    s.error = trial.GetErrorText();
    if (trial.analog) s.channels = trial.analog->rows, s.samples = trial.analog->cols;
    return s;
  }
  TDataFile trial;
  s.ok = trial.Load(path.c_str(), kTypeDetect, true);
  s.error = trial.GetErrorText();
  if (!s.ok) return s;
  s.frames = trial.GetFrameCount();
  s.points = trial.GetPointCount();
  if (trial.analog) s.channels = trial.analog->rows, s.samples = trial.analog->cols;
  return s;
}

// A valid file of a format, large enough that a cut lands in its data.
struct Format {
  const char* name;  // file name, whose extension picks the reader
  bool analog;       // attached with LoadAnalogFile rather than loaded
  std::function<std::string()> bytes;
};

// Writes a trial with one of the project's writers and returns the main file's bytes.
std::string Written(const char* name, const std::function<bool(TDataFile&, const char*)>& write) {
  Scratch dir;
  TDataFile trial;
  MakePoints(trial, 12, 150, 3, 100.0f);
  const std::string path = dir.File(name);
  if (!write(trial, path.c_str())) return std::string();
  return dir.Read(name);
}

std::vector<Format> Formats() {
  return {
      {"walk.rif", false, [] { return cs::Ric(4, 200); }},
      {"walk.raw", false, [] { return cs::Ric(3, 150); }},
      {"walk.emg", true, [] { return cs::Emg(3, 100); }},
      {"walk.taf", false, [] { return cs::Taf(60, 2); }},
      {"walk.taf", true, [] { return cs::Taf(60, 2); }},
      {"walk.mdf", false, [] { return cs::Mdf(24, 20); }},
      {"c#walk.dat", false, [] { return cs::CHashPoints(4, 120); }},
      {"walk.mpc", false, [] { return cs::Mpc(150); }},
      {"walk.bvh", false, [] { return cs::Bvh(150); }},
      {"walk.trc", false, [] { return cs::Trc(150); }},
      {"walk.trb", false, [] { return cs::Trb(150); }},
      {"walk.trt", false,
       [] { return Written("walk.trt", [](TDataFile& t, const char* p) { return t.WriteTrtFile(p); }); }},
      {"walk.trx", false,
       [] { return Written("walk.trx", [](TDataFile& t, const char* p) { return t.WriteTrxFile(p); }); }},
      {"walk.c3d", false, [] {
         return Written("walk.c3d", [](TDataFile& t, const char* p) {
           return t.WriteC3D(p, "Co", "Sw", nullptr, true);
         });
       }},
  };
}

// Where the files are cut, as fractions of their length; 1.0 stands for one byte short.
const double kCuts[] = {0.0, 0.02, 0.1, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 1.0};

void ExpectOneLineNaming(const std::string& error, const std::string& name) {
  EXPECT_THAT(error, HasSubstr(name));
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_GT(error.size(), name.size() + 4) << "no reason after the name: " << error;
}

}  // namespace

// Every format cut at every place: refused with a reason naming the file, read whole, or read in
// part with a warning that says what was kept; never a silent partial load, and never a word on
// the terminal: the reason is the load's message.
TEST(DamagedFiles, ShortFilesAreRefusedOrSayWhatWasKept) {
  for (const Format& format : Formats()) {
    const std::string bytes = format.bytes();
    ASSERT_FALSE(bytes.empty()) << format.name;
    Scratch dir;
    const std::string path = dir.Write(format.name, bytes);
    const Shape whole = LoadShape(path, format.analog);
    ASSERT_TRUE(whole.ok) << format.name << ": " << whole.error;
    EXPECT_EQ(whole.error, "") << format.name;
    testing::internal::CaptureStdout();
    for (double cut : kCuts) {
      const size_t size = cut >= 1.0 ? bytes.size() - 1 : size_t(double(bytes.size()) * cut);
      SCOPED_TRACE(std::string(format.name) + (format.analog ? " (analog)" : "") + " cut to " +
                   std::to_string(size) + " of " + std::to_string(bytes.size()) + " bytes");
      dir.Write(format.name, bytes.substr(0, size));
      const Shape got = LoadShape(path, format.analog);
      if (!got.ok) {
        ExpectOneLineNaming(got.error, format.name);
      } else if (!(got == whole)) {
        ExpectOneLineNaming(got.error, format.name);
        EXPECT_THAT(got.error, HasSubstr(" of ")) << "a partial load must say what was kept";
      }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << format.name;
  }
}

// The counts in the warning come from the file's size: a RIF file of 2000 frames of 4 points
// (a 512-byte header, then 64 bytes a frame) cut to a fifth keeps (size - 512) / 64 frames.
TEST(DamagedFiles, WarningsCountWhatWasKept) {
  Scratch dir;
  const std::string rif = cs::Ric(4, 2000);
  const size_t size = rif.size() / 5;
  const std::string path = dir.Write("walk.rif", rif.substr(0, size));
  TDataFile trial;
  ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true));
  const int kept = int((size - 512) / 64);
  EXPECT_EQ(trial.GetFrameCount(), kept);
  EXPECT_EQ(std::string(trial.GetErrorText()),
            "walk.rif: The file ends early: " + std::to_string(kept) + " of 2000 frames kept");
  EXPECT_EQ(trial.points->Get(4 * 3, kept - 1), 100.0 * 3 + kept - 1);  // X of point 4

  // A CODA file of 24 markers cut inside the samples of the sixth: five are whole. Each marker
  // item is a count word and 20 frames of three floats; the directory has six entries.
  const std::string mdf = cs::Mdf(24, 20);
  const size_t markerItem = 2 + 20 * 12;
  const size_t samplesAt = 4 + 2 + 2 + 6 * 4;
  dir.Write("walk.mdf", mdf.substr(0, samplesAt + 5 * markerItem + 100));
  TDataFile coda;
  ASSERT_TRUE(coda.Load(dir.File("walk.mdf").c_str(), kTypeDetect, true)) << coda.GetErrorText();
  EXPECT_STREQ(coda.GetErrorText(), "walk.mdf: The file ends early: 5 of 24 markers kept");
}

TEST(DamagedFiles, RefusalsNameTheFileAndTheReason) {
  Scratch dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the expected text
  } cases[] = {
      {"bad.c3d", std::string(512, '\0') + std::string("\x01\x50\x02\x53", 4) + std::string(508, 0),
       "bad.c3d: Processor Error"},
      {"bad.bvh", "HIERARCHY\nROOT hip\n{\nOFFSET 0 0\n",
       "bad.bvh: Parse error at line 5: \"end-of-file\" cannot be converted to double"},
      {"bad.mdf", "CODX" + cs::Mdf(2, 2).substr(4), "bad.mdf: This is not a coda motion file"},
      {"cut.mdf", cs::Mdf(2, 2).substr(0, 9), "cut.mdf: The file ends inside its directory"},
      {"bad.trc", "PathFileType\t4\n", "bad.trc: "},
      {"bad.trb", std::string(40, '\x01'), "bad.trb: Damaged, or not a TRB file"},
      {"bad.emg", cs::Emg(2, 1), "bad.emg: An EMG file holds analog data only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataFile trial;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(trial.Load(dir.Write(c.name, c.bytes).c_str(), kTypeDetect, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(trial.GetErrorText(), StartsWith(c.reason));
    ExpectOneLineNaming(trial.GetErrorText(), c.name);
  }
  TDataFile missing;
  EXPECT_FALSE(missing.Load(dir.File("gone.trc").c_str(), kTypeDetect, true));
  EXPECT_THAT(missing.GetErrorText(), StartsWith("gone.trc: "));
  EXPECT_THAT(missing.GetErrorText(), HasSubstr("No such file"));
  TDataFile trial(2, 10, 100.0f, 0, 1, 3);
  EXPECT_FALSE(trial.LoadAnalogFile(dir.Write("plate.c3d", "x").c_str()));
  EXPECT_THAT(trial.GetErrorText(), StartsWith("plate.c3d: "));
}

// An analog file that cannot be attached (absent, without samples, damaged, of a type without
// analog data) leaves the trial's analog data, channel names, plates with their calibration and
// analog file name as they were, and the trial unmodified; only the reason is new.
TEST(DamagedFiles, AFailedAnalogAttachKeepsTheAnalogDataThere) {
  Scratch dir;
  TDataFile trial;
  MakePoints(trial, 3, 4, 3, 4);
  ASSERT_TRUE(trial.LoadAnalogFile(dir.Write("good.emg", cs::Emg(2, 1)).c_str()));
  const double corners[12] = {300, 300, 0, -300, 300, 0, -300, -300, 0, 300, -300, 0};
  const int channels[6] = {1, 2, 1, 2, 1, 2};
  ASSERT_TRUE(trial.AddPlate(4, channels, corners, nullptr));
  trial.plates[0].calMatrix = new float[36]();
  trial.plates[0].calMatrix[7] = 2.5f;
  trial.plates[0].calRows = trial.plates[0].calCols = 6;
  trial.modified = false;
  const Matrix2D before = *trial.analog;
  char label[256];
  trial.GetChannelLabel(label, 1);
  const std::string channel = label;

  const std::string emg = cs::Emg(2, 1);
  const struct {
    const char* name;
    std::string bytes;  // empty: the file is absent
  } cases[] = {
      {"absent.emg", ""},
      {"none.emg", emg.substr(0, 1024)},
      {"plate.c3d", "x"},
      {"cut.taf", "not a table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.bytes.empty() ? dir.File(c.name) : dir.Write(c.name, c.bytes);
    EXPECT_FALSE(trial.LoadAnalogFile(path.c_str()));
    EXPECT_THAT(trial.GetErrorText(), StartsWith(std::string(c.name) + ": "));
    ASSERT_NE(trial.analog, nullptr);
    ASSERT_EQ(trial.analog->rows, before.rows);
    ASSERT_EQ(trial.analog->cols, before.cols);
    for (int i = 0; i < before.size; ++i) EXPECT_EQ(trial.analog->data[i], before.data[i]) << i;
    trial.GetChannelLabel(label, 1);
    EXPECT_EQ(label, channel);
    ASSERT_EQ(trial.plateCount, 1);
    EXPECT_EQ(trial.plates[0].type, 4);
    ASSERT_NE(trial.plates[0].calMatrix, nullptr);
    EXPECT_EQ(trial.plates[0].calMatrix[7], 2.5f);
    trial.GetAnalogFileName(label);
    EXPECT_STREQ(label, "good.emg");
    EXPECT_FALSE(trial.modified);
  }
  // A good file still replaces them.
  ASSERT_TRUE(trial.LoadAnalogFile(dir.Write("three.emg", cs::Emg(3, 1)).c_str()));
  EXPECT_EQ(trial.GetChannelCount(), 3);
  EXPECT_EQ(trial.plateCount, 0);
}

// A name the program does not know is read as a text table only when it looks like one, and any
// text table needs a line of numbers.
TEST(DamagedFiles, UnknownExtensionsMustBeTextTables) {
  Scratch dir;
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) % 256);
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
    const char* reason;
  } cases[] = {
      {"capture.xyz", noise, false, "NUL bytes"},
      {"notes.log", "walking trial\nsubject two\n", false, "no line starts with a number"},
      {"empty.dat", "", false, "no line starts with a number"},
      {"table.csv", "x\ty\n1.5\t2\n-3\t.5\n", true, ""},
      {"gaps.txt", "# trial\r\n\r\n1\t\tNaN\t+2e3\r\n", true, ""},
      // Lines that start with a number but go on as words.
      {"README", "Varodyn\n1. Build it\n2\tRun it\n", false, "README: not a text table"},
      {"names.txt", "walking trial\n", false, "names.txt: not a text table"},
      {"words.csv", "x\ty\n1.5\tleft\n", false, "words.csv: not a text table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataFile trial;
    EXPECT_EQ(trial.Load(dir.Write(c.name, c.bytes).c_str(), kTypeDetect, true), c.loads);
    if (c.loads) {
      EXPECT_STREQ(trial.GetErrorText(), "");
    } else {
      EXPECT_THAT(trial.GetErrorText(), StartsWith(std::string(c.name) + ": "));
      EXPECT_THAT(trial.GetErrorText(), HasSubstr(c.reason));
    }
  }
}

// A C3D header whose point count contradicts POINT:USED: the frames are laid out for POINT:USED
// points, and each point keeps its own values (checked against the values written).
TEST(DamagedFiles, C3DHeaderPointCountDisagreeingWithPointUsed) {
  Scratch dir;
  TDataFile written;
  MakePoints(written, 9, 40, 3, 100.0f);
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(written.WriteC3D(path.c_str(), "Co", "Sw", nullptr, true)) << written.GetErrorText();
  const std::string good = dir.Read("walk.c3d");
  for (int headerPoints : {1, 2, 5, 174}) {
    SCOPED_TRACE("header point count " + std::to_string(headerPoints));
    std::string bytes = good;
    platform::StoreI16(&bytes[2], int16_t(headerPoints), platform::ByteOrder::Little);
    dir.Write("walk.c3d", bytes);
    TDataFile trial;
    ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true)) << trial.GetErrorText();
    ASSERT_EQ(trial.GetPointCount(), 3);
    ASSERT_EQ(trial.GetFrameCount(), 40);
    for (int p = 0; p < 3; ++p)
      for (int k = 0; k < 3; ++k)
        for (int f : {0, 17, 39})
          EXPECT_NEAR(trial.points->Get(trial.dimension * p + k, f), Sample(3 * p + k, f), 0.05)
              << "point " << p << " axis " << k << " frame " << f;
    EXPECT_EQ(std::string(trial.GetErrorText()),
              "walk.c3d: The header announces " + std::to_string(headerPoints) +
                  " points and POINT:USED 3: 3 points read");
    char label[80] = {};
    ASSERT_TRUE(trial.GetPointLabel(label, 2));
    EXPECT_STREQ(label, "P3");
  }
}

// Where the name of parameter group:name starts in a C3D image (0 when it is not there).
size_t FindParameter(const std::string& bytes, const std::string& group, const std::string& name) {
  auto record = [&](const std::string& text, size_t at) {
    return bytes.compare(at, text.size(), text) == 0 &&
           size_t(std::abs(int8_t(bytes[at - 2]))) == text.size();
  };
  int id = 0;
  for (size_t at = 512; at + group.size() < bytes.size() && id == 0; ++at)
    if (record(group, at) && int8_t(bytes[at - 1]) < 0) id = -int8_t(bytes[at - 1]);
  for (size_t at = 512; id != 0 && at + name.size() < bytes.size(); ++at)
    if (record(name, at) && int8_t(bytes[at - 1]) == id) return at;
  return 0;
}

// Renames group:name (say ANALOG:USED), so that the reader no longer finds it.
void HideParameter(std::string& bytes, const std::string& group, const std::string& name) {
  const size_t at = FindParameter(bytes, group, name);
  ASSERT_NE(at, 0u) << group << ":" << name;
  bytes[at] = 'x';
}

// A C3D header whose analog words per frame (word 3) or samples per frame (word 10) are 0 or too
// large: ANALOG:USED and ANALOG:RATE decide, every channel keeps its samples (checked against
// the values written), and the error text says what was mended. Without the group's values the
// analog data is dropped, said so, and the points are still read where they are.
TEST(DamagedFiles, C3DHeaderAnalogLayoutDisagreeingWithTheAnalogGroup) {
  Scratch dir;
  TDataFile written;
  MakePoints(written, 6, 30, 3, 100.0f);
  written.analog = new Matrix2D(4, 300);  // 4 channels at 1000 Hz: 10 samples per frame
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s < 300; ++s) written.analog->Set(c, s, Sample(c, s));
  written.analogRate = 1000.0f;
  written.SetDefaultChannelLabels(4);
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(written.WriteC3D(path.c_str(), "Co", "Sw", nullptr, true)) << written.GetErrorText();
  const std::string good = dir.Read("walk.c3d");
  ASSERT_EQ(uint8_t(good[4]), 40);   // word 3: 4 channels x 10 samples
  ASSERT_EQ(uint8_t(good[18]), 10);  // word 10

  struct Case {
    int word;       // 3 or 10
    uint16_t value;
    const char* hide;  // an ANALOG parameter made unreadable, or nullptr
    int channels, samples;
    const char* note;
  } cases[] = {
      {3, 0, nullptr, 4, 300, "The header announces 0 analog channels and ANALOG:USED 4"},
      {3, 65535, nullptr, 4, 300, "The header announces 6553 analog channels and ANALOG:USED 4"},
      {10, 0, nullptr, 4, 300, "The header announces 40 analog channels and ANALOG:USED 4"},
      {10, 1000, nullptr, 4, 300, "The header announces 0 analog channels and ANALOG:USED 4"},
      // ANALOG:RATE alone gives the samples per frame; word 3 gives the channels.
      {10, 0, "USED", 4, 300, "The header announces 0 analog samples per frame and ANALOG:RATE 10"},
      {10, 1000, "USED", 4, 300, "The header announces 1000 analog samples per frame"},
      // Neither the header nor the group: the analog words are skipped, and said so.
      {10, 0, "USED RATE", 0, 0, "the analog data was dropped"},
      {10, 1000, "USED RATE", 0, 0, "the analog data was dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word) + " = " + std::to_string(c.value) +
                 (c.hide ? std::string(" without ANALOG:") + c.hide : std::string()));
    std::string bytes = good;
    platform::StoreU16(&bytes[size_t(2 * c.word - 2)], c.value, platform::ByteOrder::Little);
    if (c.hide) {
      for (const std::string name : {"USED", "RATE"})
        if (std::string(c.hide).find(name) != std::string::npos) HideParameter(bytes, "ANALOG", name);
    }
    dir.Write("walk.c3d", bytes);
    TDataFile trial;
    ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true)) << trial.GetErrorText();
    EXPECT_THAT(trial.GetErrorText(), StartsWith("walk.c3d: "));
    EXPECT_THAT(trial.GetErrorText(), HasSubstr(c.note));
    ASSERT_EQ(trial.GetFrameCount(), 30);
    ASSERT_EQ(trial.GetPointCount(), 2);
    for (int f : {0, 13, 29}) EXPECT_NEAR(trial.points->Get(trial.dimension + 2, f), Sample(5, f), 0.05);
    if (c.channels == 0) {
      EXPECT_EQ(trial.analog, nullptr);
      continue;
    }
    ASSERT_NE(trial.analog, nullptr);
    ASSERT_EQ(trial.analog->rows, c.channels);
    ASSERT_EQ(trial.analog->cols, c.samples);
    EXPECT_FLOAT_EQ(trial.analogRate, 1000.0f);
    for (int ch = 0; ch < 4; ++ch)
      for (int s : {0, 9, 157, 299})
        EXPECT_NEAR(trial.analog->Get(ch, s), Sample(ch, s), 0.05) << "channel " << ch;
    char label[80] = {};
    ASSERT_TRUE(trial.GetChannelLabel(label, 4));
    EXPECT_STREQ(label, "Channel 4");
  }

  // ANALOG:USED naming channels whose samples the frames cannot hold: the header stands.
  TDataFile pointsOnly;
  MakePoints(pointsOnly, 6, 30, 3, 100.0f);
  ASSERT_TRUE(pointsOnly.WriteC3D(path.c_str(), "Co", "Sw", nullptr, true));
  std::string bytes = dir.Read("walk.c3d");
  const size_t used = FindParameter(bytes, "ANALOG", "USED");
  ASSERT_NE(used, 0u);
  ASSERT_EQ(bytes[used + 4 + 2], 2);  // a 16-bit scalar after the offset: type, no dimension
  ASSERT_EQ(bytes[used + 4 + 3], 0);
  platform::StoreI16(&bytes[used + 4 + 4], 4, platform::ByteOrder::Little);
  platform::StoreU16(&bytes[18], 10, platform::ByteOrder::Little);  // 10 samples per frame
  dir.Write("walk.c3d", bytes);
  TDataFile trial;
  ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true)) << trial.GetErrorText();
  EXPECT_THAT(trial.GetErrorText(), HasSubstr("the header's 0 channels read"));
  EXPECT_EQ(trial.GetFrameCount(), 30);
  EXPECT_EQ(trial.analog, nullptr);
  EXPECT_NEAR(trial.points->Get(trial.dimension + 2, 29), Sample(5, 29), 0.05);
}

// Saving never replaces a read-only file, and saving through a symbolic link writes the file it
// points to and keeps the link.
TEST(DamagedFiles, SavesRespectReadOnlyFilesAndLinks) {
  Scratch dir;
  TDataFile trial;
  MakePoints(trial, 6, 10, 3, 50.0f);
  struct Target {
    const char* name;
    int type;
  } targets[] = {{"walk.c3d", kTypeC3D}, {"walk.txt", kTypeText}, {"walk.trt", kTypeTrt}};
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    const std::string locked = dir.Write(std::string("locked-") + t.name, "keep me");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    EXPECT_FALSE(trial.SaveAs(locked.c_str(), t.type));
    EXPECT_THAT(trial.GetErrorText(), HasSubstr("read-only"));
    EXPECT_THAT(trial.GetErrorText(), HasSubstr(std::string("locked-") + t.name));
    EXPECT_EQ(dir.Read(std::string("locked-") + t.name), "keep me");

    // A link in another folder, relative to its own folder.
    ASSERT_EQ(mkdir(dir.File("links").c_str(), 0755) == 0 || errno == EEXIST, true);
    const std::string real = dir.Write(t.name, "old");
    const std::string link = dir.File(std::string("links/") + t.name);
    ASSERT_EQ(symlink((std::string("../") + t.name).c_str(), link.c_str()), 0);
    ASSERT_TRUE(trial.SaveAs(link.c_str(), t.type)) << trial.GetErrorText();
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    TDataFile back;
    ASSERT_TRUE(back.Load(real.c_str(), kTypeDetect, true)) << back.GetErrorText();
    EXPECT_EQ(back.GetFrameCount(), 10);
    // Z of the second point: row 5 as written, or the second point's third row as read back.
    const int row = back.dimension >= 3 ? back.dimension + 2 : 5;
    EXPECT_NEAR(back.points->Get(row, 9), Sample(5, 9), 0.05);
  }
}

// Damaged copies of a C3D file of 4 points and 6 plate channels over 40 frames: a header word
// that contradicts the parameters, a parameter record whose values run past its link, a group
// record whose link is zeroed, a header that announces no point. Each is read whole (the parameters deciding, every point and channel
// with the values written) and the load says what was mended or skipped; nothing is read from
// the padding after the frames.
TEST(DamagedFiles, C3DHeaderAndParameterRecordsDamaged) {
  Scratch dir;
  TDataFile written;
  MakePoints(written, 12, 40, 3, 100.0f);
  written.analog = new Matrix2D(6, 40);
  for (int c = 0; c < 6; ++c)
    for (int s = 0; s < 40; ++s) written.analog->Set(c, s, Sample(c, s));
  written.analogRate = 100.0f;
  written.SetDefaultChannelLabels(6);
  const int channels[6] = {1, 2, 3, 4, 5, 6};
  const double corners[12] = {300, 300, 0, -300, 300, 0, -300, -300, 0, 300, -300, 0};
  ASSERT_TRUE(written.AddPlate(2, channels, corners, nullptr));
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(written.WriteC3D(path.c_str(), "Co", "Sw", nullptr, true)) << written.GetErrorText();
  const std::string good = dir.Read("walk.c3d");
  auto word = [](std::string& bytes, int k, int value) {
    platform::StoreU16(&bytes[size_t(2 * k - 2)], uint16_t(value), platform::ByteOrder::Little);
  };
  auto withoutTrial = [](std::string& bytes) {
    HideParameter(bytes, "TRIAL", "ACTUAL_START_FIELD");
    HideParameter(bytes, "TRIAL", "ACTUAL_END_FIELD");
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* note;
  } cases[] = {
      {"header last frame 30",
       [&](std::string& b) { withoutTrial(b), word(b, 5, 30); },
       "The header announces frames 1 to 30 and POINT:FRAMES 40: frames 1 to 40 read"},
      {"header first frame 0, a block of padding after the frames",
       [&](std::string& b) { withoutTrial(b), word(b, 4, 0), b.append(512, '\0'); },
       "The header announces frames 0 to 40 and POINT:FRAMES 40: frames 1 to 40 read"},
      {"ANALOG:LABELS of a dimension count the format does not have",
       [&](std::string& b) {
         const size_t at = FindParameter(b, "ANALOG", "LABELS");
         ASSERT_NE(at, 0u);
         b[at + 6 + 2 + 1] = char(200);  // the dimension count
       },
       "The parameter record ANALOG:LABELS has a dimension count of 200, which the format does "
       "not have: its values cannot be read, and it was skipped"},
      {"the link of the ANALOG group record zeroed",
       [&](std::string& b) {
         size_t at = 512;
         while (b.compare(at, 6, "ANALOG") != 0 || b[at - 2] != 6 || int8_t(b[at - 1]) >= 0) ++at;
         b[at + 6] = b[at + 7] = 0;
       },
       ""},
      {"header point count 0, no POINT:USED",
       [&](std::string& b) { HideParameter(b, "POINT", "USED"), word(b, 2, 0); },
       "The header announces no points and the file has no POINT:USED, but its frames hold 4: "
       "4 points read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    dir.Write("walk.c3d", bytes);
    TDataFile trial;
    ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true)) << trial.GetErrorText();
    EXPECT_EQ(std::string(trial.GetErrorText()), *c.note ? std::string("walk.c3d: ") + c.note : "");
    ASSERT_EQ(trial.GetFrameCount(), 40);
    EXPECT_EQ(trial.firstFrame, 1);
    ASSERT_EQ(trial.GetPointCount(), 4);
    for (int p = 0; p < 4; ++p)
      for (int k = 0; k < 3; ++k)
        for (int f : {0, 17, 39})
          EXPECT_NEAR(trial.points->Get(trial.dimension * p + k, f), Sample(3 * p + k, f), 0.05)
              << "point " << p << " axis " << k << " frame " << f;
    ASSERT_EQ(trial.GetChannelCount(), 6);
    for (int ch = 0; ch < 6; ++ch)
      for (int s : {0, 39}) EXPECT_NEAR(trial.analog->Get(ch, s), Sample(ch, s), 1e-4);
    // The plate, whose group follows the damaged record.
    ASSERT_EQ(trial.plateCount, 1);
    EXPECT_EQ(trial.plates[0].channels[5], 6);
    EXPECT_EQ(trial.plates[0].corners[0], 300.0f);
  }
}
