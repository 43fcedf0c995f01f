// The data built-ins over the data file, frames, point samples and markers, run as Zelt scripts
// over the small in-memory trial with the recording frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "HostTestSupport.h"

using namespace host_test;

namespace {

// The size is checked with EXPECT because gtest's ASSERT macros can be used only in functions that
// return void. A missing result therefore gives "?" and the test goes on to compare it, instead of
// reading past the end.
std::string ProbedText(size_t i) {
  EXPECT_GT(Probed().size(), i);
  return Probed().size() > i ? std::string(Probed()[i]->s(nullptr)) : "?";
}

// Owns a new folder under /tmp and removes it with all its contents when the test ends, also when
// an assertion leaves the test early. It must not be copied, since each copy would remove the same
// folder.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/host-files-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string Touch(const std::string& name) const {
    const std::string p = path + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the file is on disk
    // before its path is returned.
    std::ofstream(p) << "x";
    return p;
  }
  std::string path;
};

}  // namespace

// A plain TEST and not the fixture, since the fixture's trial must not be there.
TEST(NoTrial, EveryMemberAnswersNeutrally) {
  HostResetCurrentData();
  // GetDataBuffer gives an empty vector, which PutDataBuffer then accepts without an error. The
  // writes and range changes do nothing, and the script reaches its last probe, the eleventh.
  const ScriptRun run = RunMain(
      "VAR v := GetDataBuffer(0);\n"
      "probe(GetNbFrames()); probe(GetRate()); probe(Save()); probe(v);\n"
      "probe(GetDataFileName()); probe(GetMarkerName(1)); probe(GetMarkerNum('x'));\n"
      "probe(GetMarkerNameS()); probe(DeleteMarker(0)); probe(GetData(0, 0));\n"
      "PutDataBuffer(v, 0); PutData(1.5, 0, 0); SetFirstFrame(3); CutBorder(1, 5);\n"
      "probe(NewMarker('m'));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 11u);
  // Each neutral answer keeps the type it has with a trial: a Number or Real 0, FALSE, an empty
  // text, an empty vector or an empty Array. A script can thus take the size of the result without
  // testing for NIL.
  EXPECT_EQ(Probed()[0]->type(), kTypeNumber);
  EXPECT_EQ(Probed()[0]->value(), 0);
  EXPECT_EQ(Probed()[1]->type(), kTypeReal);
  EXPECT_EQ(Probed()[1]->value(), 0.0);
  EXPECT_EQ(ProbedText(2), "FALSE");
  EXPECT_EQ(Probed()[3]->type(), kTypeFVector);
  EXPECT_EQ(Probed()[3]->size(), 0);
  EXPECT_EQ(ProbedText(4), "");
  EXPECT_EQ(ProbedText(5), "");
  EXPECT_EQ(Probed()[6]->value(), 0);
  EXPECT_EQ(Probed()[7]->type(), kTypeArray);
  EXPECT_EQ(Probed()[7]->size(), 0);
  EXPECT_EQ(ProbedText(8), "FALSE");
  EXPECT_EQ(Probed()[9]->value(), 0.0);
  EXPECT_EQ(ProbedText(10), "FALSE");
}

class DataBuiltins : public HostTest {};

TEST_F(DataBuiltins, PutDataBufferOfValuesFailsOnceTheTrialIsGone) {
  // v still holds the values read before CloseData, and a buffer with values and no trial to put
  // them in is an error. The empty buffer of the test without a trial is not.
  const ScriptRun run =
      RunMain("VAR v := GetDataBuffer(0); CloseData(); PutDataBuffer(v, 0); PRINT 'after';");
  EXPECT_TRUE(run.runTimeError);
  EXPECT_NE(run.errors.find("Error in calling PutDataBuffer"), std::string::npos) << run.errors;
  EXPECT_EQ(run.out.find("after"), std::string::npos);
  // CloseData goes to the frame, which records the call.
  EXPECT_EQ(frame.Count("CloseDataPage"), 1);
}

TEST_F(DataBuiltins, DimensionsOfTheTrial) {
  const ScriptRun run = RunMain(
      "probe(GetNbFrames()); probe(GetNbLig()); probe(GetNbMarkers()); probe(GetNbMarker());"
      "probe(GetNbCol()); probe(GetDimension()); probe(GetRate()); probe(GetDataFileName());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // The trial has 100 frames and 3 markers of 3 coordinates each, hence 9 columns. The name is the
  // eighth result and is compared as text below.
  const double expected[] = {100, 100, 3, 3, 9, 3, 100.0};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Probed()[i]->value(), expected[i]) << i;
  EXPECT_EQ(Probed()[6]->type(), kTypeReal);
  EXPECT_EQ(ProbedText(7), "t1.c3d");
}

TEST_F(DataBuiltins, SingleSamplesAreStoredInSinglePrecisionAndIgnoredOutsideTheTrial) {
  // Frames run from 0 to 99 and columns from 0 to 8, so frame 100 and columns 9 and -1 are the
  // nearest ones outside. Writing there is ignored and reading there gives 0.
  const ScriptRun run = RunMain(
      "PutData(0.1, 0, 0); probe(GetData(0, 0));"
      "PutData(7.0, 100, 0); PutData(7.0, 0, 9); PutData(7.0, 0, -1);"
      "probe(GetData(0, -1)); probe(GetData(100, 0)); probe(GetData(99, 8));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // 0.1 goes through a float on its way into the trial, and this is that float widened back to a
  // double.
  EXPECT_EQ(Probed()[0]->value(), 0.10000000149011612);
  EXPECT_EQ(Probed()[1]->value(), 0.0);
  EXPECT_EQ(Probed()[2]->value(), 0.0);
  // The last sample inside the trial, column 8 and frame 99: 8 * 1000 + 99.
  EXPECT_EQ(Probed()[3]->value(), 8099.0);
  // Nothing outside the matrix was written: every other value is what the trial was made with.
  for (int f = 0; f < 100; ++f)
    for (int c = 0; c < 9; ++c)
      if (f || c) {
        // The trial starts with column * 1000 + frame in each sample, so a stray write would show.
        // The sample at 0, 0 is skipped because the script changed it.
        ASSERT_EQ(trial->points->Get(c, f), c * 1000.0 + f) << f << " " << c;
      }
  EXPECT_EQ(frame.calls.size(), 0u);  // samples do not refresh
}

TEST_F(DataBuiltins, WholeColumnsReadAndWrite) {
  // Column 50 stands for column 8, the last one, in reading and in writing alike. Changing a[0]
  // alters the script's vector, and the trial changes when PutDataBuffer stores it in column 2.
  const ScriptRun run = RunMain(
      "VAR a := GetDataBuffer(4), last := GetDataBuffer(50);"
      "probe(a); probe(last);"
      "a[0] := 0.1; PutDataBuffer(a, 2);"  // doubles stored unchanged
      "PutDataBuffer(GetDataBuffer(1), 50);");  // a column past the end is the last one
  ASSERT_FALSE(run.runTimeError) << run.errors;
  const std::vector<double> a = Elements(*Probed()[0]);
  ASSERT_EQ(a.size(), 100u);
  EXPECT_EQ(a[0], 4000.0);
  EXPECT_EQ(a[99], 4099.0);
  EXPECT_EQ(Elements(*Probed()[1])[7], 8007.0);
  // Exactly 0.1: a whole column keeps double precision, unlike a single PutData.
  EXPECT_EQ(trial->points->Get(2, 0), 0.1);
  EXPECT_EQ(trial->points->Get(2, 99), 4099.0);
  // Column 8 now holds column 1's values, 1 * 1000 + 42, while its neighbour, column 7, is as it
  // was.
  EXPECT_EQ(trial->points->Get(8, 42), 1042.0);
  EXPECT_EQ(trial->points->Get(7, 42), 7042.0);
}

TEST_F(DataBuiltins, ALongerBufferWritesFrameCountValuesIntoTheTrialOpenedNext) {
  // A trial with half as many frames again as the fixture's. Its values end in .5, so they can be
  // told from the whole numbers of the other trial.
  TDataFile longer(1, 150, 100.0f, 0, 1, 3);
  for (int f = 0; f < 150; ++f) longer.points->Set(0, f, f + 0.5);
  HostSetCurrentData(&longer);
  // Tells the recording frame which trial OpenFile is to make current.
  frame.opens = trial.get();
  // v is read from the 150-frame trial and written after the switch to the one with 100 frames, so
  // the buffer is longer than the column it goes into.
  const ScriptRun run =
      RunMain("VAR v := GetDataBuffer(0); probe(OpenFile('t1.c3d')); PutDataBuffer(v, 0);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(HostGetCurrentData(), trial.get());
  EXPECT_EQ(trial->points->Get(0, 0), 0.5);
  // Frame 99 takes the buffer's value 99 and the other 50 values are dropped. Column 1 keeps its
  // 1099 and the matrix stays at 100 * 9 = 900 values.
  EXPECT_EQ(trial->points->Get(0, 99), 99.5);
  EXPECT_EQ(trial->points->Get(1, 99), 1099.0);
  EXPECT_EQ(trial->points->size, 900);
}

TEST_F(DataBuiltins, NegativeColumnsAreRefusedWithoutTouchingMemory) {
  // A negative column is a run-time error, whereas a column past the end is taken as the last one.
  const ScriptRun run = RunMain("VAR v := GetDataBuffer(-1);");
  EXPECT_TRUE(run.runTimeError);
  EXPECT_NE(run.errors.find("Error in calling GetDataBuffer"), std::string::npos);
  const ScriptRun put =
      RunMain("VAR v := GetDataBuffer(0); PutDataBuffer(v, -1);");
  EXPECT_TRUE(put.runTimeError);
  EXPECT_NE(put.errors.find("Error in calling PutDataBuffer"), std::string::npos);
  // Column 0 would be the natural place for a clamped -1, so its unchanged value shows that
  // nothing was stored there.
  EXPECT_EQ(trial->points->Get(0, 5), 5.0);
}

TEST_F(DataBuiltins, MarkersAreNamedFromOneAndEditedFromZero) {
  // GetMarkerNum and GetMarkerName count from 1, which leaves 0 to mean not found. Deleting and
  // renaming count from 0, hence the - 1 when x's number is passed on. x and y become markers 4
  // and 5; deleting x at index 3 moves y down into its place. Index 9 and index -1 are refused
  // with FALSE.
  const ScriptRun run = RunMain(
      "probe(GetMarkerNum('RHEE')); probe(GetMarkerNum('x')); probe(GetMarkerName(0));"
      "probe(GetMarkerName(3)); probe(GetMarkerName(4)); probe(NewMarker('x'));"
      "probe(NewMarkerEx('y', 'deg', 'an angle')); probe(GetMarkerNameS());"
      "probe(DeleteMarker(GetMarkerNum('x') - 1)); probe(RenameMarker(0, 'L'));"
      "probe(RenameMarkerEx(9, 'a', 'b', 'c')); probe(DeleteMarker(-1)); probe(GetMarkerNameS());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(Probed()[0]->value(), 2);
  EXPECT_EQ(Probed()[1]->value(), 0);
  EXPECT_EQ(ProbedText(2), "");
  EXPECT_EQ(ProbedText(3), "LTOE");
  EXPECT_EQ(ProbedText(4), "");
  EXPECT_EQ(ProbedText(5), "TRUE");
  EXPECT_EQ(ProbedText(6), "TRUE");
  EXPECT_EQ(Probed()[7]->size(), 5);
  EXPECT_EQ(ProbedText(8), "TRUE");
  EXPECT_EQ(ProbedText(9), "TRUE");
  EXPECT_EQ(ProbedText(10), "FALSE");
  EXPECT_EQ(ProbedText(11), "FALSE");
  const auto& names = static_cast<CArray&>(*Probed()[12]);
  ASSERT_EQ(names.size(), 4);
  const char* expected[] = {"L", "RHEE", "LTOE", "y"};
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(static_cast<const char*>(const_cast<CArray&>(names)[i].data()), expected[i]);
  char unit[256];
  // Index 3 is y after the deletion, so the unit has moved along with its marker.
  trial->GetPointUnit(unit, 3);
  EXPECT_STREQ(unit, "deg");
  EXPECT_EQ(trial->GetFrameCount(), 100);
  // Every edit that reached the trial refreshed the frame, the refused ones too when they did.
  EXPECT_EQ(frame.Count("UpdateCurrentData"), 4);  // not for the refused edits
}

TEST_F(DataBuiltins, WorkingRangeTakesTruncatedFramesAndRefusesEmptyRanges) {
  // 10.7 is cut to 10. The first frame must stay below the last, so setting it to 99 is refused,
  // and so is a last frame of 10. A last frame of 100 is past the end and also refused, which
  // leaves 99. The text '50' is taken as a number.
  const ScriptRun run = RunMain(
      "SetFirstFrame(10.7); probe(GetFirstFrame());"
      "SetFirstFrame(GetLastFrame()); probe(GetFirstFrame());"
      "SetLastFrame(100); SetLastFrame(10); probe(GetLastFrame());"
      "SetLastFrame('50'); probe(GetLastFrame());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(Probed()[0]->value(), 10);
  EXPECT_EQ(Probed()[1]->value(), 10);
  EXPECT_EQ(Probed()[2]->value(), 99);
  EXPECT_EQ(Probed()[3]->value(), 50);
  // The frame hears of accepted changes alone, two out of the five attempts.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"SetCurrentFirstFrame 10", "SetCurrentLastFrame 50"}));
}

TEST_F(DataBuiltins, CutBorderCropsOnceThroughTheFrame) {
  // A negative start is raised to 0, so the first call asks for 0 to 49. An end past frame 99 and
  // a range with equal ends are both ignored, which leaves one call to the frame.
  ASSERT_FALSE(RunMain("CutBorder(-5, 49); CutBorder(20, 100); CutBorder(30, 30);").runTimeError);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"CutBorder 0 49"});
  EXPECT_EQ(trial->GetFrameCount(), 100);  // the frame cuts the shown trial, not the host

  // With no frame to do the cutting, the host crops the trial itself.
  HostSetMainFrame(nullptr);
  // A working range that starts at 20 shows that CutBorder counts frames from the trial's start
  // and not from the range.
  trial->firstFrame = 20;
  const ScriptRun run = RunMain("CutBorder(-5, 49); probe(GetFirstFrame()); probe(GetLastFrame());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // Both ends are kept: frames 0 to 49 make 50.
  ASSERT_EQ(trial->GetFrameCount(), 50);
  EXPECT_EQ(trial->points->Get(1, 0), 1000.0);  // frame 0 kept, whatever the working range
  EXPECT_EQ(trial->points->Get(1, 49), 1049.0);
  // The working range is the trial kept, not frames it no longer has.
  EXPECT_EQ(Probed()[0]->value(), 0);
  EXPECT_EQ(Probed()[1]->value(), 49);
}

TEST_F(DataBuiltins, OpenAndCloseGoThroughTheFrame) {
  // The trial is named by the full path it was opened with. After CloseData there is no trial, so
  // the frame count is 0 and the name is empty.
  const ScriptRun run = RunMain(
      "probe(OpenFile('/data/walk.c3d')); probe(GetDataFileName()); CloseData();"
      "probe(GetNbFrames()); probe(GetDataFileName());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(ProbedText(0), "TRUE");
  EXPECT_EQ(ProbedText(1), "/data/walk.c3d");
  EXPECT_EQ(Probed()[2]->value(), 0);
  EXPECT_EQ(ProbedText(3), "");
  EXPECT_EQ(frame.calls,
            (std::vector<std::string>{"OpenScriptDataFile /data/walk.c3d", "CloseDataPage"}));
  HostSetMainFrame(nullptr);
  // Opening depends on the frame, so without one the host's call answers false.
  EXPECT_FALSE(HostOpenDataFile("/data/walk.c3d"));
}

TEST_F(DataBuiltins, SaveCopyAsWritesEachFormat) {
  // The copies are written here and removed with the folder when the test ends.
  TempFolder folder;
  const std::string base = folder.path + "/copy";
  // The second argument picks the format: 1 writes a text table, 2 a .mat file, and 3 and 7 are
  // for C3D files. The two C3D copies have different base names so that they can be looked for
  // separately.
  const ScriptRun run = RunMain("probe(SaveCopyAs('" + base + ".txt', 1)); probe(SaveCopyAs('" +
                                base + ".mat', 2)); probe(SaveCopyAs('" + base +
                                "3.c3d', 3)); probe(SaveCopyAs('" + base + "7.c3d', 7));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ProbedText(size_t(i)), "TRUE") << i;
  // Format 3 is handed to the frame, while format 7 is written without it.
  EXPECT_EQ(frame.calls, std::vector<std::string>{"SaveAsC3D " + base + "3.c3d"});

  // The copy is opened as a trial of its own, so the checks cover reading back as well as writing.
  TDataFile table((base + ".txt").c_str());
  EXPECT_EQ(table.GetFrameCount(), 100);
  EXPECT_EQ(table.GetPointCount(), 3);
  // Column 4 at frame 17 was 4 * 1000 + 17. The tolerance allows for the digits lost in writing
  // the value as text.
  EXPECT_NEAR(table.points->Get(4, 17), 4017.0, 1e-3);
  char label[256];
  table.GetPointLabel(label, 1);
  EXPECT_STREQ(label, "RHEE");  // the descriptor beside the table names the markers

  TDataFile c3d((base + "7.c3d").c_str());
  EXPECT_EQ(c3d.fileType, kTypeC3D);
  EXPECT_EQ(c3d.GetFrameCount(), 100);
  // The first column of marker 1 comes after the coordinates of marker 0, at column 3, so frame 20
  // holds 3 * 1000 + 20. It is compared in single precision.
  EXPECT_FLOAT_EQ(float(c3d.points->Get(c3d.GetDimension(), 20)), 3020.0f);  // marker 1, x

  std::ifstream mat(base + ".mat", std::ios::binary);
  EXPECT_TRUE(mat.good());
  EXPECT_FALSE(std::filesystem::exists(base + "3.c3d"));  // the frame writes that one
}

TEST_F(DataBuiltins, MovieLinksResolveBesideTheTrial) {
  TempFolder folder;
  // Gives the trial a path in the temporary folder, because links are looked up beside the trial's
  // own file.
  trial->SetPath((folder.path + "/t1.c3d").c_str());
  trial->AddMovie("walk", 0.0f);
  trial->AddMovie("side", 0.0f);
  trial->AddMovie("top", 0.0f);
  // This file has exactly the name of its link.
  const std::string walk = folder.Touch("walk");
  // This one is found from the link "side" by putting the trial's name before it and .avi after
  // it. No file is made for "top", which must therefore be left out of the result.
  const std::string side = folder.Touch("t1.side.avi");
  const ScriptRun run = RunMain("probe(GetMovieFileNames());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  auto& names = static_cast<CArray&>(*Probed()[0]);
  // Two of the three links have a file, and they come back as full paths in the order they were
  // added.
  ASSERT_EQ(names.size(), 2);
  EXPECT_STREQ(static_cast<const char*>(names[0].data()), walk.c_str());
  EXPECT_STREQ(static_cast<const char*>(names[1].data()), side.c_str());
}

TEST_F(DataBuiltins, ModelFileNameGoesToTheThreeDescriptorStrings) {
  // A single call sets one path, which is then read back through three separate getters. A getter
  // that kept an older text would show here.
  ASSERT_FALSE(RunMain("SetFullModelName('/m/body.kv4');").runTimeError);
  char text[1024];
  trial->GetDfnModel(text);
  EXPECT_STREQ(text, "/m/body.kv4");
  trial->GetDfnJoint(text);
  EXPECT_STREQ(text, "/m/body.kv4");
  trial->GetDfnIn3(text);
  EXPECT_STREQ(text, "/m/body.kv4");
}
