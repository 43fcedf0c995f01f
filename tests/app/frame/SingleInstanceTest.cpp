// The single instance: the lock and the socket in the user's private folder, what a later launch
// decides and sends, and what the running window does with a hand-over. The test process is the
// running window; later launches are separate processes (the program, or a client of the same
// hand-over code that prints what it would show), run while this process keeps answering.
#include <sys/stat.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>

#include "AppTestSupport.h"
#include "ShellTestSupport.h"
#include "app/SingleInstance.h"
#include "app/stServer.h"
#include "platform/ProcessLocale.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

std::string RuntimeFolder() {
  return TestHome() + "/runtime";
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

wxString Quoted(const wxString& text) {
  return "\"" + text + "\"";
}

// Runs a later launch to its end, this process's events flowing meanwhile; its output lines.
std::vector<std::string> Launch(const wxString& command) {
  wxArrayString output, errors;
  wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
  return Strings(output);
}

// Lets this process's events run until done() holds (a bound keeps a failure from hanging).
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    wxYield();
    wxMilliSleep(5);
  }
  return done();
}

class SingleInstanceTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // File names are UTF-8 in the program's process; so they are in this one.
    platform::KeepNumbersAndTextLocale();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    savedRuntime = runtime ? runtime : "";
  }
  void TearDown() override {
    setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    FrameTest::TearDown();
    EXPECT_TRUE(Entries(RuntimeFolder()).empty()) << "the lock and the socket are gone";
  }

  std::string savedRuntime;
};

TEST_F(SingleInstanceTest, LockAndSocketArePrivateAndLiveAsLongAsTheInstance) {
  {
    SingleInstance instance;
    ASSERT_EQ(instance.Claim(), SingleInstance::Role::Running);
    const wxString name = "Varodyn.Application-" + wxGetUserId();
    EXPECT_EQ(SingleInstanceName(), name);
    EXPECT_EQ(instance.LockPath(), RuntimeFolder() + "/" + name);
    // What a crashed instance left at the socket's path is replaced.
    wxFFile(instance.SocketPath(), "w").Write("stale");
    ASSERT_TRUE(instance.Serve());
    EXPECT_EQ(Entries(RuntimeFolder()),
              (std::vector<std::string>{name.utf8_string(), (name + ".socket").utf8_string()}));
    struct stat lock, socket;
    ASSERT_EQ(lstat(instance.LockPath().utf8_str(), &lock), 0);
    ASSERT_EQ(lstat(instance.SocketPath().utf8_str(), &socket), 0);
    EXPECT_TRUE(S_ISREG(lock.st_mode));
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(lock.st_mode & 077, 0u);
    EXPECT_EQ(socket.st_mode & 077, 0u);
  }
  EXPECT_TRUE(Entries(RuntimeFolder()).empty());
}

// "/File/one_instance" is read without recording a default; off, nothing is made.
TEST_F(SingleInstanceTest, TheSettingDecidesWhetherALockAndASocketAreMade) {
  Config()->SetRecordDefaults(true);
  struct Case {
    const char* stored;
    bool serving;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"1", true}, Case{"0", false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    if (c.stored)
      Config()->Write("/File/one_instance", c.stored);
    else
      Config()->DeleteEntry("/File/one_instance");
    std::unique_ptr<SingleInstance> instance;
    bool busy = false;
    EXPECT_TRUE(KeepSingleInstance(Config(), "", &instance, [&] { busy = true; }));
    EXPECT_FALSE(busy);
    EXPECT_EQ(instance && instance->Serving(), c.serving);
    EXPECT_EQ(Entries(RuntimeFolder()).size(), c.serving ? 2u : 0u);
    EXPECT_EQ(Stored("/File/one_instance"), c.stored ? c.stored : "<missing>");
  }
}

// Without the user's private folder no lock and no socket are made anywhere: the launch runs its
// own window, and says why.
TEST_F(SingleInstanceTest, NoPrivateFolderNoLockNoSocket) {
  const std::string open = scratch + "/open";
  fs::create_directory(open);
  fs::permissions(open,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  for (const std::string& folder : {std::string(), open, scratch + "/missing"}) {
    SCOPED_TRACE(folder);
    if (folder.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const size_t from = CapturedLog().size();
    std::unique_ptr<SingleInstance> instance;
    bool busy = false;
    EXPECT_TRUE(KeepSingleInstance(Config(), "", &instance, [&] { busy = true; }));
    EXPECT_FALSE(instance);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(std::any_of(CapturedLog().begin() + from, CapturedLog().end(), [](auto& line) {
      return line.find("Unable to keep a single instance: no private run-time folder") !=
             std::string::npos;
    }));
  }
  EXPECT_TRUE(Entries(open).empty());
}

TEST_F(SingleInstanceTest, ServiceThatCannotBeMadeIsReportedAndTheWindowRunsOn) {
  SingleInstance instance;
  ASSERT_EQ(instance.Claim(), SingleInstance::Role::Running);
  // A folder with content at the socket's path cannot be replaced by a socket.
  const std::string blocked = instance.SocketPath().utf8_string();
  fs::create_directories(blocked + "/inside");
  const size_t from = CapturedLog().size();
  EXPECT_FALSE(instance.Serve());
  EXPECT_FALSE(instance.Serving());
  EXPECT_TRUE(Logged(from, "Failed to create IPC Service."));
  fs::remove_all(blocked);
}

// A frame shown as the application's top window, and this process holding the single instance.
class RunningInstance : public SingleInstanceTest {
 protected:
  void SetUp() override {
    SingleInstanceTest::SetUp();
    MakeFrame();
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    instance = std::make_unique<SingleInstance>();
    ASSERT_EQ(instance->Claim(), SingleInstance::Role::Running);
  }
  void TearDown() override {
    instance.reset();
    wxTheApp->SetTopWindow(nullptr);
    SingleInstanceTest::TearDown();
  }
  // The hand-over client with the settings file settings and the given arguments.
  std::vector<std::string> Client(const std::string& settings, const wxString& arguments = "") {
    return Launch(Quoted(HANDOVER_CLIENT) + " " + Quoted(wxString::FromUTF8(settings)) + " " +
                  arguments);
  }

  std::unique_ptr<SingleInstance> instance;
};

TEST_F(RunningInstance, LaterLaunchHandsOverOrHearsThatTheWindowIsBusy) {
  const std::string defaults = scratch + "/client.conf";
  const std::string off = scratch + "/off.conf";
  wxFFile(off, "w").Write("[File]\none_instance=0\n");
  const std::vector<std::string> busy = {
      "busy: Sorry, the existing instance may be too busy to respond.",
      "Please close any open dialogs and retry."};

  // The lock is held but nothing listens yet: nobody answers.
  EXPECT_EQ(Client(defaults), busy);
  ASSERT_TRUE(instance->Serve());
  EXPECT_EQ(Client(defaults), std::vector<std::string>{"handed over"});
  // Switched off in the later launch's settings: it runs its own window, without a lock.
  EXPECT_EQ(Client(off), std::vector<std::string>{"own window"});

  // A modal dialog is open here: the connection is refused.
  wxDialog dialog(frame, wxID_ANY, "modal");
  std::vector<std::string> during;
  dialog.CallAfter([&] {
    during = Client(defaults);
    dialog.EndModal(wxID_OK);
  });
  dialog.ShowModal();
  EXPECT_EQ(during, busy);
  EXPECT_EQ(Client(defaults), std::vector<std::string>{"handed over"});
}

// The program launched again: its first existing argument reaches this window intact (a folder
// with a blank and a letter outside ASCII), and the launch ends without a window of its own.
TEST_F(RunningInstance, ProgramLaunchedAgainHandsItsFileOver) {
  ASSERT_TRUE(instance->Serve());
  const std::string folder = scratch + "/é x";
  fs::create_directories(folder);
  const std::string file = folder + "/trial one.c3d";
  wxFFile(wxString::FromUTF8(file), "w").Write("c3d");
  const wxString program = Quoted(VARODYN_PROGRAM);
  const auto opened = [] {
    std::vector<std::string> files;
    for (const wxString& call : StandInCalls().calls)
      if (call.StartsWith("OpenFile ")) files.push_back(call.Mid(9).utf8_string());
    return files;
  };
  StandInCalls().calls.Clear();
  EXPECT_TRUE(Launch(program + " " + Quoted(wxString::FromUTF8(scratch + "/a.txt")) + " " +
                     Quoted(wxString::FromUTF8(file)) + " " + Quoted(ConfigPath()))
                  .empty());
  EXPECT_TRUE(PumpUntil([&] { return !opened().empty(); }));
  EXPECT_EQ(opened(), std::vector<std::string>{file});
}

}  // namespace
}  // namespace apptest
