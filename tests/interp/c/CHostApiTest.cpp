// "vdAPI.h": small C scripts on the host API's trial fixture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CTestSupport.h"
#include "HostTestSupport.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "interp/c/CHostApi.h"
#include "interp/c/CRunner.h"

namespace {

using host_test::HostTest;

// Runs main's body (with "vdAPI.h", stdio and stdlib included); answers the console.
std::string RunVd(const std::string& body, int* result = nullptr) {
  ScriptFolder folder;
  // The body is pasted into main, so a script here can declare variables and run statements but
  // cannot define functions of its own. The return 0 behind it makes a result of 0 mean that the
  // body ran through.
  const std::string path = folder.Write(
      "vd.c", "#include <stdio.h>\n#include <stdlib.h>\n#include \"vdAPI.h\"\nint main(void) {\n" + body +
                  "\nreturn 0;\n}\n");
  ConsoleCapture console;
  const int r = PicocRunFile(path.c_str(), kTestStack, 1);
  // A caller that passes no pointer notices a failed run only by the console text.
  if (result) *result = r;
  return console.Text();
}

// Adds nothing to HostTest; it gives these tests their suite name and the fixture's trial and
// frame members.
class CHostApi : public HostTest {};

TEST_F(CHostApi, ScriptsReachTheTrial) {
  char channel1[kHostNameSize];
  // The host counts analog channels from 1 and scripts count them from 0, so this is the name that
  // vdGetAnalogName(0) must give below.
  ASSERT_TRUE(HostGetAnalogName(channel1, 1));
  const int plateChannels[6] = {0, 1, 0, 1, 0, 1};
  // Four corners of x, y and z each: a rectangle of 400 by 600 at height 0.
  const double corners[12] = {0, 0, 0, 400, 0, 0, 400, 600, 0, 0, 600, 0};
  const double origin[3] = {1, 2, 30};
  const int samples = HostGetAnalogFrameCount();  // 1000
  // A case without a check is judged by its console text alone. The kinematic values encode their
  // place as column * 1000 + frame, with column = marker * 3 + axis: marker 2, axis 1 at frame 5
  // is 7 * 1000 + 5 = 7005. In the scalar case both names come back in one shared buffer, so the
  // second call overwrites the first and a reads RHEE. For a plate that does not exist the answer
  // is null and both counts keep their 7.
  struct Case {
    const char* body;
    std::string console;
    std::function<void()> check = nullptr;
  } cases[] = {
      {"printf(\"%d %s\", vdGetMarkerName(-1) == 0, vdGetMarkerName(1));", "1 RHEE"},
      {"printf(\"%d %s\", vdGetAnalogName(-1) == 0, vdGetAnalogName(0));", std::string("1 ") + channel1},
      // marker 2, axis 1 of three: column 7
      {"printf(\"%g %d\", vdGetKineData(5, 2, 1), vdGetDimension());", "7005 3"},
      {"float* b = vdGetKineDataBuffer(1, 2); printf(\"%g %g\", b[0], b[99]); free(b);", "5000 5099"},
      {"vdPutKineData(4, 0, 1, 2.5); float v[300]; for (int i = 0; i < 300; ++i) v[i] = -i;"
       "vdPutKineDataBuffer(2, 2, v, 300);",
       "",
       [this] {
         // Marker 0, axis 1 is column 1. The buffer went to marker 2, axis 2, column 8; it holds
         // 300 values for 100 frames, so the last one kept is v[99] = -99.
         EXPECT_EQ(trial->points->Get(1, 4), 2.5);
         EXPECT_EQ(trial->points->Get(8, 99), -99.0);
       }},
      {"float* v = malloc(2 * 1000 * sizeof(float)); for (int i = 0; i < 2000; ++i) v[i] = i + 0.5;"
       "vdPutAnalogDataBuffer(1, v, 2000); free(v);",
       "",
       [this, samples] {
         // The script offers 2000 values to a channel of 1000 samples. The last sample holds
         // v[999] = 999.5, and the surplus must not run on into another channel.
         EXPECT_EQ(trial->analog->Get(1, samples - 1), samples - 0.5);
         EXPECT_EQ(trial->analog->Get(0, 0), 0.0);  // the other channel untouched
       }},
      {"int ch = -1, fr = -1; float** d = vdGetForcePlateData(0, 1, &ch, &fr); printf(\"%d %d\", ch, fr);"
       "float s = 0; for (int c = 0; c < 9; ++c) { s += d[c][fr - 1]; free(d[c]); } free(d);"
       "int c2 = 7, f2 = 7; printf(\" %d %d %d %d\", vdGetForcePlateData(1, 1, &c2, &f2) == 0, c2, f2, s != 0);",
       "9 100 1 7 7 1"},
      {"printf(\"%d %d\", vdOpenDataFile(\"/nonexistent/x.c3d\"), vdOpenDataFile(0));", "0 0",
       [this] { EXPECT_TRUE(frame.calls.empty()); }},
      {"vdNewScalar(\"LHEE\", 0, 0); vdNewScalar(\"RHEE\", 0, 0); char* a = vdGetScalarName(0);"
       "char* b = vdGetScalarName(1); printf(\"%d %s %d\", a == b, a, vdGetScalarCount());",
       "1 RHEE 2"},
      {"vdCutBorder(10, 10); vdCutBorder(-1, 5); vdCutBorder(10, 50);", "",
       [this] { EXPECT_EQ(frame.calls, std::vector<std::string>{"CutBorder 10 50"}); }},
      {"printf(\"%d %d %d\", vdGetMarkerNum(0), vdGetMarkerNum(\"LTOE\"), vdGetAnalogNum(0));", "-1 2 -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The framework also calls SetUp before this test and TearDown after it, so both must bear
    // being repeated.
    SetUp();  // a fresh trial for each script
    ASSERT_TRUE(HostAddForcePlate(2, plateChannels, corners, origin));
    // The checks compare the whole list of calls, so it may hold only what the script causes.
    frame.calls.clear();
    int result = -1;
    EXPECT_EQ(RunVd(c.body, &result), c.console);
    EXPECT_EQ(result, 0) << ReadRecord().message;
    // Must come before TearDown, because the checks read the trial. They capture this, not the
    // trial, and so see the one made for this case.
    if (c.check) c.check();
    TearDown();
  }
}

TEST_F(CHostApi, NoTrialGivesNeutralAnswers) {
  // With no current data the pointer functions must answer null, which a script can test for,
  // instead of failing the run.
  HostResetCurrentData();
  EXPECT_EQ(RunVd("printf(\"%d %d %d\", vdGetKineDataBuffer(0, 0) == 0, vdGetAnaogDataBuffer(0) == 0,"
                  "vdGetDataFileName() == 0);"),
            "1 1 1");
}

// Each host function marks progress: a script busy in its own code that keeps calling them is
// not taken for a hung one.
TEST_F(CHostApi, HostCallsAreCheckPoints) {
  // The loop's only check point is vdGetTickCount in the while condition, so one round of 100000
  // increments has to finish within this 0.1 s.
  QuickWatchdog limits(0.1);
  int result = -1;
  EXPECT_EQ(RunVd("float end = vdGetTickCount() + 500; long spins = 0;"
                  "while (vdGetTickCount() < end) for (int i = 0; i < 100000; ++i) ++spins;"
                  "printf(\"%d\", spins > 0);",
                  &result),
            "1");
  EXPECT_EQ(result, 0) << ReadRecord().message;
}

// Every name of the header, spelled as scripts call it, links to a host function.
TEST(CHostApiHeader, EveryFunctionLinks) {
  // A function added to the host's table must be added here too, and the 80 expected below changes
  // with it.
  const char* names[] = {
      "vdOpenDataFile", "vdCloseData", "vdSave", "vdSaveAs", "vdGetDataFileName", "vdSetModelFileName",
      "vdGetFirstFrame", "vdGetLastFrame", "vdSetFirstFrame", "vdSetLastFrame", "vdCutBorder",
      "vdGetMarkerCount", "vdGetFrameCount", "vdGetDimension", "vdGetRate", "vdGetKineData", "vdPutKineData",
      "vdGetKineDataBuffer", "vdPutKineDataBuffer", "vdRenameMarker", "vdGetMarkerNum", "vdGetMarkerName",
      "vdNewMarker", "vdDeleteMarker", "vdDeleteMarkerFromName", "vdGetAnalogCount", "vdGetAnalogFrameCount",
      "vdGetAnalogRate", "vdGetAnalogName", "vdGetAnalogNum", "vdNewAnalog", "vdRenameAnalog",
      "vdDeleteAnalog", "vdGetAnalogData", "vdPutAnalogData", "vdGetAnaogDataBuffer", "vdPutAnalogDataBuffer",
      "vdNewAngle", "vdNewScalar", "vdNewForce", "vdNewMoment", "vdNewPower", "vdNewReaction",
      "vdGetAngleCount", "vdGetScalarCount", "vdGetForceCount", "vdGetMomentCount", "vdGetPowerCount",
      "vdGetReactionCount", "vdGetAngleName", "vdGetScalarName", "vdGetForceName", "vdGetMomentName",
      "vdGetPowerName", "vdGetReactionName", "vdGetEventCount", "vdGetEventName", "vdGetEventFrameFromName",
      "vdGetEventFrameFromId", "vdGetEventContext", "vdSetEventPosition", "vdDeleteEvent",
      "vdGetForcePlateCount", "vdAddForcePlate", "vdGetForcePlateInfo", "vdSetForcePlateInfo",
      "vdGetForcePlateData", "vdGetDirectory", "vdGetFileName", "vdGetFileList", "vdGetDirList",
      "vdGetTmpDirectory", "vdSetCurrentDirectory", "vdGetCurrentDirectory", "vdGetUserDirectory",
      "vdFileExists", "vdDirExists", "vdMakeDirectory", "vdRemoveDirectory", "vdGetTickCount"};
  // Taking an address needs both a declaration in the header and a symbol to link to, yet calls
  // nothing, so no trial is needed. The count stops at the first null, so a name that resolved to
  // null would also give less than 80.
  std::string body = "void* all[] = {";
  for (const char* name : names) body += std::string("(void*)") + name + ",";
  body += "0}; int n = 0; while (all[n]) ++n; printf(\"%d\", n);";
  int result = -1;
  EXPECT_EQ(RunVd(body, &result), "80");
  EXPECT_EQ(result, 0) << ReadRecord().message;
  // Catches the opposite gap: a row in the host's table that this list does not name.
  EXPECT_EQ(CHostApiRows().size(), std::size(names));
}

TEST(CHostApiHeader, PrototypeNames) {
  // The name is the identifier before the opening parenthesis, without a star or blanks around it.
  // With no parenthesis, or nothing in front of it, the answer is empty.
  const struct {
    const char* prototype;
    const char* name;
  } cases[] = {{"int  vdOpenDataFile(char* filename);", "vdOpenDataFile"},
               {"float** vdGetForcePlateData(int num);", "vdGetForcePlateData"},
               {"char *f (void);", "f"},
               {"int x;", ""},
               {"(int);", ""}};
  for (const auto& c : cases) EXPECT_EQ(CPrototypeName(c.prototype), c.name) << c.prototype;
}

}  // namespace
