// The console built-ins of the user-interface set, through the recording main frame.
#include <gtest/gtest.h>

#include "HostTestSupport.h"

using namespace host_test;

class OutputBuiltins : public HostTest {};

TEST_F(OutputBuiltins, NewOutputEmptiesTheLogLikeClearOutputAndNoOutputEverExists) {
  const ScriptRun run = RunMain(
      "ClearOutput(); CloseOutput(); NewOutput('x'); CreateOutput(3);\n"
      "probe(OutputExists()); CopyOutput(); SaveOutput('/tmp/out.txt');");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  const std::vector<std::string> expected = {"ClearLog", "ClearLog", "ClearLog", "ClearLog",
                                             "CopyLog", "SaveLog"};
  EXPECT_EQ(frame.calls, expected);
  ASSERT_EQ(Probed().size(), 1u);
  EXPECT_EQ(Probed()[0]->type(), kTypeBool);
  EXPECT_EQ(Probed()[0]->value(), 0.0);
  // The frame writes its Log to the output file name, which the call set.
  EXPECT_EQ(HostGetOutputFileName(), "/tmp/out.txt");
  EXPECT_TRUE(RunMain("SaveOutput(1);").runTimeError);
}

TEST(OutputWithoutWindow, ConsoleAndWindowProceduresDoNothing) {
  const ScriptRun run = RunMain(
      "NewOutput('x'); CopyOutput(); HideWindow(); ShowWindow(); MaximizeWindow();\n"
      "RestoreWindow(); MinimizeWindow(); probe(UpdateGauge(3, 'no gauge')); DeleteGauge();");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 1u);
  EXPECT_EQ(Probed()[0]->value(), 0.0);
}
