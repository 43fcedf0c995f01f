// The update check against an HTTP server of the test on the loopback address: nothing outside
// the machine is ever contacted.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"
#include "ShellTestSupport.h"
#include "app/desktop/VersionFetch.h"
#include "app/dialogs/ShellPrompts.h"

namespace apptest {
namespace {

// Serves one body to every request until destroyed, and keeps the request lines it received.
class LoopbackServer {
 public:
  // The braces leave the port at 0, so bind lets the system pick a free one, and getsockname
  // writes the chosen number back into the same structure for Port(). Tests can therefore run side
  // by side without agreeing on a port.
  explicit LoopbackServer(std::string body, std::string status = "200 OK")
      : body_(std::move(body)), status_(std::move(status)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no loopback server";
    port_ = ntohs(address.sin_port);
    // Started last, once fd_ is listening. A client that connects before the first poll waits in
    // the listen queue, so a test may use Port() as soon as the constructor returns.
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: the flag ends the loop in Serve, join waits until the thread is out of it,
  // and the descriptor is closed after that. Closing first would leave Serve polling a number the
  // system may already have given to something else.
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  int Port() const { return port_; }
  // Returns a copy made under the lock, as Serve may be adding a line on its own thread.
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms limit is what lets the loop look at stop_ again. A plain accept would block with
      // no client, and the join in the destructor would never return.
      if (poll(&p, 1, 20) <= 0) continue;
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      // The request head may arrive in several pieces, so reading goes on until the blank line
      // that ends it. A closed or failed connection ends the loop with whatever has come so far.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, n);
      }
      {
        // Recorded before the reply is sent, so a test that already has its answer is sure to find
        // the request in the list.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request.substr(0, request.find("\r\n")));
      }
      const std::string reply =
          "HTTP/1.0 " + status_ +
          "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body_.size()) +
          "\r\n\r\n" + body_;
      // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return.
      // Without it SIGPIPE would end the whole test program, for instance when a client stops
      // reading a very long body.
      send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  std::string body_;
  std::string status_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

// A loopback port on which nothing listens.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  // The port was bound but never listened on, and closing gives it back, so a connection to that
  // number is refused at once instead of waiting for a timeout.
  close(fd);
  return ntohs(address.sin_port);
}

class UpdateCheck : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeFrame();
  }
  void UseHost(const std::string& host) { Config()->Write("/Update/host", wxString(host)); }
  // Starts the check and lets events flow until its answer came: whether newer, and the version.
  std::pair<bool, wxString> Check() {
    bool answered = false;
    std::pair<bool, wxString> answer{false, "never answered"};
    frame->CheckForUpdate([&](bool newer, const wxString& version) {
      answered = true;
      answer = {newer, version};
    });
    // The answer arrives while events are being handled, so the loop yields until the callback has
    // set the flag. It gives up after 2000 turns of 5 ms, about ten seconds, and the text "never
    // answered" then fails the caller's comparison.
    for (int i = 0; i < 2000 && !answered; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    return answer;
  }
};

TEST_F(UpdateCheck, OnlyAVersionNumberInTheExpectedFormIsCompared) {
  struct Case {
    const char* body;
    bool newer;
    const char* version;  // as handed back; empty when it was not a version number
  };
  // The number is compared as a decimal, not part by part: "1.10" counts as 1.1 and is older than
  // "1.9", while "1.95" is newer. Exponents, signs, hex, a second point, a comma, a bare trailing
  // point and overlong digits are refused, not read up to the bad character.
  const Case cases[] = {
      {"2.0\n", true, "2.0"},  {"  1.95 \r\n", true, "1.95"}, {"10.0", true, "10.0"},
      {"1.9", false, "1.9"},   {"1.90", false, "1.90"},       {"1.10", false, "1.10"},
      {"1.85", false, "1.85"}, {"3", true, "3"},
      {"1.9a", false, ""},     {"inf", false, ""},            {"0x10", false, ""},
      {"2.0.1", false, ""},    {"12345678901234567890", false, ""}, {"1.", false, ""},
      {"+2.0", false, ""},     {"2,0", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LoopbackServer server(c.body);
    UseHost("127.0.0.1:" + std::to_string(server.Port()));
    const size_t from = CapturedLog().size();
    EXPECT_EQ(Check(), std::make_pair(c.newer, wxString(c.version)));
    // Each body has one of three outcomes: "2.0" is newer and logs neither message, "1.9" is a
    // version but not newer and logs that the program is up-to-date, "1.9a" is refused and logs
    // that instead.
    const bool isVersion = *c.version != 0;
    EXPECT_EQ(Logged(from, "Varodyn is up-to-date !"), isVersion && !c.newer);
    bool refused = false;
    for (size_t i = from; i < CapturedLog().size(); ++i)
      refused = refused || CapturedLog()[i].find("is not a version number") != std::string::npos;
    EXPECT_EQ(refused, !isVersion);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "GET /varodyn/version.txt HTTP/1.0");
  }
}

TEST_F(UpdateCheck, NoServerLogsBothErrors) {
  UseHost("127.0.0.1:" + std::to_string(ClosedPort()));
  size_t from = CapturedLog().size();
  EXPECT_EQ(Check(), std::make_pair(false, wxString()));
  EXPECT_TRUE(Logged(from, "Unable to connect 127.0.0.1"));
  EXPECT_TRUE(Logged(from, "Unable to find version info from 127.0.0.1"));

  // A server error, or an answer longer than a version can be, is a failed read.
  for (const auto& [body, status] : {std::make_pair(std::string("<html>missing</html>"),
                                                    std::string("404 Not Found")),
                                     std::make_pair(std::string(65, '1'), std::string("200 OK")),
                                     std::make_pair(std::string(400000, '1'),
                                                    std::string("200 OK"))}) {
    // The 65 digits would pass as plain digits, so it is their length that fails the read. The
    // 20-digit body of the test above is still read and is refused later, as not being a version
    // number.
    LoopbackServer server(body, status);
    UseHost("127.0.0.1:" + std::to_string(server.Port()));
    from = CapturedLog().size();
    EXPECT_EQ(Check(), std::make_pair(false, wxString()));
    EXPECT_TRUE(Logged(from, "Unable to read version info from 127.0.0.1"));
    EXPECT_TRUE(Logged(from, "Unable to find version info from 127.0.0.1"));
  }

  // A host that is no host name: nothing is contacted.
  UseHost("127.0.0.1/x?y=1 HTTP/1.0");
  from = CapturedLog().size();
  EXPECT_EQ(Check(), std::make_pair(false, wxString()));
  EXPECT_TRUE(Logged(from, "Unable to find version info from 127.0.0.1/x?y=1 HTTP/1.0"));

  // No host set: said plainly, not as a failure with a blank host.
  UseHost("");
  from = CapturedLog().size();
  EXPECT_EQ(Check(), std::make_pair(false, wxString()));
  EXPECT_TRUE(Logged(from, "No update server is set (setting \"/Update/host\"): unable to check "
                           "for a new version"));
  EXPECT_FALSE(Logged(from, "Unable to find version info from "));
}

// A server that answers one byte at a time, slowly, is given up at the overall deadline, and
// the window's thread keeps running meanwhile (the check runs on a thread of its own).
TEST_F(UpdateCheck, ADrippingServerIsGivenUpAtTheDeadline) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // These checks leave the test on failure, so they stand before the thread is started: destroying
  // a std::thread that was not joined ends the program.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  std::atomic<bool> stop{false};
  std::thread drip([&] {
    const int client = accept(fd, nullptr, nullptr);
    const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
    send(client, head.data(), head.size(), MSG_NOSIGNAL);
    // Ten bytes, 300 ms apart, then the connection is held open: a deadline per read would
    // wait for over three seconds.
    for (int i = 0; i < 10 && !stop && send(client, "1", 1, MSG_NOSIGNAL) == 1; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    close(client);
  });
  const auto start = std::chrono::steady_clock::now();
  const VersionFetch fetched =
      FetchVersionText("127.0.0.1", ntohs(address.sin_port), std::chrono::milliseconds(700));
  // Taken before the thread is told to stop and joined, so its winding down is not counted in the
  // measured time.
  const auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  drip.join();
  close(fd);
  EXPECT_EQ(fetched.outcome, VersionFetch::kNoAnswer);
  // Some of the "1" bytes did arrive before the deadline, but a cut-off answer is dropped whole.
  // Half a version number could otherwise pass for a real one.
  EXPECT_EQ(fetched.body, "");
  // The 300 ms gaps are shorter than the 700 ms allowed, so a limit per read would not trip until
  // the bytes stop, after some 3 seconds. The bound of 2.5 seconds lies between the two behaviours
  // and leaves room for a slow machine.
  EXPECT_LT(took, std::chrono::milliseconds(2500)) << "the deadline is overall, not per read";
}

TEST_F(UpdateCheck, CommandOffersTheNewVersion) {
  LoopbackServer server("2.0\n");
  UseHost("127.0.0.1:" + std::to_string(server.Port()));
  // The prompt is shared by the whole program and its replacement refers to locals of this test,
  // so the saved one must be put back before they go out of scope.
  const ShellQuestion saved = ShellQuestionPrompt();
  std::vector<std::string> asked;
  ShellQuestionPrompt() = [&](const wxString& text, const wxString& caption, long style,
                              wxWindow* parent) {
    asked.push_back((caption + "|" + text).utf8_string());
    EXPECT_EQ(style, wxYES_NO);
    EXPECT_EQ(parent, frame);
    return wxNO;
  };
  wxCommandEvent event(wxEVT_MENU, kIdCheckForUpdate);
  frame->ProcessWindowEvent(event);
  // The command returns before the server has answered, so the question comes up during one of
  // these yields. The wait has the same ten-second bound as Check.
  for (int i = 0; i < 2000 && asked.empty(); ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  ShellQuestionPrompt() = saved;
  EXPECT_EQ(asked, std::vector<std::string>{
                       "Varodyn|A new version exists.\nDownload the new version 2.0"});
}

}  // namespace
}  // namespace apptest
