// Files written by the C3D writer, read back by a separate Python reader that follows only the
// published C3D layout (tests/C3DFile/independent_c3d_reader.py), so that a fault shared by our
// writer and our reader cannot hide. The facts it prints are checked against the values put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DParameterRecords.h"
#include "C3DTestFiles.h"

using c3dtest::TempDir;

namespace {

std::string ScriptPath() {
  return std::string(VARODYN_TEST_SOURCE_DIR) + "/independent_c3d_reader.py";
}

bool HavePython() {
  static const bool have = std::system("python3 -c pass >/dev/null 2>&1") == 0;
  return have;
}

using Facts = std::map<std::string, std::string>;

// Runs the reader once over paths (a process start is slow under the sanitizers); the
// "key=value" lines of each file become a map, where "status" is the run's exit status and
// "output" the file's lines.
std::vector<Facts> ReadAllWithPython(const std::vector<std::string>& paths,
                                     const std::string& options = "") {
  std::string command = "python3 '" + ScriptPath() + "' " + options;
  for (const std::string& path : paths) command += " '" + path + "'";
  if (paths.size() == 1) command += " 2>&1";
  std::vector<Facts> all(paths.size());
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return all;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  const std::string status = std::to_string(pclose(pipe));
  std::istringstream lines(text);
  std::string line;
  size_t k = 0;
  bool started = paths.size() == 1;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (paths.size() > 1 && line.rfind("file=", 0) == 0) {
      if (started) ++k;
      started = true;
      continue;
    }
    if (k >= all.size()) break;
    all[k]["output"] += line + "\n";
    if (eq != std::string::npos) all[k][line.substr(0, eq)] = line.substr(eq + 1);
  }
  for (Facts& facts : all) facts["status"] = facts.count("error") ? "2" : status;
  return all;
}

Facts ReadWithPython(const std::string& path) {
  return ReadAllWithPython({path})[0];
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::strtod(item.c_str(), nullptr));
  return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, separator)) out.push_back(item);
  return out;
}

// "label@seconds" items of the reader's event lists.
struct ReadEvent {
  std::string label;
  double seconds;
};
std::vector<ReadEvent> Events(const std::string& text) {
  std::vector<ReadEvent> out;
  for (const std::string& item : Split(text, ';')) {
    const size_t at = item.rfind('@');
    if (at != std::string::npos)
      out.push_back({item.substr(0, at), std::strtod(item.c_str() + at + 1, nullptr)});
  }
  return out;
}

std::string Trimmed(const char* text) {
  std::string s(text);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

int FrameAt(double rate, double seconds) {
  return int(std::floor(rate * seconds + 0.5));
}

// Point p, axis a, frame f of the test trial.
double ExpectedCoordinate(int p, int a, int f) {
  return 100.0 * p + 10.0 * a + 0.5 * f - 20.0;
}

// Channel c, analog sample s of the test trial, in volts.
double Sample(int c, int s) {
  return 0.25 * s - 1.5 * c + 0.125;
}

class C3DIndependentReader : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePython())
      GTEST_SKIP() << "python3 is not installed: the independent reader cannot run";
  }

  // Three labelled points (dimension 4) over 6 frames at 50 Hz, two channels at 200 Hz.
  static void MakeTrial(TDataFile& t) {
    constexpr int P = 3, N = 6, C = 2, R = 4;
    t.dimension = 4;
    t.points = new Matrix2D(P * 4, N);
    for (int f = 0; f < N; ++f)
      for (int p = 0; p < P; ++p) {
        for (int a = 0; a < 3; ++a) t.points->Set(p * 4 + a, f, ExpectedCoordinate(p, a, f));
        t.points->Set(p * 4 + 3, f, 0.5);
      }
    t.pointRate = 50.0f;
    t.SetDefaultPointLabels(P);
    const char* labels[P] = {"LASI", "RASI", "SACR"};
    for (int p = 0; p < P; ++p) TC3DData::SetLabelAt(labels[p], p, t.pointLabels);
    t.analog = new Matrix2D(C, N * R);
    for (int c = 0; c < C; ++c)
      for (int s = 0; s < N * R; ++s) t.analog->Set(c, s, Sample(c, s));
    t.analogRate = 200.0f;
    t.SetDefaultChannelLabels(C);
  }
};

TEST_F(C3DIndependentReader, ReadsTheTrialThatWasSaved) {
  TempDir dir;
  TDataFile t;
  MakeTrial(t);
  const std::string path = dir.File("trial.c3d");
  ASSERT_TRUE(t.SaveAs(path.c_str(), kTypeC3D)) << t.GetErrorText();

  auto facts = ReadWithPython(path);
  ASSERT_EQ(facts["status"], "0") << facts["output"];
  EXPECT_EQ(facts["points"], "3");
  EXPECT_EQ(facts["frames"], "6");
  EXPECT_EQ(facts["rate"], "50");
  EXPECT_EQ(facts["labels"], "LASI,RASI,SACR");
  EXPECT_EQ(facts["channels"], "2");
  EXPECT_EQ(facts["analog_rate"], "200");
  EXPECT_EQ(facts["analog_per_frame"], "4");

  const std::vector<double> first = Numbers(facts["first_point0"]);
  const std::vector<double> last = Numbers(facts["last_point0"]);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(last.size(), 3u);
  for (int a = 0; a < 3; ++a) {
    EXPECT_DOUBLE_EQ(first[a], ExpectedCoordinate(0, a, 0));
    EXPECT_DOUBLE_EQ(last[a], ExpectedCoordinate(0, a, 5));
  }
  // A measured point: a non-negative word, the residual in units of |POINT:SCALE|.
  EXPECT_EQ(facts["point0_residual"], "0.5");

  // The first two frames carry analog samples 0 .. 7 of each channel, in order.
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> got = Numbers(facts["analog" + std::to_string(c)]);
    ASSERT_EQ(got.size(), 8u) << facts["output"];
    for (int s = 0; s < 8; ++s)
      EXPECT_DOUBLE_EQ(got[s], Sample(c, s)) << "channel " << c << " sample " << s;
  }
}


// The published sample files, every set.
std::vector<std::string> PublishedSamples() {
  std::vector<std::string> files;
  const std::string root = std::string(VARODYN_SHARED_DATA) + "/c3d";
  if (!std::filesystem::is_directory(root)) return files;
  for (const auto& set : std::filesystem::directory_iterator(root))
    for (const auto& entry : std::filesystem::directory_iterator(set.path())) {
      std::string ext = entry.path().extension().string();
      for (char& c : ext) c = char(tolower(c));
      if (ext == ".c3d") files.push_back(entry.path().string());
    }
  std::sort(files.begin(), files.end());
  return files;
}

std::string StoredText(TC3DData& t, const char* group, const char* name) {
  const TC3DGroup* g = t.FindGroup(group);
  const TC3DParam* p = g ? g->FindParam(name) : nullptr;
  if (!p || !p->charData) return "";
  const int width = p->dimCount > 0 ? p->dims[0] : p->elementCount;
  return Trimmed(std::string(p->charData, size_t(width)).c_str());
}

// Every published sample, read, saved and read back by the independent reader: frame range,
// header events and the EVENT group, plates and every analog value, the maker.
TEST_F(C3DIndependentReader, PublishedSamplesSavedReadAlike) {
  const std::vector<std::string> samples = PublishedSamples();
  if (samples.empty()) GTEST_SKIP() << "published C3D samples absent";
  TempDir dir;
  const int version[3] = {1, 2, 3};
  struct Saved {
    int first, last;
    std::string company;
    TC3DData* trial;
  };
  std::vector<std::unique_ptr<TC3DData>> trials;
  std::vector<Saved> saved;
  std::vector<std::string> paths;
  for (const std::string& sample : samples) {
    SCOPED_TRACE(sample);
    trials.push_back(std::make_unique<TC3DData>());
    TC3DData& a = *trials.back();
    ASSERT_TRUE(a.ReadC3D(sample.c_str(), false, true, false)) << a.GetErrorText();
    saved.push_back({a.firstFrame, a.lastFrame, StoredText(a, "MANUFACTURER", "COMPANY"), &a});
    paths.push_back(dir.File(std::to_string(paths.size()) + ".c3d"));
    ASSERT_TRUE(a.WriteC3D(paths.back().c_str(), "Test maker", "Test software", version, true))
        << a.GetErrorText();
  }
  const std::vector<Facts> all = ReadAllWithPython(paths);
  for (size_t k = 0; k < samples.size(); ++k) {
    SCOPED_TRACE(samples[k]);
    Facts facts = all[k];
    TC3DData& a = *saved[k].trial;
    ASSERT_EQ(facts["status"], "0") << facts["output"];

    EXPECT_EQ(facts["header_first"], std::to_string(saved[k].first));
    EXPECT_EQ(facts["trial_start"], std::to_string(saved[k].first));
    EXPECT_EQ(facts["header_last"], std::to_string(saved[k].last));
    EXPECT_EQ(facts["trial_end"], std::to_string(saved[k].last));

    // Header events on the frames of their columns, and only in the header: other readers
    // list the header and the EVENT group side by side.
    const std::vector<ReadEvent> header = Events(facts["header_events"]);
    ASSERT_EQ(int(header.size()), a.GetEventCount());
    for (int i = 0; i < a.GetEventCount(); ++i) {
      const TLabelItem* e = a.events->items[i];
      EXPECT_EQ(header[size_t(i)].label, Trimmed(e->GetName()));
      EXPECT_EQ(FrameAt(a.pointRate, header[size_t(i)].seconds), e->id + a.firstFrame - 1)
          << e->GetName();
    }
    EXPECT_EQ(Events(facts["events"]).size(), size_t(a.GetExtendedEventCount()));

    // Plates as the trial holds them: calibrated, so type 2, and no matrix to apply again
    // where the file's plates were of type 4.
    std::string types;
    bool typeFour = false;
    const TC3DParam* stored = a.FindGroup("FORCE_PLATFORM")
                                  ? a.FindGroup("FORCE_PLATFORM")->FindParam("TYPE")
                                  : nullptr;
    for (int p = 0; p < a.plateCount; ++p) {
      types += (p ? "," : "") + std::to_string(a.plates[p].type);
      typeFour |= stored && p < stored->elementCount && stored->int16Data[p] == 4;
    }
    EXPECT_EQ(facts["plate_types"], types);
    if (typeFour) {
      EXPECT_EQ(facts["cal_matrices"], "0");
    }
    const std::vector<double> sums = Numbers(facts["analog_sums"]);
    ASSERT_EQ(int(sums.size()), a.GetChannelCount());
    for (int c = 0; c < a.GetChannelCount(); ++c) {
      double sum = 0.0;
      for (int s = 0; s < a.analog->GetCols(); ++s) sum += double(float(a.analog->Get(c, s)));
      EXPECT_NEAR(sums[size_t(c)], sum, 1e-9 * std::max(1.0, std::fabs(sum))) << "channel " << c;
    }

    if (saved[k].company.empty()) {
      EXPECT_EQ(facts["manufacturer_software"], "Test software");
    } else {
      EXPECT_EQ(facts["manufacturer_company"], saved[k].company);
      EXPECT_EQ(facts["manufacturer_saved_software"], "Test software");
    }
  }
}

// A trial whose frames start at 705: the range is kept, and events land on the frames the user
// chose, whichever list holds them (frames are columns of the trial, as the window passes
// them). A header event whose label the header cannot hold goes to the EVENT group whole; a
// time read between two frames is written as read.
TEST_F(C3DIndependentReader, FirstFrameAndEventsKept) {
  TempDir dir;
  TDataFile t;
  MakeTrial(t);
  t.fileFirstFrame = 705;
  // The play range of the view that shows the trial, which the view keeps in firstFrame and
  // lastFrame: not the file's frame numbers.
  t.firstFrame = 0;
  t.lastFrame = 5;
  ASSERT_TRUE(t.AddEvent(2, "Foot Strike"));                    // frame 707
  ASSERT_TRUE(t.AddEvent(5, "RHS"));                            // frame 710
  ASSERT_TRUE(t.AddExtendedEvent(3, "Heel Off", 0, 2, false));  // frame 708
  // The EVENT group of the file the trial came from: "Heel Off" just after the time of frame
  // 708, 707 frames from the start of the recording.
  const double heelOff = 707 / 50.0 + 0.007;
  t.AddGroup("EVENT", 30, false);
  const uchar labelDims[2] = {8, 1}, timeDims[2] = {2, 1};
  const float times[2] = {0.0f, float(heelOff)};
  t.FindGroup("EVENT")->AddParam(new TC3DParam("LABELS", -1, labelDims, 2, "Heel Off", 1, false));
  t.FindGroup("EVENT")->AddParam(new TC3DParam("TIMES", 4, timeDims, 2, times, 1, false));
  // And what a read of it leaves the writer: the entry and the pair that timed it.
  t.fileEvents = {{"Heel Off", false, "", {times[0], times[1]}}};
  t.fileEventTimes = 1;
  const std::string path = dir.File("late.c3d");
  ASSERT_TRUE(t.SaveAs(path.c_str(), kTypeC3D)) << t.GetErrorText();

  auto facts = ReadWithPython(path);
  ASSERT_EQ(facts["status"], "0") << facts["output"];
  EXPECT_EQ(facts["header_first"], "705");
  EXPECT_EQ(facts["header_last"], "710");
  EXPECT_EQ(facts["trial_start"], "705");
  EXPECT_EQ(facts["trial_end"], "710");
  // Frame number n is at (n - 1) / rate.
  const std::vector<ReadEvent> header = Events(facts["header_events"]);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0].label, "RHS");
  EXPECT_EQ(FrameAt(50.0, header[0].seconds) + 1, 710);
  const std::vector<ReadEvent> group = Events(facts["events"]);
  ASSERT_EQ(group.size(), 2u) << facts["events"];
  EXPECT_EQ(group[0].label, "Left|Heel Off");
  EXPECT_NEAR(group[0].seconds, heelOff, 1e-5);
  EXPECT_EQ(group[1].label, "|Foot Strike");
  EXPECT_NEAR(group[1].seconds, 706 / 50.0, 1e-5);

  // Read back, every event is on its column again.
  TDataFile b;
  ASSERT_TRUE(b.Load(path.c_str(), kTypeDetect, true)) << b.GetErrorText();
  EXPECT_EQ(b.GetEventFrame("RHS"), 5);
  EXPECT_EQ(b.GetExtendedEventFrame("Heel Off"), 3);
  EXPECT_EQ(b.GetExtendedEventFrame("Foot Strike"), 2);

  // Cropped to frames 707 to 710, the trial keeps the frame numbers and the events their times.
  b.Crop(2, 5);
  ASSERT_TRUE(b.SaveAs(path.c_str(), kTypeC3D)) << b.GetErrorText();
  facts = ReadWithPython(path);
  EXPECT_EQ(facts["header_first"], "707");
  EXPECT_EQ(facts["trial_end"], "710");
  EXPECT_EQ(FrameAt(50.0, Events(facts["header_events"]).at(0).seconds) + 1, 710);
  EXPECT_NEAR(Events(facts["events"]).at(0).seconds, heelOff, 1e-5);
}

// A file whose frames start at 705 with an EVENT group and header events but no TRIAL group
// (as some capture systems write them): the events land on the trial's columns, and a save
// gives them back at the times the file had.
TEST_F(C3DIndependentReader, EventsOfAFileWithoutTrialKeepTheirTimes) {
  using namespace c3d;
  C3DHeader h;
  h.pointCount = 1;
  h.firstFrame = 705;
  h.lastFrame = 1044;
  h.scale = -0.1f;
  h.frameRate = 200.0f;
  h.eventCount = 1;
  h.eventTimes[0] = 3.6f;  // frame 721
  strcpy(h.eventLabels[0], "RHS ");
  C3DRecordWriter r;
  r.Group(1, "POINT");
  r.Int16(1, "USED", 1, true);
  r.Float(1, "SCALE", -0.1f, true);
  r.Float(1, "RATE", 200.0f, true);
  r.Int16(1, "FRAMES", 340, true);
  r.Group(2, "EVENT");
  r.Int16(2, "USED", 2, false);
  r.Parameter(2, "LABELS", -1, {11, 2}, "Foot StrikeFoot Off   ", false);
  r.Parameter(2, "CONTEXTS", -1, {5, 2}, "Left Right", false);
  const std::vector<float> times{0.0f, 3.59f, 0.0f, 5.03f};
  r.FloatArray(2, "TIMES", times, {2, 2}, false);
  std::vector<uint8_t> frames(340 * 16);
  for (int f = 0; f < 340; ++f) {
    const float v[4] = {float(f), 1.0f, 2.0f, 768.0f + 3};  // residual 0.3
    memcpy(&frames[size_t(f) * 16], v, 16);
  }
  TempDir dir;
  const std::string original = dir.File("no-trial-group.c3d"), copy = dir.File("copy.c3d");
  c3dtest::WriteBytes(original, c3dtest::MakeFile(h, r, frames));

  TDataFile t;
  ASSERT_TRUE(t.Load(original.c_str(), kTypeDetect, true)) << t.GetErrorText();
  EXPECT_STREQ(t.GetErrorText(), "");
  ASSERT_EQ(t.GetFrameCount(), 340);
  // 3.59 s is frame 719 (718 frames from the start of the recording), column 14.
  EXPECT_EQ(t.GetExtendedEventFrame("Foot Strike"), 14);
  EXPECT_EQ(t.GetExtendedEventFrame("Foot Off"), 302);
  EXPECT_EQ(t.GetEventFrame("RHS"), 16);
  EXPECT_NEAR(t.points->Get(3, 0), 0.3, 1e-6);
  ASSERT_TRUE(t.SaveAs(copy.c_str(), kTypeC3D)) << t.GetErrorText();

  const std::vector<Facts> read = ReadAllWithPython({original, copy}, "--params");
  for (const char* key : {"header_first", "header_last", "header_events", "header_event_bytes",
                          "events"})
    EXPECT_EQ(read[1].at(key), read[0].at(key)) << key;
  EXPECT_EQ(read[1].at("events"), "Left|Foot Strike@3.5899999141693115;Right|Foot Off@5.03000020980835");
  // The residuals keep the file's own step: three steps of 0.1 come back as such, not as the
  // 4/16 that sixteenths cut them to.
  Facts residuals = ReadAllWithPython({copy}, "--residuals")[0];
  EXPECT_EQ(std::strtod(Split(residuals.at("residuals"), ',')[0].c_str(), nullptr),
            3.0 * double(0.1f));
}

// Residuals beyond 7.9375 keep their value; a trial without points goes back without the point
// a read stands in for it, with the point rate the file gave and plate parameters of shape
// (.., 0); a plate of type 4 holding raw samples is written with its matrix.
TEST_F(C3DIndependentReader, ResidualsAnalogOnlyTrialsAndTypeFourPlates) {
  TempDir dir;
  const std::string path = dir.File("r.c3d");
  {
    TDataFile t;
    MakeTrial(t);
    t.points->Set(3, 0, 999.0);
    t.points->Set(7, 0, 7.5);
    ASSERT_TRUE(t.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    auto facts = ReadWithPython(path);
    ASSERT_EQ(facts["status"], "0") << facts["output"];
    EXPECT_NEAR(std::strtod(facts["point0_residual"].c_str(), nullptr), 999.0, 1e-3);
    TC3DData b;
    ASSERT_TRUE(b.ReadC3D(path.c_str(), false, true, false));
    EXPECT_NEAR(b.points->Get(3, 0), 999.0, 1e-3);
    EXPECT_NEAR(b.points->Get(7, 0), 7.5, 999.0 / 127);  // within one step
  }
  {
    TC3DData a;
    a.analog = new Matrix2D(2, 40);
    a.analogRate = 400.0f;
    a.analog->Set(1, 39, 3.0);
    ASSERT_TRUE(a.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
    TC3DData b;
    ASSERT_TRUE(b.ReadC3D(path.c_str(), false, true, false));
    ASSERT_EQ(b.GetPointCount(), 1);  // the stand-in point
    b.FindGroup("POINT")->FindParam("RATE")->floatData[0] = 0.0f;  // as many files say
    ASSERT_TRUE(b.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
    auto facts = ReadWithPython(path);
    ASSERT_EQ(facts["status"], "0") << facts["output"];
    EXPECT_EQ(facts["points"], "0");
    EXPECT_EQ(facts["rate"], "0");
    EXPECT_EQ(facts["channels"], "2");
    EXPECT_EQ(facts["plate_types"], "");
    EXPECT_EQ(facts["corners_dims"], "3,4,0");
    EXPECT_EQ(Numbers(facts["analog_sums"]), (std::vector<double>{0.0, 3.0}));
  }
  {
    TC3DData a;
    a.analog = new Matrix2D(6, 10);
    a.analogRate = 100.0f;
    a.pointRate = 10.0f;
    const int channels[6] = {1, 2, 3, 4, 5, 6};
    const double corners[12] = {};
    ASSERT_TRUE(a.AddPlate(4, channels, corners, nullptr));
    a.plates[0].calMatrix = new float[36]();
    a.plates[0].calRows = a.plates[0].calCols = 6;
    ASSERT_TRUE(a.WriteC3D(path.c_str(), nullptr, nullptr, nullptr, true));
    auto facts = ReadWithPython(path);
    EXPECT_EQ(facts["plate_types"], "4");
    EXPECT_EQ(facts["cal_matrices"], "1");
  }
}


// The "param=Group:Name|type|dims|values" lines of a --params read, by "Group:Name" as stored,
// and the "group=" names.
struct Parameters {
  std::map<std::string, std::string> params;
  std::vector<std::string> groups;
};
Parameters ParametersOf(const Facts& facts) {
  Parameters out;
  std::istringstream lines(facts.at("output"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("group=", 0) == 0) out.groups.push_back(line.substr(6));
    if (line.rfind("param=", 0) != 0) continue;
    const size_t bar = line.find('|');
    out.params[line.substr(6, bar - 6)] = line.substr(bar + 1);
  }
  return out;
}

// Each group of the original comes back, as many times as the original has it (a second
// record of a name included); each parameter with its name as written, its type and dimensions,
// and its values but for those the writer changes by design (named in rewritten).
void ExpectKeptAsRead(const Parameters& before, const Parameters& after,
                      const std::set<std::string>& rewritten,
                      const std::set<std::string>& skipped = {}) {
  for (const std::string& group : before.groups)
    EXPECT_GE(std::count(after.groups.begin(), after.groups.end(), group),
              std::count(before.groups.begin(), before.groups.end(), group))
        << "group " << group;
  for (const auto& [key, value] : before.params) {
    if (skipped.count(key)) continue;
    if (!after.params.count(key)) {
      ADD_FAILURE() << key << " dropped";
      continue;
    }
    if (!rewritten.count(key)) {
      EXPECT_EQ(after.params.at(key), value) << key;
      continue;
    }
    // "type|dims|values": the type as read, and the dimensions where as many values went out
    // (the values of channels the trial does not have are not).
    const auto fields = [](const std::string& text) {
      const size_t a = text.find('|'), b = text.find('|', a + 1);
      return std::vector<std::string>{text.substr(0, a), text.substr(a + 1, b - a - 1),
                                      text.substr(b + 1)};
    };
    const std::vector<std::string> was = fields(value), is = fields(after.params.at(key));
    EXPECT_EQ(is[0], was[0]) << key;
    if (Split(is[2], ',').size() == Split(was[2], ',').size()) {
      EXPECT_EQ(is[1], was[1]) << key;
    }
  }
}

std::string FileBytes(const std::string& path) {
  const std::vector<uint8_t> bytes = c3dtest::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Every published sample as the program saves it (load, Save As C3D), read by the independent
// reader beside the original: every group and parameter of the original comes back with its
// name as written, its type, dimensions and values; the header and the EVENT group list the
// same events, each once; the residuals come back as read. Saving the copy again gives the same
// bytes. What the writer changes by design: the data start and the scale (float data), the
// analog scales and offsets (samples are written in physical units), and the plates of type 4
// (written calibrated, as type 2, without their matrices).
TEST_F(C3DIndependentReader, PublishedSamplesSavedKeepEveryParameter) {
  const std::vector<std::string> samples = PublishedSamples();
  if (samples.empty()) GTEST_SKIP() << "published C3D samples absent";
  TempDir dir;
  std::vector<std::unique_ptr<TDataFile>> trials;
  std::vector<std::string> originals, copies;
  for (const std::string& sample : samples) {
    SCOPED_TRACE(sample);
    trials.push_back(std::make_unique<TDataFile>());
    TDataFile& a = *trials.back();
    ASSERT_TRUE(a.Load(sample.c_str(), kTypeDetect, true)) << a.GetErrorText();
    // TYPE-2 and TYPE-4 hold parameters of a group they never declare: kept, and said so.
    const std::string warning = a.GetErrorText();
    if (!warning.empty()) {
      EXPECT_NE(warning.find("9 parameters of group 7, which no group record declares, kept in "
                             "group GROUP_7"),
                std::string::npos)
          << warning;
    }
    const std::string copy = dir.File(std::to_string(copies.size()) + ".c3d");
    ASSERT_TRUE(a.SaveAs(copy.c_str(), kTypeC3D)) << a.GetErrorText();
    // Saved again from the copy: the same bytes.
    TDataFile b;
    ASSERT_TRUE(b.Load(copy.c_str(), kTypeDetect, true)) << b.GetErrorText();
    const std::string again = dir.File("again.c3d");
    ASSERT_TRUE(b.SaveAs(again.c_str(), kTypeC3D)) << b.GetErrorText();
    EXPECT_TRUE(FileBytes(copy) == FileBytes(again)) << "saving the copy changes it";
    originals.push_back(sample);
    copies.push_back(copy);
  }
  std::vector<std::string> both = originals;
  both.insert(both.end(), copies.begin(), copies.end());
  const std::vector<Facts> read = ReadAllWithPython(both, "--params");
  const std::vector<Facts> residuals = ReadAllWithPython(copies, "--residuals");
  const size_t n = samples.size();
  for (size_t k = 0; k < n; ++k) {
    SCOPED_TRACE(samples[k]);
    const Facts& original = read[k];
    const Facts& copy = read[n + k];
    ASSERT_EQ(original.at("status"), "0") << original.at("output");
    ASSERT_EQ(copy.at("status"), "0") << copy.at("output");
    const Parameters before = ParametersOf(original), after = ParametersOf(copy);
    const bool typeFour = before.params.count("FORCE_PLATFORM:TYPE") &&
                          Split(before.params.at("FORCE_PLATFORM:TYPE"), '|')[2].find('4') !=
                              std::string::npos;
    std::set<std::string> skipped;
    if (typeFour) skipped = {"FORCE_PLATFORM:TYPE", "FORCE_PLATFORM:CAL_MATRIX"};
    ExpectKeptAsRead(before, after,
                     {"POINT:DATA_START", "POINT:SCALE", "ANALOG:SCALE", "ANALOG:OFFSET",
                      "ANALOG:GEN_SCALE"},
                     skipped);
    for (const char* key : {"header_first", "header_last", "header_rate", "header_points",
                            "header_events", "header_event_bytes", "events"})
      EXPECT_EQ(copy.at(key), original.at(key)) << key;

    // The residuals as the trial read them from the original: to the float where they fit the
    // 255 steps of the file's own scale, else to half a step of the scale that reaches the
    // largest in 127.
    const TDataFile& a = *trials[k];
    const std::vector<std::string> got = Split(residuals[k].at("residuals"), ',');
    const int points = a.points->rows / a.dimension, frames = a.points->cols;
    ASSERT_EQ(got.size(), size_t(points) * size_t(frames));
    double largest = 0.0;
    for (int f = 0; f < frames; ++f)
      for (int p = 0; p < points; ++p) largest = std::max(largest, a.points->Get(p * a.dimension + 3, f));
    const bool fits = largest <= 255.5 * a.residualScale;
    // Where they fit, POINT:SCALE keeps its magnitude (a float file's sign).
    const std::string& scale = after.params.at("POINT:SCALE");
    if (fits)
      EXPECT_EQ(std::strtod(scale.substr(scale.rfind('|') + 1).c_str(), nullptr),
                -double(a.residualScale));
    const double halfStep = largest / 127 / 2 * 1.0001;
    int differ = 0;
    for (int f = 0; f < frames; ++f)
      for (int p = 0; p < points; ++p) {
        const double want = a.points->Get(p * a.dimension + 3, f);
        const double value = std::strtod(got[size_t(f) * size_t(points) + size_t(p)].c_str(), nullptr);
        const double allowed = fits ? 1e-6 * std::max(1.0, std::fabs(want)) : halfStep;
        if (std::fabs(value - want) > allowed && differ++ < 3)
          ADD_FAILURE() << "residual of point " << p << " frame " << f << ": " << value
                        << " for " << want;
      }
    EXPECT_EQ(differ, 0);
  }
}

// Files as other tools write them, made by hand with what the published samples lack: names in
// mixed case, empty parameters, a second UNITS block, TRIAL fields of one dimension, a byte
// FORCE_PLATFORM:USED, a type-2 plate with its CAL_MATRIX, a blank point label, header event
// labels of fewer than four characters; an analog-only file without a POINT group; and files
// laid out as gait-analysis pipelines write them (one-dimensional EVENT:TIMES pairs, a flat
// EVENT_CONTEXT:COLOURS, DESCRIPTIONS of width 0, labels with their subject's prefix, frames
// numbered from 0). Every group and parameter comes back as it was, the frame numbers and the
// events too, the points as many as the file had, and a second save gives the same bytes.
TEST_F(C3DIndependentReader, HandMadeFilesKeepEveryParameter) {
  using namespace c3d;
  TempDir dir;
  std::vector<std::string> originals;
  {
    C3DHeader h;
    h.pointCount = 3;
    h.analogPerFrame = 6 * 2;
    h.samplesPerFrame = 2;
    h.lastFrame = 4;
    h.scale = -0.25f;
    h.frameRate = 50.0f;
    h.eventCount = 2;
    h.eventTimes[0] = 0.02f;
    h.eventTimes[1] = 0.04f;
    memcpy(h.eventLabels[0], "LO  ", 4);
    memcpy(h.eventLabels[1], "X   ", 4);
    C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Int16(1, "USED", 3, true);
    r.Float(1, "SCALE", -0.25f, true);
    r.Float(1, "RATE", 50.0f, true);
    r.Int16(1, "FRAMES", 4, true);
    r.Parameter(1, "LABELS", -1, {4, 3}, "LASI    RASI", false);  // the second one blank
    r.Parameter(1, "DESCRIPTIONS", -1, {16, 0}, nullptr, false);
    r.Parameter(1, "UNITS", -1, {2}, "mm", false);
    r.Parameter(1, "UNITS2", -1, {2, 1}, "mm", false);
    r.Parameter(1, "MOVIE_ID", -1, {32, 0}, nullptr, false);
    r.Parameter(1, "MOVIE_DELAY", 4, {0}, nullptr, false);
    r.Group(2, "ANALOG");
    r.Int16(2, "USED", 6, true);
    r.Float(2, "RATE", 100.0f, true);
    r.Float(2, "GEN_SCALE", 1.0f, true);
    r.FloatArray(2, "SCALE", std::vector<float>(6, 1.0f), {6}, true);
    r.Int16Array(2, "OFFSET", std::vector<int16_t>(6, 0), true);
    r.Parameter(2, "LABELS", -1, {2, 6}, "FxFyFzMxMyMz", false);
    r.Group(3, "FORCE_PLATFORM");
    const int8_t one = 1;
    r.Parameter(3, "USED", 1, {}, &one, true);
    r.Int16Array(3, "TYPE", {2}, false);
    r.FloatArray(3, "CORNERS", std::vector<float>(12, 100.0f), {3, 4, 1}, false);
    r.FloatArray(3, "ORIGIN", {0.0f, 0.0f, -40.0f}, {3, 1}, false);
    r.Parameter(3, "CHANNEL", 2, {6, 1}, std::vector<int16_t>{1, 2, 3, 4, 5, 6}.data(), false);
    std::vector<float> cal(36);
    for (int i = 0; i < 36; ++i) cal[size_t(i)] = 1.0f + 0.5f * float(i);
    r.FloatArray(3, "CAL_MATRIX", cal, {6, 6, 1}, false);
    r.Group(4, "TRIAL");
    r.Parameter(4, "ACTUAL_START_FIELD", 2, {2}, std::vector<int16_t>{1, 0}.data(), false);
    r.Parameter(4, "ACTUAL_END_FIELD", 2, {2}, std::vector<int16_t>{4, 0}.data(), false);
    r.Group(5, "Manufacturer");
    r.String(5, "Company", "Lab Systems", false);
    r.Group(6, "PROCESSING");
    r.Float(6, "Uncropped Measurement Length", 12.5f, false);
    r.Group(7, "SHADOW");
    r.Parameter(7, "R_Hip", -1, {3}, "abc", false);
    r.Parameter(7, "Empty", 2, {0}, nullptr, false);
    std::vector<uint8_t> frames;
    for (int f = 0; f < 4; ++f) {
      for (int p = 0; p < 3; ++p) {
        const float v[4] = {float(10 * p + f), 1.0f, 2.0f, float(3 * 256 + p + 1)};
        frames.insert(frames.end(), (const uint8_t*)v, (const uint8_t*)v + 16);
      }
      for (int k = 0; k < 12; ++k) {
        const float v = float(f * 12 + k);
        frames.insert(frames.end(), (const uint8_t*)&v, (const uint8_t*)&v + 4);
      }
    }
    originals.push_back(dir.File("mixed.c3d"));
    c3dtest::WriteBytes(originals.back(), c3dtest::MakeFile(h, r, frames));
  }
  {
    C3DHeader h;
    h.analogPerFrame = 2 * 4;
    h.samplesPerFrame = 4;
    h.lastFrame = 10;
    h.scale = -1.0f;
    h.frameRate = 250.0f;
    C3DRecordWriter r;
    r.Group(1, "ANALOG");
    r.Int16(1, "USED", 2, true);
    r.Float(1, "RATE", 1000.0f, true);
    r.Parameter(1, "LABELS", -1, {3, 2}, "FZ1FZ2", false);
    std::vector<uint8_t> frames;
    for (int k = 0; k < 80; ++k) {
      const float v = 0.5f * float(k);
      frames.insert(frames.end(), (const uint8_t*)&v, (const uint8_t*)&v + 4);
    }
    originals.push_back(dir.File("analog-only.c3d"));
    c3dtest::WriteBytes(originals.back(), c3dtest::MakeFile(h, r, frames));
  }
  originals.push_back(dir.File("pipeline-from-0.c3d"));
  c3dtest::WriteBytes(originals.back(), c3dtest::PipelineFile(0, 0.0f));
  originals.push_back(dir.File("pipeline-past-a-minute.c3d"));
  c3dtest::WriteBytes(originals.back(), c3dtest::PipelineFile(6001, 1.0f));
  {
    // The layouts and types other writers give the parameters the writer makes itself: single
    // values of dimension (1), a byte POINT:DATA_START, a plate as (n, 1), per-channel values
    // as (n, 1), 16-bit event flags and icons of dimensions (n, 1), a text of dimensions (n, 1);
    // and a second, empty record of a group name.
    C3DHeader h = c3dtest::FloatHeader(1, 3, 100.0f);
    h.analogPerFrame = 6;
    h.samplesPerFrame = 1;
    const auto section = [](int dataStart) {
      C3DRecordWriter r;
      const auto i16 = [&r](int g, const char* name, std::vector<int16_t> v,
                            std::vector<int> dims, bool locked) {
        r.Parameter(g, name, 2, dims, v.data(), locked);
      };
      const auto f32 = [&r](int g, const char* name, std::vector<float> v,
                            std::vector<int> dims, bool locked) {
        r.Parameter(g, name, 4, dims, v.data(), locked);
      };
      r.Group(1, "POINT");
      i16(1, "USED", {1}, {1}, true);
      const int8_t start = int8_t(dataStart);
      r.Parameter(1, "DATA_START", 1, {}, &start, true);
      f32(1, "SCALE", {-1.0f}, {1}, true);
      f32(1, "RATE", {100.0f}, {1}, true);
      i16(1, "FRAMES", {3}, {1}, true);
      r.Parameter(1, "LABELS", -1, {4, 1}, "HEEL", false);
      r.Group(2, "ANALOG");
      i16(2, "USED", {6}, {1}, true);
      f32(2, "GEN_SCALE", {1.0f}, {1}, true);
      f32(2, "RATE", {100.0f}, {1}, true);
      f32(2, "SCALE", std::vector<float>(6, 1.0f), {6, 1}, true);
      i16(2, "OFFSET", std::vector<int16_t>(6, 0), {6, 1}, true);
      r.Parameter(2, "LABELS", -1, {2, 6}, "FxFyFzMxMyMz", false);
      r.Group(3, "FORCE_PLATFORM");
      i16(3, "USED", {1}, {1}, true);
      i16(3, "TYPE", {2}, {1, 1}, false);
      i16(3, "ZERO", {1, 2}, {2, 1}, false);
      f32(3, "CORNERS", std::vector<float>(12, 100.0f), {3, 4, 1}, false);
      f32(3, "ORIGIN", {0.0f, 0.0f, -40.0f}, {3, 1}, false);
      i16(3, "CHANNEL", {1, 2, 3, 4, 5, 6}, {6, 1}, false);
      r.Group(4, "EVENT");
      i16(4, "USED", {2}, {1}, false);
      r.Parameter(4, "LABELS", -1, {3, 2}, "RHSLTO", false);
      f32(4, "TIMES", {0.0f, 0.01f, 0.0f, 0.02f}, {2, 2}, false);
      i16(4, "GENERIC_FLAGS", {1, 0}, {2}, false);
      i16(4, "ICON_IDS", {0, 1}, {2, 1}, false);
      r.Group(5, "PROCESSING");
      r.Float(5, "Weight", 70.0f, false);
      r.Group(6, "PROCESSING");
      r.Group(7, "DFN");
      r.Parameter(7, "MODEL", -1, {8, 1}, "gait.kv4", false);
      return r;
    };
    C3DRecordWriter probe = section(0);
    probe.PadToBlock();
    std::vector<uint8_t> frames;
    for (int f = 0; f < 3; ++f)
      for (const float v : {1.0f, 2.0f, 3.0f, float(3 * 256 + 1), 1.0f, 2.0f, 3.0f, 4.0f, 5.0f,
                            float(f)}) {
        uint8_t b[4];
        EncodeF32(b, v);
        frames.insert(frames.end(), b, b + 4);
      }
    originals.push_back(dir.File("other-layouts.c3d"));
    c3dtest::WriteBytes(originals.back(),
                        c3dtest::MakeFile(h, section(2 + int(probe.Bytes().size() / 512)), frames));
  }
  {
    // Analog data and no plate, its plate parameters single values.
    C3DHeader h = c3dtest::FloatHeader(1, 3, 100.0f);
    h.analogPerFrame = 2;
    h.samplesPerFrame = 1;
    C3DRecordWriter r = c3dtest::PointGroup(1);
    r.Float(1, "SCALE", -1.0f, true);
    r.Float(1, "RATE", 100.0f, true);
    r.Group(2, "ANALOG");
    r.Int16(2, "USED", 2, true);
    r.Float(2, "RATE", 100.0f, true);
    r.Group(3, "FORCE_PLATFORM");
    r.Int16(3, "USED", 0, true);
    r.Int16(3, "TYPE", 0, false);
    r.Int16(3, "CHANNEL", 0, false);
    originals.push_back(dir.File("no-plates.c3d"));
    c3dtest::WriteBytes(originals.back(), c3dtest::MakeFile(h, r, std::vector<uint8_t>(3 * 24, 0)));
  }
  std::vector<std::string> copies;
  std::vector<int> points;
  for (const std::string& original : originals) {
    SCOPED_TRACE(original);
    TDataFile t;
    ASSERT_TRUE(t.Load(original.c_str(), kTypeDetect, true)) << t.GetErrorText();
    EXPECT_STREQ(t.GetErrorText(), "");
    copies.push_back(original + ".copy.c3d");
    ASSERT_TRUE(t.SaveAs(copies.back().c_str(), kTypeC3D)) << t.GetErrorText();
    TDataFile b;
    ASSERT_TRUE(b.Load(copies.back().c_str(), kTypeDetect, true)) << b.GetErrorText();
    const std::string again = dir.File("again.c3d");
    ASSERT_TRUE(b.SaveAs(again.c_str(), kTypeC3D)) << b.GetErrorText();
    EXPECT_TRUE(FileBytes(copies.back()) == FileBytes(again)) << "saving the copy changes it";
  }
  std::vector<std::string> both = originals;
  both.insert(both.end(), copies.begin(), copies.end());
  const std::vector<Facts> read = ReadAllWithPython(both, "--params");
  const std::vector<Facts> data = ReadAllWithPython(copies);
  const size_t n = originals.size();
  for (size_t k = 0; k < n; ++k) {
    SCOPED_TRACE(originals[k]);
    ASSERT_EQ(read[k].at("status"), "0") << read[k].at("output");
    ASSERT_EQ(read[n + k].at("status"), "0") << read[n + k].at("output");
    ExpectKeptAsRead(ParametersOf(read[k]), ParametersOf(read[n + k]), {"POINT:DATA_START"});
    // The frames found through the copy's DATA_START.
    EXPECT_EQ(data[k].at("status"), "0") << data[k].at("output");
    for (const char* key :
         {"header_first", "header_last", "header_events", "header_event_bytes", "events"})
      EXPECT_EQ(read[n + k].at(key), read[k].at(key)) << key;
  }
  EXPECT_EQ(data[0].at("labels"), "LASI,,RASI");
  EXPECT_EQ(data[1].at("points"), "0");
  EXPECT_EQ(data[1].at("labels"), "");
  EXPECT_EQ(data[1].at("analog_sums"), "780.0,800.0");
  EXPECT_EQ(data[4].at("first_point0"), "1.0,2.0,3.0");
  EXPECT_EQ(data[4].at("analog_sums"), "3.0,6.0,9.0,12.0,15.0,3.0");
}

}  // namespace
