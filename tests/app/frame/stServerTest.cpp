// The single-instance server against hostile and clumsy launches of the same user: each is
// dropped and logged within about a second, the window's thread is never held, and a normal
// hand-over right after it is served.
#include <errno.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <thread>

#include "AppTestSupport.h"
#include "app/desktop/HandOverMessage.h"
#include "app/desktop/stClient.h"
#include "app/desktop/stServer.h"
#include "X11Windows.h"
#include "../../support/ModalBoxesFail.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;

std::string SocketPath() {
  return TestHome() + "/runtime/varodyn-server-test";
}

// A raw client: connects, sends bytes, keeps the connection open for hold (or with no hold ends
// its sending at once), then reads the answer (empty when the server closed without one).
std::string RawClient(const std::string& bytes, std::chrono::milliseconds hold = 0ms) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (hold.count() == 0) shutdown(fd, SHUT_WR);
    std::this_thread::sleep_for(hold);
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char c = 0;
    if (recv(fd, &c, 1, 0) == 1) answer = c;
  }
  close(fd);
  return answer;
}

// Runs work on another thread while this one keeps dispatching events, as the window's does;
// answers its result and how long the slowest gap between two dispatches was.
template <typename T>
T WhilePumping(std::function<T()> work, std::chrono::milliseconds* longestGap = nullptr) {
  std::future<T> result = std::async(std::launch::async, std::move(work));
  auto last = std::chrono::steady_clock::now();
  std::chrono::milliseconds gap{0};
  while (result.wait_for(0ms) != std::future_status::ready) {
    wxTheApp->Yield(true);
    const auto now = std::chrono::steady_clock::now();
    gap = std::max(gap, std::chrono::duration_cast<std::chrono::milliseconds>(now - last));
    last = now;
    std::this_thread::sleep_for(5ms);
  }
  if (longestGap) *longestGap = gap;
  return result.get();
}

// The header of a message announcing size bytes of path.
std::string Header(uint32_t size) {
  std::string h("VDHO", 4);
  h += kHandOverOpen;
  for (int shift = 24; shift >= 0; shift -= 8) h += char((size >> shift) & 0xff);
  return h;
}

class HandOverServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Create(SocketPath()));
  }
  // A normal hand-over of path, with events flowing here.
  bool HandOver(const std::string& path) {
    return WhilePumping<bool>([&] { return HandOverFile(SocketPath(), path); });
  }
  // The paths opened, once there are count of them (the opening follows the launch's
  // confirmation, on this thread), or after a few seconds.
  const std::vector<std::string>& Opened(size_t count) {
    for (int i = 0; i < 1000 && received.size() < count; ++i) {
      wxTheApp->Yield(true);
      std::this_thread::sleep_for(5ms);
    }
    return received;
  }

  std::vector<std::string> received;  // opened
  bool busy = false;
  stServer server{[this](const std::string& path) -> HandOverTaking {
    if (busy) return {};
    return [this, path] { received.push_back(path); };
  }};
};

TEST_F(HandOverServer, HostileOrClumsyLaunchesAreDroppedAndTheNextOneIsServed) {
  struct Case {
    const char* what;
    std::string bytes;
    std::chrono::milliseconds hold;
    const char* logged;
  };
  const Case cases[] = {
      {"junk", "GET / HTTP/1.0\r\n\r\nnot a hand-over at all", 0ms,
       "it is not a hand-over message"},
      {"a 4 GB path announced", Header(0xffffffffu), 1500ms, "longer than 4096"},
      {"one byte over the bound", Header(4097) + std::string(4097, 'x'), 0ms, "longer than 4096"},
      {"slow: the path never comes", Header(10) + "/tmp", 1500ms,
       "did not arrive within a second"},
      {"closed halfway", Header(10) + "/tmp", 0ms, "closed the connection"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    const std::string next = "/data/after " + std::to_string(++n) + ".c3d";
    std::chrono::milliseconds gap{0};
    // The bad launch and, while it still holds its connection, a good one.
    const std::pair<std::string, bool> answers = WhilePumping<std::pair<std::string, bool>>(
        [&] {
          auto bad = std::async(std::launch::async, [&] { return RawClient(c.bytes, c.hold); });
          std::this_thread::sleep_for(100ms);
          const bool handed = HandOverFile(SocketPath(), next);
          return std::make_pair(bad.get(), handed);
        },
        &gap);
    EXPECT_EQ(answers.first, "") << "no answer to a dropped message";
    EXPECT_TRUE(answers.second);
    EXPECT_EQ(Opened(size_t(n)).back(), next);
    // In the Log pane (the frame's standard output), not in a box that would refuse the next
    // hand-over while it is open.
    std::cout.flush();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("A hand-over from another launch was dropped: "), std::string::npos);
    EXPECT_NE(said.find(c.logged), std::string::npos) << said;
    // The window's thread kept dispatching while the bad launch held on (1.5 s for the slow ones).
    EXPECT_LT(gap.count(), 2000);
  }
  EXPECT_EQ(received.size(), std::size(cases));
}

TEST_F(HandOverServer, WellFormedPathsArriveByteForByteAndABusyWindowSaysSo) {
  const std::string odd = std::string("/tmp/\xff\xfe") + '\0' + "x.c3d";
  EXPECT_TRUE(HandOver(""));
  EXPECT_TRUE(HandOver(odd));
  EXPECT_TRUE(HandOver(std::string(4096, 'a')));
  EXPECT_FALSE(HandOver(std::string(4097, 'a'))) << "the launch does not send what is refused";
  EXPECT_EQ(Opened(3), (std::vector<std::string>{"", odd, std::string(4096, 'a')}));
  busy = true;
  EXPECT_FALSE(HandOver("/tmp/a.c3d"));
  EXPECT_EQ(received.size(), 3u) << "refused: nothing left to open later";
}

// Launches that connect and then send nothing, or only part of a message, hold no one up: a
// launch beside thirty of them, or beside two hundred (more than the server reads at once, so
// that the oldest give way), is answered as if they were not there, and the window opens its
// file, not a busy question.
TEST_F(HandOverServer, ALaunchBesideIdleOrSlowConnectionsIsServedWithinHalfASecond) {
  // Both ends of 200 connections live in this process: room for them under a small limit.
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  if (files.rlim_cur < 1024 && files.rlim_max > files.rlim_cur) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 1024);
    setrlimit(RLIMIT_NOFILE, &files);
  }
  for (const int count : {30, 200}) {
    SCOPED_TRACE(std::to_string(count) + " connections open");
    received.clear();
    std::vector<int> idle;
    for (int i = 0; i < count; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      ASSERT_GE(fd, 0) << "out of file descriptors";
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        continue;
      }
      if (i % 2) {
        const std::string part = Header(20).substr(0, 6);
        EXPECT_EQ(send(fd, part.data(), part.size(), MSG_NOSIGNAL), ssize_t(part.size()));
      }
      idle.push_back(fd);
    }
    EXPECT_EQ(int(idle.size()), count) << "the server stopped taking connections";
    std::this_thread::sleep_for(100ms);
    const std::string path = "/data/beside " + std::to_string(count) + " idle.c3d";
    // A launch held up behind the crowd past its deadline, or turned away for it, is not
    // handed over at all: being taken is what shows the crowd did not stand in its way.
    EXPECT_TRUE(HandOver(path));
    EXPECT_EQ(Opened(1), std::vector<std::string>{path});
    for (int fd : idle) close(fd);
  }
}

// A window whose thread is held up by other work answers too late: the launch hears that it is
// busy, and the window, getting to the hand-over afterwards, takes nothing.
TEST_F(HandOverServer, AHandOverAnsweredTooLateIsNotTakenLater) {
  auto late = std::async(std::launch::async, [] { return HandOverFile(SocketPath(), "/tmp/a.c3d"); });
  ASSERT_EQ(late.wait_for(10s), std::future_status::ready) << "no events flow here meanwhile";
  EXPECT_FALSE(late.get());
  // The window's calls run in order: the late one has had its turn before the next is taken.
  EXPECT_TRUE(HandOver("/tmp/b.c3d"));
  EXPECT_EQ(Opened(1), std::vector<std::string>{"/tmp/b.c3d"});
}

// A launch that sent its file and never confirmed the window's answer (it gave up before the
// answer came: its deadline passed while the window was stopped, or it was killed): the window
// opens nothing of it, and logs why; the next launch is served.
TEST_F(HandOverServer, AFileWhoseLaunchGaveUpIsNotOpened) {
  testing::internal::CaptureStdout();
  const std::string answer =
      WhilePumping<std::string>([] { return RawClient(EncodeHandOver("/tmp/given up.c3d")); });
  EXPECT_TRUE(HandOver("/tmp/next.c3d"));
  EXPECT_EQ(Opened(1), std::vector<std::string>{"/tmp/next.c3d"}) << "answered " << answer;
  wxTheApp->Yield(true);
  std::cout.flush();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("A hand-over from another launch was dropped: the launch gave up"),
            std::string::npos)
      << said;
}

// Launches that read the window's answer and never confirm it (stopped or broken in between)
// are dropped once a launch would have given up: as many of them as the window answers at once
// leave no later launch busy, and a confirmation sent after the drop fails and opens nothing.
// The server here allows 300 ms for a confirmation instead of a launch's 4 s.
TEST(HandOverConfirmation, LaunchesThatNeverConfirmAreDroppedAndFreeTheirPlaces) {
  const std::string socketPath = TestHome() + "/runtime/varodyn-confirm-test";
  std::vector<std::string> opened;
  stServer server(
      [&opened](const std::string& path) -> HandOverTaking {
        return [&opened, path] { opened.push_back(path); };
      },
      300ms);
  ASSERT_TRUE(server.Create(socketPath));
  // As many as the server answers at once, more than enough to turn every launch away for good
  // while they held their places.
  constexpr int kSilent = 64;
  struct Silent {
    char answer = 0;
    bool ended = false;        // the window closed the connection
    bool lateRefused = false;  // the confirmation sent afterwards failed
  };
  testing::internal::CaptureStdout();
  const std::vector<Silent> silent = WhilePumping<std::vector<Silent>>([&] {
    std::vector<int> fds;
    for (int i = 0; i < kSilent; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        continue;
      }
      const std::string message = EncodeHandOver("/data/silent " + std::to_string(i) + ".c3d");
      send(fd, message.data(), message.size(), MSG_NOSIGNAL);
      fds.push_back(fd);
    }
    std::vector<Silent> result(fds.size());
    // The answer, then the end of the connection: waited for, with a bound that only keeps a
    // server that never drops them from hanging the suite.
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    // A byte (1), the end of the connection (0), or nothing before giving up (-1).
    const auto next = [&giveUp](int fd, char* c) {
      while (std::chrono::steady_clock::now() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) == 1) return recv(fd, c, 1, 0);
      }
      return ssize_t(-1);
    };
    for (size_t i = 0; i < fds.size(); ++i) {
      char c = 0;
      if (next(fds[i], &c) == 1) result[i].answer = c;
      result[i].ended = next(fds[i], &c) == 0;
      result[i].lateRefused = send(fds[i], &kHandOverConfirm, 1, MSG_NOSIGNAL) < 0;
    }
    for (int fd : fds) close(fd);
    return result;
  });
  ASSERT_EQ(int(silent.size()), kSilent);
  for (size_t i = 0; i < silent.size(); ++i) {
    SCOPED_TRACE("silent launch " + std::to_string(i));
    EXPECT_EQ(silent[i].answer, kHandOverTaken);
    EXPECT_TRUE(silent[i].ended);
    EXPECT_TRUE(silent[i].lateRefused);
  }
  // A real launch now is taken, and its file is the only one opened.
  EXPECT_TRUE(WhilePumping<bool>([&] { return HandOverFile(socketPath, "/data/real.c3d"); }));
  for (int i = 0; i < 1000 && opened.empty(); ++i) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(5ms);
  }
  wxTheApp->Yield(true);
  std::cout.flush();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(opened, std::vector<std::string>{"/data/real.c3d"});
  EXPECT_NE(said.find("A hand-over from another launch was dropped: the launch gave up before it "
                      "confirmed the window's answer."),
            std::string::npos)
      << said;
}

TEST(HandOverWindow, AModalDialogRefusesTheHandOver) {
  const LetModalWindowsShow shown;
  wxDialog dialog(nullptr, wxID_ANY, "modal");
  bool refused = false;
  dialog.CallAfter([&] {
    refused = !TakeHandOver("");
    dialog.EndModal(wxID_OK);
  });
  dialog.ShowModal();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(TakeHandOver(""));
}

// The toolkit's message box is the desktop's own window, which no top-level dialog reports as
// modal (the file-association question at start-up is one): it refuses the hand-over too. Taken,
// the hand-over brought the window forward from inside the box's loop and ended the program.
TEST(HandOverWindow, AMessageBoxRefusesTheHandOver) {
  const LetModalWindowsShow shown;
  wxFrame window(nullptr, wxID_ANY, "Varodyn 1.9");
  window.Show();
  wxTheApp->SetTopWindow(&window);
  bool refused = false, closed = false;
  wxTimer tick;
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (closed || TitledWindowRect("Hand-over box").IsEmpty()) return;
    refused = !TakeHandOver("");
    closed = CloseTitledWindow("Hand-over box");
  });
  tick.Start(20);
  wxMessageBox("open", "Hand-over box", wxOK, &window);
  tick.Stop();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(TakeHandOver("")) << "taken again once the box is gone";
  wxTheApp->SetTopWindow(nullptr);
}

// Past the launch's deadline the window reads only a confirmation sent before; one the launch
// sends from then on (it was stopped, and goes on) fails at once, while the window still holds
// the connection, so that the launch reports its file not taken rather than taken and never
// opened.
TEST(HandOverMessage, PastTheDeadlineOnlyAConfirmationSentBeforeCounts) {
  for (bool sentBefore : {true, false}) {
    SCOPED_TRACE(sentBefore ? "confirmed in time" : "not confirmed");
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    const int window = fds[0], launch = fds[1];
    if (sentBefore) ASSERT_EQ(send(launch, &kHandOverConfirm, 1, MSG_NOSIGNAL), 1);
    EXPECT_EQ(ConfirmedBeforeShut(window), sentBefore);
    errno = 0;
    EXPECT_LT(send(launch, &kHandOverConfirm, 1, MSG_NOSIGNAL), 0);
    EXPECT_EQ(errno, EPIPE);
    close(window);
    close(launch);
  }
}

TEST(HandOverMessage, NamesAreEscapedByteForByte) {
  EXPECT_EQ(EscapedBytes(std::string("/t\\mp/\xff") + '\0' + "\n\xc3\xa9.c3d"),
            "/t\\x5cmp/\\xff\\x00\\x0a\\xc3\\xa9.c3d");
}

}  // namespace
}  // namespace apptest
