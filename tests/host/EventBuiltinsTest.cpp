// The data built-ins over events, run as Zelt scripts over the small in-memory trial (100
// frames). Extended-event context 0 is "Left", 1 "Right".
#include <gtest/gtest.h>

#include "DataCaseSupport.h"
#include "host/DataBuiltins.h"

using namespace host_test;

class EventBuiltins : public DataCaseTest {};

TEST_F(EventBuiltins, ListAddAndDelete) {
  const DataCase cases[] = {
      // A Real frame is truncated.
      {"probe(SetEventPosition(12.9, 'x')); probe(GetEventPositions()); probe(GetEventNames());"
       "probe(GetEventPosition('X')); probe(GetEventNumber());",
       "TRUE {12} {'x'} 12 1"},
      {"VAR i, b; FOR i := 1 TO 18 DO b := SetEventPosition(i, 'e'); END;"
       "probe(SetEventPosition(50, 'nineteenth')); probe(GetEventNumber()); "
       "probe(GetEventPosition('nineteenth'));",
       "FALSE 18 -1"},
      // Header events first; contexts count in the extended events alone.
      {"VAR b := SetEventPosition(10, 'Heel'); b := SetEventPosition(40, 'Toe');"
       "probe(SetEventPositionEx(25.5, 'Strike', 1, 0)); probe(GetEventContexts());"
       "probe(GetEventContext(0)); probe(GetEventContext(1)); probe(GetEventNames());"
       "probe(GetEventPositions()); probe(GetEventName(2)); probe(GetEventName(3)); "
       "probe(GetEventNumber());",
       "TRUE {'Header','Header','Right'} 'Right' '' {'Heel','Toe','Strike'} {10,40,25} 'Strike' '' "
       "3"},
      // Extended names match exactly; a header event at the frame comes first.
      {"VAR b := SetEventPositionEx(30, 'Off', 0, 0); probe(GetEventPosition('off'));"
       "probe(GetEventPosition('Off')); probe(GetEventNameFromFrame(30)); b := "
       "SetEventPosition(30, 'H');"
       "probe(GetEventNameFromFrame(30)); probe(GetEventNameFromFrame(31));",
       "-1 30 'Off' 'H' ''"},
      // Only header events are deleted, the first at the frame.
      {"VAR b := SetEventPositionEx(20, 'ext', 0, 0); b := SetEventPosition(20, 'h1');"
       "b := SetEventPosition(20, 'h2'); probe(DeleteEvent(20)); probe(GetEventNames());"
       "probe(DeleteEvent(20)); probe(DeleteEvent(20)); probe(GetEventNames());",
       "TRUE {'h2','ext'} TRUE FALSE {'ext'}"},
      // Names found before do not stay in the reused value.
      {"VAR i, b := SetEventPosition(5, 'a'); FOR i := 0 TO 1 DO probe(GetEventName(i));"
       "probe(GetEventNameFromFrame(5 + i)); END;",
       "'a' 'a' '' ''"},
      {"probe(SetEventPositionEx(101, 'late', 0, 0)); probe(GetEventNumber());", "FALSE 0"},
      {"VAR b := SetEventPositionEx(1, 'x', 1.0, 0);", "!Error in function : SetEventPositionEx"},
      {"VAR b := SetEventPosition(1, 2);", "!Error in function : SetEventPosition"},
      {"VAR b := DeleteEvent(1.0);", "!Error in function : DeleteEvent"},
      {"VAR s := GetEventContext('0');", "!Error in function : GetEventContext"},
  };
  for (const DataCase& c : cases) Check(c);
}

TEST_F(EventBuiltins, AnEventAtANegativeFrameCountsButIsNotListed) {
  ASSERT_TRUE(HostAddHeaderEvent(3, "h"));
  ASSERT_TRUE(HostAddEvent(5, "gone", 0, 0));
  trial->extEvents->items[0]->id = -1;  // moved out of the trial by a cut
  CheckCase(
      {"probe(GetEventNumber()); probe(GetEventContexts()); probe(GetEventNames());"
       "probe(GetEventPositions()); probe(GetEventName(1));",
       "2 {'Header','Left'} {'h'} {3} ''"});
}

TEST_F(EventBuiltins, AFrameSlotHoldingNothingStopsTheCall) {
  // Scripts always fill the slot (a Nil when the argument is left out); a node registered
  // without it is the one way to reach the check.
  for (ZeltCallback callback :
       {data_builtins::SetEventPosition, data_builtins::SetEventPositionEx}) {
    XUserFunction node("SetEventPosition", callback, 0, 0);
    ResetRunTimeError();
    testing::internal::CaptureStderr();
    EXPECT_EQ(node.callback(&node), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(GetRunTimeError());
    ResetRunTimeError();
    EXPECT_NE(errors.find("Wrong number of argument"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Error in function : SetEventPosition"), std::string::npos) << errors;
  }
  EXPECT_EQ(HostGetEventCount(), 0);
}

TEST(EventsWithoutTrial, AnswerNeutrally) {
  HostResetCurrentData();
  CheckCase(
      {"probe(GetEventNumber()); probe(GetEventNames()); probe(GetEventContexts());"
       "probe(SetEventPosition(1, 'x')); probe(GetEventPosition('x'));"
       "probe(GetEventNameFromFrame(1)); probe(GetEventContext(0)); probe(DeleteEvent(1));",
       "0 {} {} FALSE -1 '' '' FALSE"});
}
