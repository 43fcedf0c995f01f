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
#include <sstream>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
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
std::vector<Facts> ReadAllWithPython(const std::vector<std::string>& paths) {
  std::string command = "python3 '" + ScriptPath() + "'";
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
    a.verbose = false;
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

    // Header events on their frames, and each of them in the EVENT group as well.
    const std::vector<ReadEvent> header = Events(facts["header_events"]);
    const std::vector<ReadEvent> group = Events(facts["events"]);
    ASSERT_EQ(int(header.size()), a.GetEventCount());
    for (int i = 0; i < a.GetEventCount(); ++i) {
      const TLabelItem* e = a.events->items[i];
      EXPECT_EQ(header[size_t(i)].label, Trimmed(e->GetName()));
      EXPECT_EQ(FrameAt(a.pointRate, header[size_t(i)].seconds), e->id) << e->GetName();
      bool inGroup = false;
      for (const ReadEvent& g : group)
        inGroup |=
            g.label == "|" + Trimmed(e->GetName()) && FrameAt(a.pointRate, g.seconds) == e->id;
      EXPECT_TRUE(inGroup) << e->GetName() << " at " << e->id << " in " << facts["events"];
    }

    // Plates as the trial holds them: calibrated, so type 2 and no matrix to apply again.
    std::string types;
    for (int p = 0; p < a.plateCount; ++p)
      types += (p ? "," : "") + std::to_string(a.plates[p].type);
    EXPECT_EQ(facts["plate_types"], types);
    EXPECT_EQ(facts["cal_matrices"], "0");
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

// A trial whose frames start at 705: the range and the events' frames are kept; an event added
// to the header table keeps its full label in the EVENT group; a time read between two frames is
// written as read. Header events hold frame numbers, extended events columns of the trial.
TEST_F(C3DIndependentReader, FirstFrameAndEventsKept) {
  TempDir dir;
  TDataFile t;
  MakeTrial(t);
  t.firstFrame = 705;
  ASSERT_TRUE(t.AddEvent(707, "Foot Strike"));
  ASSERT_TRUE(t.AddExtendedEvent(3, "Heel Off", 0, 2, false));  // frame 708
  // The EVENT group of the file the trial came from: "Heel Off" just after frame 708, whose
  // time is 707 frames.
  const double heelOff = 707 / 50.0 + 0.007;
  t.AddGroup("EVENT", 30, false);
  const uchar labelDims[2] = {8, 1}, timeDims[2] = {2, 1};
  const float times[2] = {0.0f, float(heelOff)};
  t.FindGroup("EVENT")->AddParam(new TC3DParam("LABELS", -1, labelDims, 2, "Heel Off", 1, false));
  t.FindGroup("EVENT")->AddParam(new TC3DParam("TIMES", 4, timeDims, 2, times, 1, false));
  const std::string path = dir.File("late.c3d");
  ASSERT_TRUE(t.SaveAs(path.c_str(), kTypeC3D)) << t.GetErrorText();

  auto facts = ReadWithPython(path);
  ASSERT_EQ(facts["status"], "0") << facts["output"];
  EXPECT_EQ(facts["header_first"], "705");
  EXPECT_EQ(facts["header_last"], "710");
  EXPECT_EQ(facts["trial_start"], "705");
  EXPECT_EQ(facts["trial_end"], "710");
  const std::vector<ReadEvent> header = Events(facts["header_events"]);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0].label, "Foot");
  EXPECT_EQ(FrameAt(50.0, header[0].seconds), 707);
  const std::vector<ReadEvent> group = Events(facts["events"]);
  ASSERT_EQ(group.size(), 2u) << facts["events"];
  EXPECT_EQ(group[0].label, "Left|Heel Off");
  EXPECT_NEAR(group[0].seconds, heelOff, 1e-5);
  EXPECT_EQ(group[1].label, "|Foot Strike");
  EXPECT_NEAR(group[1].seconds, 707 / 50.0, 1e-5);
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

}  // namespace
