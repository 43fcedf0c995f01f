// The data built-ins over force plates, run as Zelt scripts over the small in-memory trial
// (100 frames, two analog channels at 10 samples per frame). ivec(n) is 0 .. n-1, fvec(n)
// 0.5 .. n-0.5 (DataCaseSupport.h).
#include <gtest/gtest.h>

#include <memory>

#include "C3DFile/geometry/Matrix2D.h"
#include "DataCaseSupport.h"

using namespace host_test;

class PlateBuiltins : public DataCaseTest {};

// A vector of the wrong length makes a call answer FALSE and change nothing; a vector or number of
// the wrong type stops the script. AddForcePlate takes 6 channels for type 2, and reading that
// plate back gives 8 entries, the last two 0. SetForcePlateInfo wants all 8 even for type 1, so
// its call with ivec(6) is refused.
TEST_F(PlateBuiltins, AddReadAndEdit) {
  const DataCase cases[] = {
      // Short vectors are refused: type 3 wants 8 channels, the others 6.
      {"probe(GetNbForcePlates()); probe(AddForcePlate(3, ivec(6), fvec(12), fvec(3)));"
       "probe(AddForcePlate(2, ivec(5), fvec(12), fvec(3))); probe(AddForcePlate(2, ivec(6), "
       "fvec(11), fvec(3)));"
       "probe(AddForcePlate(2, ivec(6), fvec(12), fvec(2))); probe(GetNbForcePlates());"
       "probe(AddForcePlate(3, ivec(8), fvec(12), fvec(3))); probe(AddForcePlate(2, ivec(6), "
       "fvec(12), fvec(3)));"
       "probe(GetNbForcePlates());",
       "0 FALSE FALSE FALSE FALSE 0 TRUE TRUE 2"},
      // The vectors are refilled in place, the type through the reference.
      {"VAR t := 0, c := ivec(1), k := fvec(1), o := fvec(1), b := AddForcePlate(2, ivec(6), "
       "fvec(12), fvec(3));"
       "probe(GetForcePlateInfo(0, *t, c, k, o)); probe(t); probe(c); probe(k); probe(o);",
       "TRUE 2 i[0,1,2,3,4,5,0,0] [0.5,1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5] "
       "[0.5,1.5,2.5]"},
      {"VAR t := 0, c := ivec(1), k := fvec(1), o := fvec(1), b := AddForcePlate(3, ivec(8), "
       "fvec(12), fvec(3));"
       "probe(GetForcePlateInfo(0, *t, c, k, o)); probe(t); probe(c);",
       "TRUE 3 i[0,1,2,3,4,5,6,7]"},
      // Nothing changes for a plate that does not exist.
      {"VAR t := 7, c := ivec(1), k := fvec(1), o := fvec(1), b := AddForcePlate(2, ivec(6), "
       "fvec(12), fvec(3));"
       "probe(GetForcePlateInfo(1, *t, c, k, o)); probe(GetForcePlateInfo(-1, *t, c, k, o));"
       "probe(t); probe(c); probe(k); probe(o);",
       "FALSE FALSE 7 i[0] [0.5] [0.5]"},
      // Eight channel entries whatever the type.
      {"VAR t := 0, c := ivec(1), k := fvec(1), o := fvec(1), b := AddForcePlate(2, ivec(6), "
       "fvec(12), fvec(3));"
       "probe(SetForcePlateInfo(0, 1, ivec(6), fvec(12), fvec(3))); probe(SetForcePlateInfo(0, 1, "
       "ivec(8), fvec(12), fvec(2)));"
       "probe(SetForcePlateInfo(1, 1, ivec(8), fvec(12), fvec(3))); probe(SetForcePlateInfo(0, 1, "
       "ivec(8), fvec(12), fvec(3)));"
       "b := GetForcePlateInfo(0, *t, c, k, o); probe(t);",
       "FALSE FALSE FALSE TRUE 1"},
      {"VAR b := AddForcePlate(2, fvec(6), fvec(12), fvec(3));",
       "!Error in function : AddForcePlate"},
      {"VAR b := SetForcePlateInfo(0, 1.0, ivec(8), fvec(12), fvec(3));",
       "!Error in function : SetForcePlateInfo"},
      {"VAR b := GetForcePlateInfo(0, 0, ivec(8), ivec(12), fvec(3));",
       "!Error in function : GetForcePlateInfo"},
  };
  // Each case counts its plates from 0: the third adds a type 3 plate and reads it back as plate
  // 0. They rely on Check to start each one without the plates of the case before.
  for (const DataCase& c : cases) Check(c);
}

TEST_F(PlateBuiltins, ForceDataAtEitherRate) {
  // 100 frames of 10 samples make 1000. The two remainders make neighbouring samples differ:
  // sample 3 holds 103 and 47, sample 4 holds 104 and 46. A read from the wrong sample therefore
  // shows.
  for (int s = 0; s < 1000; ++s) {
    trial->analog->Set(0, s, 100.0 + s % 7);
    trial->analog->Set(1, s, 50.0 - s % 5);
  }
  // The trial has two analog channels only, so the six channels of the plate use them in turn.
  const int channels[6] = {0, 1, 0, 1, 0, 1};
  const double corners[12] = {0, 0, 0, 400, 0, 0, 400, 600, 0, 0, 600, 0};
  const double origin[3] = {1, 2, 30};
  // Added through the host directly; the script only reads the plate.
  ASSERT_TRUE(HostAddForcePlate(2, channels, corners, origin));
  const ScriptRun run = RunMain(
      "VAR p := GetForcePlateData(0, TRUE), a := GetForcePlateData(0, FALSE);"
      "probe(p); probe(a); probe(GetForcePlateData(1, TRUE)); probe(GetForcePlateData(-1, "
      "FALSE));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // Nine rows of 100 elements each, one for each frame, as the first call asks for the point rate.
  const std::string nine =
      "{" + std::string("[#100],[#100],[#100],[#100],[#100],[#100],[#100],[#100],[#100]") + "}";
  EXPECT_EQ(Show(*Probed()[0]), nine);
  EXPECT_EQ(Show(*Probed()[2]) + Show(*Probed()[3]), "{}{}");
  // Row r, element j is the plate record's value r at that sample: at point rate frame j reads
  // analog sample 10 j.
  const std::unique_ptr<Matrix2D> analogRate(HostGetForcePlateData(0, false));
  auto& p = static_cast<CArray&>(*Probed()[0]);
  auto& a = static_cast<CArray&>(*Probed()[1]);
  ASSERT_EQ(a.size(), 9);
  for (int r = 0; r < 9; ++r) {
    ASSERT_EQ(a[r].size(), 1000) << r;
    // Takes both ends of the row and two places between, the last being sample 999.
    for (int j : {0, 3, 57, 999}) {
      EXPECT_EQ(static_cast<const double*>(a[r].data())[j], analogRate->Get(r, j)) << r << " " << j;
    }
    // Frame 3 must match sample 30, and the last frame, 99, sample 990: the first sample of each
    // frame, not a mean over its ten.
    for (int j : {0, 3, 99}) {
      EXPECT_EQ(static_cast<const double*>(p[r].data())[j], analogRate->Get(r, 10 * j))
          << r << " " << j;
    }
  }
  // With constant rows the comparisons above would hold for any sample, so two neighbours in row 2
  // must differ.
  EXPECT_NE(analogRate->Get(2, 3), analogRate->Get(2, 4));  // the rows hold the samples' own values
}

TEST_F(PlateBuiltins, ForceDataWantsABoolRate) {
  // The number 1 does not pass for TRUE. The script runs twice because each case looks for one
  // piece of the error text: the name of the function here, the reason in the next.
  CheckCase({"VAR d := GetForcePlateData(0, 1);", "!Error in function : GetForcePlateData"});
  CheckCase({"VAR d := GetForcePlateData(0, 1);", "!Wrong type or number of argument"});
}

TEST(PlatesWithoutTrial, AnswerNeutrally) {
  // This test has no fixture, so it has to provide ivec and fvec for its script itself.
  UseVectorMakers();
  // Makes sure that no trial is current. The built-ins then answer 0, FALSE or an empty array
  // instead of stopping the script, and the vector c passed for the channels keeps its one
  // element.
  HostResetCurrentData();
  CheckCase(
      {"VAR t := 0, c := ivec(1); probe(GetNbForcePlates()); probe(AddForcePlate(2, ivec(6), "
       "fvec(12), fvec(3)));"
       "probe(GetForcePlateInfo(0, *t, c, fvec(1), fvec(1))); probe(c); probe(GetForcePlateData(0, "
       "TRUE));",
       "0 FALSE FALSE i[0] {}"});
}
