// GetC3DParam over parameters made in the test and over the published walking sample, and the
// plot buffer that a curve publishes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "C3DFile/C3DGroup.h"
#include "DataCaseSupport.h"
#include "plot/PlotBufferHook.h"

using namespace host_test;

namespace {

// Adds a parameter to group TEST; data in file format of an Intel processor.
void AddParam(TDataFile& trial, const char* name, int type, std::vector<uchar> dims,
              const void* data) {
  // The group is made by the first call and reused afterwards. Empty dims mean a single value. For
  // text the first dimension is the length of an item: {4, 2} over "Ann R   " is "Ann " and "R
  // ".
  if (!trial.FindGroup("TEST")) trial.AddGroup("TEST", 9, false);
  trial.FindGroup("TEST")->AddParam(new TC3DParam(name, type, dims.empty() ? nullptr : dims.data(),
                                                  int(dims.size()), data, 1, false));
}

}  // namespace

class ParameterBuiltins : public HostTest {};

// Trailing blanks go, but an item of blanks only keeps one, as BLANKS shows. Group and parameter
// names match in any case. An unknown name gives an empty array, while a name that is no text
// stops the script.
TEST_F(ParameterBuiltins, EachTypeReadsAsItsValues) {
  AddParam(*trial, "NAMES", -1, {4, 2}, "Ann R   ");
  AddParam(*trial, "BLANKS", -1, {4, 2}, "    Bob ");
  AddParam(*trial, "ONE", -1, {4}, "Ab  ");
  AddParam(*trial, "SCALAR", -1, {}, "Z");
  // The text ends at the control character. The literal is in two pieces because c and d are hex
  // digits and would otherwise be read as part of the escape.
  AddParam(*trial, "CONTROL", -1, {5, 1},
           "ab\x01"
           "cd");
  // Cut into threes: the first item starts with 0xc8, which ends it at once and leaves ''; the
  // second keeps 0x7f and loses its blank.
  AddParam(*trial, "HIGH", -1, {3, 2}, "\xc8xyz\x7f ");
  AddParam(*trial, "EMPTY", -1, {0, 3}, nullptr);
  // Bytes are signed: 0xff reads as -1 and 0x80 as -128.
  const uchar bytes[3] = {0x01, 0xff, 0x80};
  AddParam(*trial, "BYTES", 1, {3}, bytes);
  // The low byte comes first: 0x10, 0x00 is 16, and 0x00, 0x80 is 0x8000, which as a signed word
  // is -32768.
  const uchar words[6] = {0xff, 0xff, 0x10, 0x00, 0x00, 0x80};
  AddParam(*trial, "WORDS", 2, {3}, words);
  float floats[2] = {1.5f, -0.25f};
  uchar floatBytes[8];
  std::memcpy(floatBytes, floats, sizeof floats);  // this machine's order is the file's
  AddParam(*trial, "FLOATS", 4, {2}, floatBytes);
  AddParam(*trial, "OTHER", 3, {2}, bytes);

  const DataCase cases[] = {
      {"probe(GetC3DParam('test', 'names'));", "{'Ann','R'}"},
      {"probe(GetC3DParam('TEST', 'BLANKS'));", "{' ','Bob'}"},
      {"probe(GetC3DParam('Test', 'One'));", "{'Ab'}"},
      {"probe(GetC3DParam('TEST', 'SCALAR'));", "{'Z'}"},
      {"probe(GetC3DParam('TEST', 'CONTROL'));", "{'ab'}"},
      {"probe(GetC3DParam('TEST', 'HIGH'));", "{'','z\x7f'}"},
      {"probe(GetC3DParam('TEST', 'EMPTY'));", "{}"},
      {"probe(GetC3DParam('TEST', 'BYTES'));", "{1,-1,-128}"},
      {"probe(GetC3DParam('TEST', 'WORDS'));", "{-1,16,-32768}"},
      {"probe(GetC3DParam('TEST', 'FLOATS'));", "{1.5,-0.25}"},
      {"probe(GetC3DParam('TEST', 'OTHER'));", "{}"},
      {"probe(GetC3DParam('TEST', 'NONE')); probe(GetC3DParam('NONE', 'NAMES'));", "{} {}"},
      {"VAR a := GetC3DParam('TEST', 1);", "!Error in function : GetC3DParam"},
  };
  for (const DataCase& c : cases) CheckCase(c);
  // The trial still exists but is no longer current, so the same parameter now reads as an empty
  // array.
  HostResetCurrentData();
  CheckCase({"probe(GetC3DParam('TEST', 'NAMES'));", "{}"});
}

TEST(SampleParameters, PointLabelsBeginWithTheMarkerNames) {
  const std::string sample = std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "sample set absent: " << sample;
  TDataFile trial(sample.c_str());
  ASSERT_EQ(trial.fileType, kTypeC3D) << trial.GetErrorText();
  HostSetCurrentData(&trial);
  const ScriptRun run = RunMain(
      "probe(GetC3DParam('point', 'labels')); probe(GetMarkerNameS()); probe(GetC3DParam('POINT', "
      "'RATE'));"
      "probe(GetC3DParam('point', 'used'));");
  // Comes before the assertions, since a failing ASSERT returns at once and would leave the
  // destroyed local trial current.
  HostResetCurrentData();
  ASSERT_FALSE(run.runTimeError) << run.errors;
  auto& labels = static_cast<CArray&>(*Probed()[0]);
  auto& markers = static_cast<CArray&>(*Probed()[1]);
  ASSERT_EQ(markers.size(), 26);
  // The file may label more points than it has markers, so only the leading labels are compared.
  ASSERT_GE(labels.size(), markers.size());
  for (int i = 0; i < markers.size(); ++i) EXPECT_EQ(Show(labels[i]), Show(markers[i])) << i;
  EXPECT_EQ(Show(*Probed()[2]), "{50.0}");
  EXPECT_EQ(Show(*Probed()[3]), "{26}");
}

TEST(PlotBuffer, ReadsWhatTheSelectedCurvePublished) {
  // The buffer is global, so the test clears it first and again at its end. Without one,
  // GetPlotBuffer stops the script, but GetPlotFirst and GetPlotLast just give 0.
  HostSetPlotBuffer(nullptr, nullptr, 0, 0, 0);
  CheckCase({"VAR v := GetPlotBuffer();", "!Error in calling GetPlotBuffer"});
  const double y[3] = {5, 6.25, -7};
  PublishPlotBuffer(nullptr, y, 3, 10, 12);
  CheckCase({"probe(GetPlotBuffer()); probe(GetPlotFirst()); probe(GetPlotLast());",
             "[5.0,6.25,-7.0] 10 12"});
  HostSetPlotBuffer(nullptr, nullptr, 0, 0, 0);
  CheckCase({"probe(GetPlotFirst()); probe(GetPlotLast());", "0 0"});
}
