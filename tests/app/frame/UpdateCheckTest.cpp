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
#include "app/dialogs/ShellPrompts.h"

namespace apptest {
namespace {

// Serves one body to every request until destroyed, and keeps the request lines it received.
class LoopbackServer {
 public:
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
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  int Port() const { return port_; }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, n);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request.substr(0, request.find("\r\n")));
      }
      const std::string reply =
          "HTTP/1.0 " + status_ +
          "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body_.size()) +
          "\r\n\r\n" + body_;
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
};

TEST_F(UpdateCheck, ServersVersionAgainstThisProgramsOne) {
  struct Case {
    const char* body;
    bool newer;
    const char* version;
  };
  const Case cases[] = {
      {"2.0\n", true, "2.0"},  {"  1.95 \r\n", true, "1.95"}, {"10.0", true, "10.0"},
      {"1.9", false, "1.9"},   {"1.90", false, "1.90"},       {"1.10", false, "1.10"},
      {"1.9a", false, "1.9a"}, {"1.85", false, "1.85"},       {"inf", false, "inf"},
      {"0x10", false, "0x10"}, {"2.0.1", false, "2.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LoopbackServer server(c.body);
    UseHost("127.0.0.1:" + std::to_string(server.Port()));
    const size_t from = CapturedLog().size();
    wxString version = "stale";
    EXPECT_EQ(frame->CheckForUpdate(version), c.newer);
    EXPECT_EQ(version, c.version);
    EXPECT_EQ(Logged(from, "Varodyn is up-to-date !"), !c.newer);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /varodyn/version.txt HTTP/1.", 0), 0u) << requests[0];
  }
}

TEST_F(UpdateCheck, NoServerLogsBothErrors) {
  UseHost("127.0.0.1:" + std::to_string(ClosedPort()));
  size_t from = CapturedLog().size();
  wxString version = "stale";
  EXPECT_FALSE(frame->CheckForUpdate(version));
  EXPECT_EQ(version, "");
  EXPECT_TRUE(Logged(from, "Unable to read version info from 127.0.0.1"));
  EXPECT_TRUE(Logged(from, "Unable to find version info from 127.0.0.1"));

  // A server error is a failed read, not a version text.
  {
    LoopbackServer server("<html>missing</html>", "404 Not Found");
    UseHost("127.0.0.1:" + std::to_string(server.Port()));
    from = CapturedLog().size();
    EXPECT_FALSE(frame->CheckForUpdate(version));
    EXPECT_EQ(version, "");
    EXPECT_TRUE(Logged(from, "Unable to read version info from 127.0.0.1"));
    EXPECT_TRUE(Logged(from, "Unable to find version info from 127.0.0.1"));
  }

  // No host set: nothing is contacted, as when a name does not resolve.
  Config()->DeleteEntry("/Update/host");
  from = CapturedLog().size();
  EXPECT_FALSE(frame->CheckForUpdate(version));
  EXPECT_TRUE(Logged(from, "Unable to connect "));
  EXPECT_TRUE(Logged(from, "Unable to find version info from "));
}

TEST_F(UpdateCheck, CommandOffersTheNewVersion) {
  LoopbackServer server("2.0\n");
  UseHost("127.0.0.1:" + std::to_string(server.Port()));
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
  ShellQuestionPrompt() = saved;
  EXPECT_EQ(asked, std::vector<std::string>{
                       "Varodyn|A new version exists.\nDownload the new version 2.0"});
}

}  // namespace
}  // namespace apptest
