// The single instance: the lock and the socket in the user's private folder, what a later launch
// decides and sends, and what the running window does with a hand-over. The test process is the
// running window; later launches are separate processes (the program, or a client of the same
// hand-over code that prints what it would show), run while this process keeps answering.
#include <signal.h>
#include <sys/stat.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "AppTestSupport.h"
#include "ShellTestSupport.h"
#include "X11Windows.h"
#include "../../support/ModalBoxesFail.h"
#include "app/desktop/SingleInstance.h"
#include "app/desktop/HandOverMessage.h"
#include "app/desktop/stServer.h"
#include "canvas/MotionView.h"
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

// A later launch, its output kept.
class LaterLaunch : public wxProcess {
 public:
  LaterLaunch() { Redirect(); }
  void OnTerminate(int, int code) override {
    Drain();
    status = code;
    ended = true;
  }
  // Reads what the launch wrote so far (its pipes must not fill up while it runs).
  void Drain() {
    for (int c; IsInputAvailable() && (c = GetInputStream()->GetC()) != wxEOF;)
      text += static_cast<char>(c);
    for (int c; IsErrorAvailable() && (c = GetErrorStream()->GetC()) != wxEOF;)
      errors += static_cast<char>(c);
  }
  // Runs an event loop, as the window's main loop runs, until the launch ended or for ms;
  // meanwhile runs at every tick.
  void RunFor(int ms, const std::function<void()>& meanwhile = {}) {
    wxGUIEventLoop loop;
    const wxLongLong until = wxGetLocalTimeMillis() + ms;
    wxTimer tick;
    tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      Drain();
      if (meanwhile && !ended) meanwhile();
      if (ended || wxGetLocalTimeMillis() >= until) loop.Exit();
    });
    tick.Start(10);
    if (!ended) loop.Run();
  }
  std::string text, errors;
  int status = -1;
  bool ended = false;
};

// How a later launch ended: its output lines, what it wrote on its standard error and its exit
// status (-1 when it did not end).
struct Ended {
  std::vector<std::string> lines;
  std::string errors;
  int status = -1;
};

// Runs a later launch to its end, this process's events flowing meanwhile; its output lines.
// A launch that has not ended within a minute (one waiting for a click on a message box, say)
// fails the test and is killed, rather than hanging the suite. The launch inherits this
// process's environment and working folder as they stand: an environment or folder handed to
// wxExecute is set up in the child between fork and exec, with allocations, which deadlock
// there when another thread of this process (the hand-over server's, the renderer's) held the
// allocator's lock at the fork.
Ended LaunchToEnd(const wxString& command, const wxString& folder = wxString(),
                  const std::function<void()>& meanwhile = {}) {
  auto* launch = new LaterLaunch;
  const wxString here = wxGetCwd();
  if (!folder.empty()) wxSetWorkingDirectory(folder);
  const long pid = wxExecute(command, wxEXEC_ASYNC | wxEXEC_NODISABLE, launch);
  if (!folder.empty()) wxSetWorkingDirectory(here);
  if (pid <= 0) {
    delete launch;
    ADD_FAILURE() << "unable to start " << command;
    return {};
  }
  launch->RunFor(60000, meanwhile);
  if (!launch->ended) {
    ADD_FAILURE() << "the launch did not end within a minute: " << command;
    wxProcess::Kill(pid, wxSIGKILL);
    launch->RunFor(5000);
  }
  if (!launch->ended) {
    launch->Detach();  // the toolkit deletes it when it ends
    return {};
  }
  Ended ended;
  std::istringstream text(launch->text);
  for (std::string line; std::getline(text, line);) ended.lines.push_back(line);
  ended.errors = launch->errors;
  ended.status = launch->status;
  delete launch;
  return ended;
}

std::vector<std::string> Launch(const wxString& command, const wxString& folder = wxString()) {
  return LaunchToEnd(command, folder).lines;
}

// Lets this process's events run until done() holds (a bound keeps a failure from hanging).
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    wxYield();
    wxMilliSleep(5);
  }
  return done();
}

// Lets window finish what it has queued (its first drawing, a new trial's page) until a round of
// events takes no time: a later launch then finds the window idle, as a user's mostly is, and
// not one held up for seconds by drawing on a loaded test machine (it would answer "busy").
void Settle(wxWindow* window) {
  window->Update();
  for (int i = 0; i < 100; ++i) {
    const wxLongLong start = wxGetLocalTimeMillis();
    wxYield();
    if (wxGetLocalTimeMillis() - start < 20) break;
    wxMilliSleep(5);
  }
}

// Runs work inside an event loop, as the toolkit runs a connection's callbacks.
void InEventLoop(const std::function<void()>& work) {
  wxGUIEventLoop loop;
  wxTheApp->CallAfter([&] {
    work();
    loop.Exit();
  });
  loop.Run();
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
    wxString unguarded = "stale";
    EXPECT_TRUE(KeepSingleInstance(
        Config(), "", &instance, [&] { busy = true; }, &unguarded));
    EXPECT_FALSE(busy);
    EXPECT_TRUE(unguarded.empty());
    EXPECT_EQ(instance && instance->Serving(), c.serving);
    EXPECT_EQ(Entries(RuntimeFolder()).size(), c.serving ? 2u : 0u);
    EXPECT_EQ(Stored("/File/one_instance"), c.stored ? c.stored : "<missing>");
  }
}

// Without the user's private folder no lock and no socket are made anywhere: the launch runs its
// own window, and hands back why, for its log; nothing goes through wx's log (a dialog there).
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
    wxString unguarded;
    EXPECT_TRUE(KeepSingleInstance(
        Config(), "", &instance, [&] { busy = true; }, &unguarded));
    EXPECT_FALSE(instance);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(
        unguarded.StartsWith("Unable to keep a single instance: no private run-time folder"))
        << unguarded;
    EXPECT_EQ(CapturedLog().size(), from);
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

// The running window stopped (SIGSTOP) while a later launch hands it a file: the launch hears
// nothing, gives up and says that the window is busy; the window, continued, opens nothing of
// it, whatever it received meanwhile. The next launch's file opens, once.
TEST_F(SingleInstanceTest, AFileWhoseLaunchGaveUpOnAStoppedWindowIsNotOpenedLater) {
  const std::string settings = scratch + "/client.conf";
  const std::string refused = scratch + "/refused.c3d", taken = scratch + "/taken.c3d";
  for (const std::string& name : {refused, taken}) wxFFile(name, "w").Write("trial");
  const auto client = [&](const std::string& file) {
    return Launch(Quoted(HANDOVER_CLIENT) + " " + Quoted(wxString::FromUTF8(settings)) + " " +
                  Quoted(wxString::FromUTF8(file)));
  };
  auto* window = new LaterLaunch;
  const long pid =
      wxExecute(Quoted(HANDOVER_CLIENT) + " --window", wxEXEC_ASYNC | wxEXEC_NODISABLE, window);
  ASSERT_GT(pid, 0);
  const auto said = [&](const std::string& line) {
    window->Drain();
    return window->text.find(line + "\n") != std::string::npos;
  };
  EXPECT_TRUE(PumpUntil([&] { return said("serving") || window->ended; })) << window->errors;

  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  EXPECT_EQ(client(refused), (std::vector<std::string>{
                                 "busy: Sorry, the existing instance may be too busy to respond.",
                                 "Please close any open dialogs and retry."}));
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  EXPECT_EQ(client(taken), std::vector<std::string>{"handed over"});
  EXPECT_TRUE(PumpUntil([&] { return said("opened " + taken); })) << window->text;
  // The refused launch's message was read before the later one's: its fate is decided by now.
  kill(pid, SIGTERM);
  window->RunFor(10000);
  EXPECT_TRUE(window->ended);
  EXPECT_EQ(window->text.find("opened " + refused), std::string::npos) << window->text;
  const size_t opened = window->text.find("opened " + taken);
  EXPECT_EQ(window->text.find("opened " + taken, opened + 1), std::string::npos) << window->text;
  if (window->ended)
    delete window;
  else
    window->Detach();
}

// A frame shown as the application's top window, and this process holding the single instance.
class RunningInstance : public SingleInstanceTest {
 protected:
  void SetUp() override {
    SingleInstanceTest::SetUp();
    MakeFrame();
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    Settle(frame);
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
  const LetModalWindowsShow shown;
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

// Copies of the sample trial in a folder whose name has a blank and a letter outside ASCII.
class HandOver : public RunningInstance {
 protected:
  void SetUp() override {
    RunningInstance::SetUp();
    const std::string source = VARODYN_SHARED_DATA "/c3d/sample01/Eb015pi.c3d";
    if (!fs::exists(source)) GTEST_SKIP() << "no sample trial at " << source;
    folder = scratch + "/é x";
    fs::create_directories(folder);
    for (const char* name : {"Eb015pi.c3d", "one.c3d", "two.c3d", "three.c3d"})
      fs::copy_file(source, folder + "/" + name);
    book = frame->GetViewsBook();
    ASSERT_TRUE(book);
  }
  std::string Trial(const char* name) const { return folder + "/" + name; }
  // The files the canvas pages show, in page order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> files;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
      if (myGLCanvas* canvas = frame->GetCanvasPage(static_cast<int>(i)))
        files.push_back(canvas->GetFileName().utf8_string());
    return files;
  }

  std::string folder;
  wxAuiNotebook* book = nullptr;
};

// The program launched again: its first existing argument reaches this window intact and opens
// in a canvas page; the launch ends without a window of its own. A later launch without a file
// opens nothing (the next hand-over shows that it was handled first).
TEST_F(HandOver, ProgramLaunchedAgainHandsItsFileOver) {
  ASSERT_TRUE(instance->Serve());
  const std::string trial = Trial("Eb015pi.c3d");
  const Ended launch = LaunchToEnd(
      Quoted(VARODYN_PROGRAM) + " " + Quoted(wxString::FromUTF8(scratch + "/a.txt")) + " " +
      Quoted(wxString::FromUTF8(trial)) + " " + Quoted(wxString::FromUTF8(Trial("one.c3d"))));
  EXPECT_TRUE(launch.lines.empty());
  EXPECT_EQ(launch.status, 0) << "the file went where it was meant to: no failure to a launcher";
  EXPECT_TRUE(PumpUntil([&] { return !Shown().empty(); }));
  Settle(frame);
  EXPECT_EQ(Shown(), std::vector<std::string>{trial});
  EXPECT_EQ(book->GetPageText(0), "Eb015pi.c3d");

  const std::string settings = scratch + "/client.conf";
  EXPECT_EQ(Client(settings), std::vector<std::string>{"handed over"});
  EXPECT_EQ(Client(settings, Quoted(wxString::FromUTF8(Trial("two.c3d")))),
            std::vector<std::string>{"handed over"});
  EXPECT_TRUE(PumpUntil([&] { return Shown().size() == 2; }));
  EXPECT_EQ(Shown(), (std::vector<std::string>{trial, Trial("two.c3d")}));
}

// The program launched again while the running window cannot take its file (the lock is held
// but nothing listens, as when its server went): the busy message on the standard error and in
// its box, and a failure for the shell; nothing opens here. The box is closed here as a user
// would, or left alone as when a file manager or a script started the launch: it then closes by
// itself, and the launch ends all the same.
TEST_F(HandOver, ProgramThatCannotHandOverSaysSoAndFails) {
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "box closed" : "box left alone");
    bool boxShown = false;
    const Ended launch =
        LaunchToEnd(Quoted(VARODYN_PROGRAM) + " " + Quoted(wxString::FromUTF8(Trial("one.c3d"))),
                    wxString(), [&] {
                      if (answered)
                        boxShown = CloseTitledWindow("Varodyn") || boxShown;
                      else
                        boxShown = boxShown || !TitledWindowRect("Varodyn").IsEmpty();
                    });
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(launch.status, 1);
    EXPECT_NE(launch.errors.find(BusyInstanceMessage().utf8_string()), std::string::npos)
        << launch.errors;
    EXPECT_TRUE(Shown().empty());
  }
}

// A launch given a relative name from another folder than this window's: the file it means
// opens here.
TEST_F(HandOver, RelativeNameFromAnotherFolderOpensTheFileItNames) {
  ASSERT_TRUE(instance->Serve());
  ASSERT_NE(wxGetCwd(), wxString::FromUTF8(folder));
  EXPECT_TRUE(Launch(Quoted(VARODYN_PROGRAM) + " one.c3d", wxString::FromUTF8(folder)).empty());
  EXPECT_TRUE(PumpUntil([&] { return !Shown().empty(); }));
  Settle(frame);
  EXPECT_EQ(Shown(), std::vector<std::string>{Trial("one.c3d")});
}

// The running window's side, fed directly: a UTF-8 path opens when the taking runs, once the
// launch confirmed (not while it waits for the answer); bytes that are not UTF-8 (or a zero
// byte) open nothing and are logged escaped.
TEST_F(HandOver, ReceivedPathOpensOnlyWhenItIsUTF8) {
  const std::string one = Trial("one.c3d"), two = Trial("two.c3d");
  const std::string notUtf8 = one.substr(0, one.size() - 7) + "\xff\xfe.c3d";
  struct Case {
    const char* name;
    std::string bytes;
    std::string opens;
    std::string logged;
  };
  const Case cases[] = {
      {"empty", "", "", ""},
      {"not UTF-8", notUtf8, "", EscapedBytes(notUtf8)},
      {"a zero byte", two + '\0' + "junk", "", EscapedBytes(two) + "\\x00junk"},
      {"UTF-8", one, one, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Shown();
    const size_t from = CapturedLog().size();
    HandOverTaking taking;
    InEventLoop([&] {
      taking = TakeHandOver(c.bytes);
      EXPECT_EQ(Shown(), before) << "opened before the launch confirmed";
    });
    ASSERT_TRUE(taking);
    EXPECT_EQ(CapturedLog().size(), from) << "said before the launch confirmed";
    taking();
    std::vector<std::string> expected = before;
    if (!c.opens.empty()) expected.push_back(c.opens);
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(Logged(from,
                     "Unable to open the file handed over by another launch: its name is "
                     "not UTF-8 text (" + c.logged + ")."),
              !c.logged.empty());
  }
}

// A hand-over taken, and a modal dialog opened before its launch confirmed: the file opens once
// the dialog is gone, not from inside its loop.
TEST_F(HandOver, AFileConfirmedWhileAModalDialogIsOpenOpensOnceItCloses) {
  const LetModalWindowsShow shown;
  HandOverTaking taking;
  InEventLoop([&] { taking = TakeHandOver(Trial("one.c3d")); });
  ASSERT_TRUE(taking);
  wxDialog dialog(frame, wxID_ANY, "modal");
  std::vector<std::string> during;
  dialog.CallAfter([&] {
    taking();
    wxTheApp->ProcessPendingEvents();
    during = Shown();
    dialog.EndModal(wxID_OK);
  });
  dialog.ShowModal();
  EXPECT_TRUE(during.empty());
  EXPECT_TRUE(PumpUntil([&] { return !Shown().empty(); }));
  EXPECT_EQ(Shown(), std::vector<std::string>{Trial("one.c3d")});
}

// A hand-over taken while the program starts (its loading yields before the main loop runs),
// with the window behind another one: the file opens and the program goes on. Asking the
// desktop for attention needs a running main loop; without one the toolkit ends the program.
TEST_F(HandOver, ATakingBeforeTheMainLoopRunsOpensWithTheWindowBehindAnother) {
  ASSERT_EQ(wxTheApp->GetMainLoop(), nullptr);
  frame->Show();
  wxFrame other(nullptr, wxID_ANY, "in front", wxPoint(0, 0), wxSize(200, 200));
  other.Show();
  other.Raise();
  // Only the main window's state matters: another suite's window on this display may take the
  // focus from the one made here.
  ASSERT_TRUE(PumpUntil([&] { return !frame->IsActive(); }))
      << "the main window stayed active behind the test window";
  HandOverTaking taking;
  InEventLoop([&] { taking = TakeHandOver(Trial("one.c3d")); });
  ASSERT_TRUE(taking);
  taking();
  EXPECT_EQ(Shown(), std::vector<std::string>{Trial("one.c3d")});
}

}  // namespace
}  // namespace apptest
