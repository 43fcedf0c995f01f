// The frame's list of polled processes, with fake processes that count how often they are asked
// to read: the 50 ms timer runs exactly while the list is not empty, and the idle handler asks
// every listed process and asks for more idle time while one still reads.
#include "AppTestSupport.h"

namespace apptest {
namespace {

class FakePolledProcess : public MyProcess {
 public:
  explicit FakePolledProcess(int pending = 0) : pending_(pending) {}
  bool HasInput() override {
    ++asked;
    if (pending_ == 0) return false;
    --pending_;
    return true;
  }
  int asked = 0;

 private:
  int pending_;
};

class ProcessList : public FrameWithBookTest {
 protected:
  bool Ticking() const { return frame->m_processTimer.IsRunning(); }
  // One idle event through the frame; whether more idle time was asked for.
  bool Idle() {
    wxIdleEvent idle;
    idle.SetEventObject(frame);
    frame->ProcessWindowEvent(idle);
    return idle.MoreRequested();
  }
};

TEST_F(ProcessList, TimerRunsAt50MsExactlyWhileAProcessIsListed) {
  FakePolledProcess first, second;
  EXPECT_FALSE(Ticking());
  frame->AddProcess(&first);
  ASSERT_TRUE(Ticking());
  EXPECT_EQ(frame->m_processTimer.GetInterval(), 50);
  EXPECT_FALSE(frame->m_processTimer.IsOneShot());
  EXPECT_EQ(frame->m_processTimer.GetId(), 7019);
  EXPECT_EQ(frame->m_processTimer.GetOwner(), frame);
  frame->AddProcess(&second);

  // The first one ends, and is removed again later (stopped, then its child ended).
  frame->RemoveProcess(&first);
  EXPECT_TRUE(Ticking());
  frame->RemoveProcess(&first);
  frame->RemoveProcess(nullptr);
  ASSERT_EQ(frame->GetProcesses().size(), 1u);
  EXPECT_EQ(frame->GetProcesses()[0], &second);
  EXPECT_TRUE(Ticking());
  frame->RemoveProcess(&second);
  EXPECT_FALSE(Ticking());
  EXPECT_TRUE(frame->GetProcesses().empty());

  // Listed again: the timer starts again.
  frame->AddProcess(&second);
  EXPECT_TRUE(Ticking());
  frame->RemoveProcess(&second);
  EXPECT_FALSE(Ticking());
}

TEST_F(ProcessList, IdleAsksEveryListedProcessAndWantsMoreWhileOneReads) {
  FakePolledProcess quiet, talking(2), unlisted(5);
  EXPECT_FALSE(Idle());
  EXPECT_EQ(unlisted.asked, 0);

  frame->AddProcess(&quiet);
  frame->AddProcess(&talking);
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(Idle());  // drained
  EXPECT_EQ(quiet.asked, 3);
  EXPECT_EQ(talking.asked, 3);

  frame->RemoveProcess(&quiet);
  frame->RemoveProcess(&talking);
  EXPECT_FALSE(Idle());
  EXPECT_EQ(quiet.asked, 3);
  EXPECT_EQ(talking.asked, 3);
  EXPECT_EQ(unlisted.asked, 0);
}

}  // namespace
}  // namespace apptest
