// The data built-ins over analog channels and derived channels, run as Zelt scripts over the
// small in-memory trial: analog channel c holds c * 10000 + sample, channels named A1 and A2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DataCaseSupport.h"

using namespace host_test;

// Runs short scripts against an in-memory trial and compares what they probed, or the error text
// they raised, with an expected string. Most tests pair a script with its expected text in a
// DataCase table, where a leading '!' marks an expected error, and hand each pair to Check. The
// trial is built through Prepare from the current value of withAnalog, so that flag has to be set
// before the cases that depend on it. The remaining tests run a script directly and then read
// units, descriptions or frame calls from the host side, or work with no trial at all.
class AnalogBuiltins : public DataCaseTest {
 protected:
  // Channel 0 holds 0 to 999 and channel 1 holds 10000 to 10999, so a value read back shows both
  // its channel and its sample: 10003.0 is sample 3 of channel 1.
  void Prepare(TDataFile& t) override {
    for (int ch = 0; ch < 2; ++ch)
      for (int s = 0; s < 1000; ++s) t.analog->Set(ch, s, ch * 10000.0 + s);
    // Removal comes after the fill because the loops write through t.analog.
    if (!withAnalog) t.RemoveAnalog();
  }
  bool withAnalog = true;  // false drops the trial's analog data
};

TEST_F(AnalogBuiltins, Channels) {
  // Names count from 1 but data, rename and delete indices count from 0. In the naming case A1,
  // A2, EMG and FZ make four channels, so renaming index 4 fails. Indices 0 and 1 become L and R,
  // deleting index 2 removes EMG, and FZ moves up to be name 3. Deleting index 3 then fails
  // because only three channels are left.
  const DataCase cases[] = {
      {"probe(GetAnalogNbCol()); probe(GetAnalogChannels()); probe(GetAnalogNbLig());"
       "probe(GetAnalogFrames()); probe(GetAnalogRate());",
       "2 2 1000 1000 1000.0"},
      // Named from 1; a name not found empties the reused value slot.
      {"VAR i; probe(GetAnalogNum(GetAnalogName(1))); probe(GetAnalogNum('none'));"
       "FOR i := 0 TO 3 DO probe(GetAnalogName(i)); END;",
       "1 0 '' 'A1' 'A2' ''"},
      // Single samples: single precision, nothing outside the counts.
      {"PutAnalogData(0.1, 999, 1); probe(GetAnalogData(999, 1)); PutAnalogData(7.0, 1000, 0);"
       "PutAnalogData(7.0, 0, 2); probe(GetAnalogData(1000, 0)); probe(GetAnalogData(0, -1));"
       "probe(GetAnalogData(5, 0));",
       "0.10000000149011612 0.0 0.0 5.0"},
      // Whole channels: one element per sample, a channel past the end is the last one.
      {"VAR v := GetAnalogDataBuffer(0), w := GetAnalogDataBuffer(9);"
       "probe(v); probe(v[999]); probe(w[3]);",
       "[#1000] 999.0 10003.0"},
      // Doubles stored unchanged; a longer vector writes the sample count, a shorter its own.
      {"PutAnalogDataBuffer(fvec(1200), 0); PutAnalogDataBuffer(fvec(3), 1);"
       "probe(GetAnalogData(999, 0)); probe(GetAnalogData(2, 1)); probe(GetAnalogData(3, 1));"
       "probe(GetAnalogFrames());",
       "999.5 2.5 10003.0 1000"},
      {"probe(NewAnalog('EMG')); probe(NewAnalogEx('FZ', 'N', 'vertical')); "
       "probe(GetAnalogNum('FZ'));"
       "probe(RenameAnalogChannel(GetAnalogChannels(), 'x')); probe(RenameAnalogChannel(0, 'L'));"
       "probe(RenameAnalogChannelEx(1, 'R', 'V', 'volts')); probe(DeleteAnalog(2));"
       "probe(DeleteAnalog(-1)); probe(DeleteAnalog(3)); probe(GetAnalogName(1)); "
       "probe(GetAnalogName(3));",
       "TRUE TRUE 4 FALSE TRUE TRUE TRUE FALSE FALSE 'L' 'FZ'"},
      {"GetAnalogData(0.0, 0);", "!Error in function : GetAnalogData"},
      {"GetAnalogData(0.0, 0);", "!Wrong type or number of argument"},
      {"PutAnalogData(5, 0, 0);", "!Error in function : PutAnalogData"},
      {"VAR x := GetAnalogName('1');", "!Error in function : GetAnalogName"},
      {"PutAnalogDataBuffer(fvec(0), 0);",
       "!Error in calling PutAnalogDataBuffer (bad argument(s)"},
      {"VAR v := GetAnalogDataBuffer(-1);", "!Error in calling GetADataBuffer"},
      {"PutAnalogDataBuffer(fvec(2), -1);", "!Error in calling PutAnalogDataBuffer"},
  };
  for (const DataCase& c : cases) Check(c);
  // This reads the trial of the last case in the table, so the refused write to channel -1 has to
  // stay last. An earlier case stores 0.5 in this very sample, and the 0.0 here also shows that
  // its trial was not carried over.
  EXPECT_EQ(trial->analog->Get(0, 0), 0.0);  // the refused write touched nothing

  // With the analog data gone, reads answer with empty or zero values, while writing a whole
  // channel still stops the script.
  const DataCase withoutAnalog[] = {
      {"probe(GetAnalogDataBuffer(0)); probe(GetAnalogChannels()); probe(GetAnalogName(1));",
       "[] 0 ''"},
      {"PutAnalogDataBuffer(fvec(2), 0);", "!Error in calling PutAnalogDataBuffer"},
  };
  // The switch comes after the first loop, whose cases need the two channels.
  withAnalog = false;
  for (const DataCase& c : withoutAnalog) Check(c);
}

TEST_F(AnalogBuiltins, TheExFormsSetUnitAndDescription) {
  // The marker has to exist before AddC3DAngleEx names it, since a label that is no marker is
  // ignored.
  ASSERT_FALSE(RunMain("VAR b := NewAnalogEx('FZ', 'N', 'vertical'); b := RenameAnalogChannelEx(0, "
                       "'L', 'V', 'volts');"
                       "b := NewMarker('knee'); AddC3DAngleEx('knee', 'deg', 'flexion');")
                   .runTimeError);
  char text[256];
  // The host counts channels from 1, so FZ, added after A1 and A2, is channel 3, and the script's
  // rename index 0 is channel 1 below.
  ASSERT_TRUE(trial->GetChannelUnit(text, 3));
  EXPECT_STREQ(text, "N");
  ASSERT_TRUE(trial->GetChannelDescription(text, 3));
  EXPECT_STREQ(text, "vertical");
  ASSERT_TRUE(trial->GetChannelUnit(text, 1));
  EXPECT_STREQ(text, "V");
  // The buffer still holds the unit read before, "V", so a getter that wrote nothing would fail
  // the comparison.
  trial->GetPointUnit(text, 3);
  EXPECT_STREQ(text, "deg");
  trial->GetPointDescription(text, 3);
  EXPECT_STREQ(text, "flexion");
}

TEST_F(AnalogBuiltins, SetAnalogDataReadsACaptureFile) {
  // The process id keeps test processes that run at the same time from sharing one file.
  const std::string path = std::filesystem::temp_directory_path() /
                           ("host-analog-test-" + std::to_string(::getpid()) + ".txt");
  {
    // The enclosing block closes the stream, which flushes the rows before the script reads the
    // file.
    std::ofstream table(path);
    for (int s = 0; s < 200; ++s) table << s << "\t" << s * 2 << "\t" << -s << "\n";
  }
  const ScriptRun run =
      RunMain("probe(SetAnalogData('" + path +
              "')); probe(GetAnalogChannels()); probe(GetAnalogFrames());"
              "probe(GetAnalogRate()); probe(GetAnalogData(199, 1)); probe(GetAnalogData(7, 2));"
              "probe(SetAnalogData('/nonexistent/none.txt'));");
  // The file is removed before the first assertion, so a failing run does not leave it behind.
  std::filesystem::remove(path);
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // The load replaces the fixture's 2 channels of 1000 samples with 3 columns of 200 rows. Row 199
  // holds 2 * 199 = 398 in column 1, and row 7 holds -7 in column 2. The missing file at the end
  // only answers FALSE.
  EXPECT_EQ(ShowProbed(), "TRUE 3 200 200.0 398.0 -7.0 FALSE");
  EXPECT_GE(frame.Count("UpdateCurrentData"), 1);
}

TEST_F(AnalogBuiltins, DerivedChannels) {
  // In the second case the twelve calls mix the plain and Ex forms, and both feed the same list of
  // their kind. The call for 'nobody' adds nothing, which leaves LTOE alone among the reactions.
  const DataCase cases[] = {
      // A label that is no marker changes nothing and raises nothing; once it is one, it is
      // listed last.
      {"VAR b; AddC3DAngle('x'); probe(GetAngleNames()); AddC3DAngle('RHEE'); b := NewMarker('x');"
       "AddC3DAngle('x'); probe(GetAngleNames());",
       "{} {'RHEE','x'}"},
      // Each kind keeps its own list, in the order of addition.
      {"AddC3DScalar('LTOE'); AddC3DScalarEx('LHEE', 'u', 'd'); AddC3DPower('RHEE');"
       "AddC3DForceEx('LTOE', 'N', 'f'); AddC3DMoment('LHEE'); AddC3DMomentEx('RHEE', 'Nm', 'm');"
       "AddC3DReaction('LTOE'); AddC3DAngleEx('LHEE', 'deg', 'a'); AddC3DReactionEx('nobody', '', "
       "'');"
       "AddC3DPowerEx('LTOE', 'W', 'p'); AddC3DForce('RHEE');"
       "probe(GetScalarNames()); probe(GetAngleNames()); probe(GetPowerNames());"
       "probe(GetForceNames()); probe(GetMomentNames()); probe(GetReactionNames());",
       "{'LTOE','LHEE'} {'LHEE'} {'RHEE','LTOE'} {'LTOE','RHEE'} {'LHEE','RHEE'} {'LTOE'}"},
      {"AddC3DAngle(1);", "!Error in function : AddC3DAngle"},
      {"AddC3DForceEx('LTOE', 'N', 3);", "!Error in function : AddC3DForceEx"},
  };
  for (const DataCase& c : cases) Check(c);
}

TEST(AnalogWithoutTrial, MembersAnswerNeutrallyButPutAnalogDataBufferStops) {
  UseVectorMakers();
  // The current data are reset before any script runs, so a trial left by an earlier test cannot
  // answer for the missing one.
  HostResetCurrentData();
  CheckCase(
      {"probe(GetAnalogChannels()); probe(GetAnalogRate()); probe(GetAnalogName(1));"
       "probe(GetAnalogNum('A1')); probe(GetAnalogData(0, 0)); probe(GetAnalogDataBuffer(0));"
       "probe(NewAnalog('x')); probe(RenameAnalogChannel(0, 'x')); probe(SetAnalogData('x.txt'));"
       "AddC3DAngle('x'); probe(GetAngleNames());",
       "0 0.0 '' 0 0.0 [] FALSE FALSE FALSE {}"});
  // This call has a case of its own because it stops the script, and nothing after it would be
  // probed.
  CheckCase({"PutAnalogDataBuffer(fvec(1), 0);", "!Error in calling PutAnalogDataBuffer"});
}
