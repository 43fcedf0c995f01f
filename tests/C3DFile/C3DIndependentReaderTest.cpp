// Files written by the C3D writer, read back by a separate Python reader that follows only the
// published C3D layout (tests/C3DFile/independent_c3d_reader.py), so that a fault shared by our
// writer and our reader cannot hide. The facts it prints are checked against the values put in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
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
  return std::system("python3 -c pass >/dev/null 2>&1") == 0;
}

// Runs the reader on path; "key=value" lines become a map, and "status" holds the exit status.
std::map<std::string, std::string> ReadWithPython(const std::string& path) {
  std::map<std::string, std::string> facts;
  const std::string command = "python3 '" + ScriptPath() + "' '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return facts;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  facts["status"] = std::to_string(pclose(pipe));
  facts["output"] = text;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::strtod(item.c_str(), nullptr));
  return out;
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

}  // namespace
