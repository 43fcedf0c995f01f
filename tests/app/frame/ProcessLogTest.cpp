// A child process in the real frame: listed while it runs, its lines polled by the frame's idle
// handler into the "Log" page in blue and red, its end in light grey, and the list and the
// timer empty again afterwards.
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <iostream>

#include "AppTestSupport.h"
#include "interp/process/CExeProcess.h"

namespace apptest {
namespace {

class ProcessLog : public FrameWithBookTest {
 protected:
  void Idle() {
    wxIdleEvent idle;
    idle.SetEventObject(frame);
    frame->ProcessWindowEvent(idle);
  }
  wxColour ColourAt(long position) {
    wxTextAttr style;
    return frame->m_logText->GetStyle(position, style) ? style.GetTextColour() : wxColour();
  }
};

TEST_F(ProcessLog, ChildLinesReachTheLogInTheirColours) {
  frame->m_logText->Clear();
  auto* process = new CExeProcess(frame->GetProcessHost(), frame->GetProcessConsole(), "/bin/sh",
                                  "-c 'echo out; sleep 0.1; echo err >&2; sleep 0.1'");
  ASSERT_TRUE(process->Start());
  EXPECT_EQ(frame->GetProcesses().size(), 1u);
  EXPECT_TRUE(frame->m_processTimer.IsRunning());
  wxStopWatch clock;
  while (process->IsRunning() && clock.Time() < 10000) {
    Idle();
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  ASSERT_FALSE(process->IsRunning());
  process->Release();
  std::cout << "after" << std::endl;
  EXPECT_EQ(frame->m_logText->GetValue(), "out\nerr\n/bin/sh : done.\nafter\n");
  EXPECT_EQ(ColourAt(1), *wxBLUE);
  EXPECT_EQ(ColourAt(5), *wxRED);
  EXPECT_EQ(ColourAt(10), *wxLIGHT_GREY);
  EXPECT_EQ(ColourAt(26), *wxBLACK);
  EXPECT_TRUE(frame->GetProcesses().empty());
  EXPECT_FALSE(frame->m_processTimer.IsRunning());
}

}  // namespace
}  // namespace apptest
