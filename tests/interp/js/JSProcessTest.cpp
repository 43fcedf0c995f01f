// The Process object: without a process, a command that cannot be prepared, a child started
// from a script whose lines still reach the console after the run, and receivers of another
// kind.
#include <gtest/gtest.h>

#include "JSTestSupport.h"
#include "ProcessTestSupport.h"

namespace {

// A frame that lists the processes of its scripts and gives them a console.
class ProcessJSFrame : public RecordingJSFrame {
 public:
  ProcessHost* GetProcessHost() override { return &host; }
  wxTextCtrl* GetProcessConsole() override { return console.text; }
  PollingHost host;
  ConsoleWindow console;
};

TEST(JSProcess, WithoutAProcessEveryMethodIsNeutral) {
  RecordingJSFrame frame;
  EXPECT_EQ(EvalJSSource("var p = new Process(), q = Process();"
                         "r = [p.open(), p.is_open(), p.send('x'), p.close(), q.is_open(),"
                         " Object.keys(p).length, p instanceof Process].map(String)",
                         &frame),
            "undefined,false,0,undefined,false,0,true");
  EXPECT_EQ(frame.errors, "");
}

TEST(JSProcess, ACommandThatCannotBePreparedIsReported) {
  RecordingJSFrame frame;
  EXPECT_EQ(EvalJSSource("var p = new Process(''), q = new Process('no-such-program-104', '-x');"
                         "r = [p.open(), q.is_open(), q.send('a')].map(String)",
                         &frame),
            "undefined,false,0");
  EXPECT_EQ(frame.errors, "cannot open process : \ncannot open process : no-such-program-104\n");
}

TEST(JSProcess, AStartedChildReportsAfterTheRunUntilItEnds) {
  ProcessJSFrame frame;
  EXPECT_EQ(EvalJSSource("var p = new Process('/bin/sh', \"-c 'read a; echo got $a; echo oops "
                         ">&2'\"), n = new Process('/bin/sh');"
                         "r = [p.send('early'), p.open(), p.is_open(), p.send('abcd')]"
                         ".map(String)",
                         &frame),
            "0,1,true,1");
  // The run's state is gone; the process goes on being polled until its child ends.
  ASSERT_TRUE(PumpUntil([&] { return frame.host.listed.empty(); }, &frame.host));
  EXPECT_EQ(frame.console.text->GetValue(), "got abcd\noops\n/bin/sh : done.\n");
  EXPECT_EQ(frame.errors, "");
}

TEST(JSProcess, CloseStopsReportingAndMethodsCheckTheirReceiver) {
  ProcessJSFrame frame;
  EXPECT_EQ(EvalJSSource("var p = new Process('/bin/sh', \"-c 'sleep 0.2; echo late'\");"
                         "r = [p.open(), p.close(), p.is_open(), p.send('x'), p.close()]"
                         ".map(String);"
                         "try { p.open.call({}); } catch (e) { r += ' ' + e.message; }",
                         &frame),
            "1,1,false,0,1 not a Process");
  EXPECT_TRUE(frame.host.listed.empty());
  EXPECT_EQ(frame.console.text->GetValue(), "/bin/sh : done.\n");
  // The child goes on and ends later, reaching nothing that was released.
  wxStopWatch clock;
  while (clock.Time() < 400) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  EXPECT_EQ(frame.console.text->GetValue(), "/bin/sh : done.\n");
}

}  // namespace
