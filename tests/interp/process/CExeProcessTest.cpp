// External processes on /bin/sh children: coloured lines, what is left at the child's end,
// lines sent to the child, stopping without ending the child, and the command's resolution.
#include <gtest/gtest.h>
#include <signal.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/ffile.h>

#include <cstdlib>
#include <string>

#include "ProcessTestSupport.h"
#include "interp/process/CExeProcess.h"

namespace {

std::string Text(const ConsoleWindow& console) {
  return console.text->GetValue().ToStdString();
}

std::string ReadFile(const wxString& path) {
  wxString text;
  wxFFile file(path);
  if (file.IsOpened()) file.ReadAll(&text);
  return text.ToStdString();
}

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/varodyn-process-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE); }
  wxString path;
};

TEST(CExeProcess, LinesAreColouredByStreamAndTheEndIsAnnounced) {
  ConsoleWindow console;
  PollingHost host;
  auto* p = new CExeProcess(&host, console.text, "/bin/sh", "-c 'echo out; echo err >&2'");
  ASSERT_TRUE(p->IsOk());
  EXPECT_EQ(p->GetKind(), 3);
  EXPECT_EQ(p->GetCommand(), "/bin/sh");
  ASSERT_TRUE(p->Start());
  EXPECT_TRUE(p->IsRunning());
  EXPECT_EQ(host.listed.size(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return !p->IsRunning(); }, &host));
  EXPECT_TRUE(host.listed.empty());
  const std::string text = Text(console);
  ASSERT_EQ(text, "out\nerr\n/bin/sh : done.\n");
  EXPECT_EQ(console.ColourAt(1), *wxBLUE);
  EXPECT_EQ(console.ColourAt(5), *wxRED);
  EXPECT_EQ(console.ColourAt(10), *wxLIGHT_GREY);
  p->Release();
}

TEST(CExeProcess, WhatIsLeftInThePipesComesBeforeTheNotice) {
  ConsoleWindow console;
  PollingHost host;
  // Nobody polls: everything, the last line without its end too, is read at the child's end.
  // (The arguments are split as the toolkit's launcher splits them: a backslash escapes the
  // next character inside quotes too.)
  auto* p = new CExeProcess(&host, console.text, "/bin/sh",
                            "-c 'printf \"a\\\\r\\\\nb\\\\n\"; printf c >&2; printf last'");
  ASSERT_TRUE(p->Start());
  ASSERT_TRUE(PumpUntil([&] { return !p->IsRunning(); }));
  EXPECT_EQ(Text(console), "a\nb\nlast\nc\n/bin/sh : done.\n");
  p->Release();
}

TEST(CExeProcess, APromptWithoutALineEndWaitsForTheRestOfItsLine) {
  ConsoleWindow console;
  PollingHost host;
  auto* p = new CExeProcess(&host, console.text, "/bin/sh",
                            "-c 'printf \"name? \"; read n; echo \"hello $n\"'");
  ASSERT_TRUE(p->Start());
  // Polling returns while the child waits for its answer, and shows nothing yet.
  ASSERT_TRUE(PumpUntil([&] { return host.Poll(); }));
  EXPECT_EQ(Text(console), "");
  EXPECT_TRUE(p->SendLine("Ann"));
  ASSERT_TRUE(PumpUntil([&] { return !p->IsRunning(); }, &host));
  EXPECT_EQ(Text(console), "name? hello Ann\n/bin/sh : done.\n");
  p->Release();
}

TEST(CExeProcess, ALineReachesTheChildWithALineFeed) {
  TempFolder folder;
  const wxString file = folder.path + "/got";
  PollingHost host;
  auto* p = new CExeProcess(&host, nullptr, "/bin/sh", "-c 'head -c 5 > " + file + "'");
  EXPECT_FALSE(p->SendLine("early"));  // not started: nothing is written
  ASSERT_TRUE(p->Start());
  EXPECT_TRUE(p->SendLine(""));  // an empty text sends nothing
  EXPECT_TRUE(p->SendLine("abcd"));
  ASSERT_TRUE(PumpUntil([&] { return !p->IsRunning(); }, &host));
  EXPECT_EQ(ReadFile(file), "abcd\n");
  EXPECT_FALSE(p->SendLine("late"));
  p->Release();
}

TEST(CExeProcess, ALineForAChildThatJustEndedDoesNotEndTheProgram) {
  PollingHost host;
  auto* p = new CExeProcess(&host, nullptr, "/bin/true", "");
  ASSERT_TRUE(p->Start());
  // The child is gone but its end is not delivered yet: the write meets a closed pipe. (The
  // child's end interrupts a sleep.)
  for (wxStopWatch clock; clock.Time() < 200;) wxMilliSleep(10);
  EXPECT_TRUE(p->SendLine("into a closed pipe"));
  ASSERT_TRUE(PumpUntil([&] { return !p->IsRunning(); }, &host));
  p->Release();
}

TEST(CExeProcess, StopEndsReportingNotTheChild) {
  TempFolder folder;
  const wxString file = folder.path + "/late";
  ConsoleWindow console;
  PollingHost host;
  auto* p = new CExeProcess(&host, console.text, "/bin/sh",
                            "-c 'echo early; sleep 0.3; echo late; echo late > " + file + "'");
  ASSERT_TRUE(p->Start());
  ASSERT_TRUE(PumpUntil([&] { return !Text(console).empty(); }, &host));
  p->Stop();
  EXPECT_FALSE(p->IsRunning());
  EXPECT_TRUE(host.listed.empty());
  EXPECT_FALSE(p->SendLine("ignored"));
  p->Stop();  // a second stop changes nothing
  // Released while its child runs: the child's end deletes it (the sanitizer watches).
  p->Release();
  ASSERT_TRUE(PumpUntil([&] { return wxFileExists(file) && !ReadFile(file).empty(); }));
  wxMilliSleep(50);
  wxTheApp->Yield(true);
  EXPECT_EQ(ReadFile(file), "late\n");
  EXPECT_EQ(Text(console), "early\n/bin/sh : done.\n");
}

// The frame goes before a child it lists: the child's later end must not reach the frame.
TEST(CExeProcess, AChildEndingAfterItsHostIsGoneDoesNotReachIt) {
  ConsoleWindow console;
  auto* host = new PollingHost;
  auto* p = new CExeProcess(host, console.text, "/bin/sh", "-c 'sleep 0.2'");
  ASSERT_TRUE(p->Start());
  ASSERT_EQ(host->listed.size(), 1u);
  host->listed.front()->ForgetHost();
  delete host;  // the sanitizer reports a use of the freed host, should the end reach it
  ASSERT_TRUE(PumpUntil([&] { return !p->IsRunning(); }));
  EXPECT_EQ(Text(console), "/bin/sh : done.\n");
  p->Release();
}

TEST(CExeProcess, ACommandIsResolvedBeforeAnythingStarts) {
  PollingHost host;
  struct Case {
    const char* executable;
    bool ok;
  } cases[] = {{"", false},
               {"no-such-program-104", false},
               {"/bin/no-such-program-104", false},
               {"/etc/passwd", false},  // not executable
               {"sh", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executable);
    auto* p = new CExeProcess(&host, nullptr, c.executable, "");
    EXPECT_EQ(p->IsOk(), c.ok);
    if (c.ok) {
      // Found along PATH: the name is the program's path.
      EXPECT_TRUE(wxFileName::IsFileExecutable(p->GetCommand()));
      EXPECT_TRUE(p->GetCommand().EndsWith("/sh"));
    }
    if (!c.ok) {
      EXPECT_FALSE(p->Start());
    }
    p->Release();
  }
  EXPECT_EQ(host.added, 0);
  // Without a host the child runs but is neither listed nor running for its creator.
  auto* unlisted = new CExeProcess(nullptr, nullptr, "/bin/true", "");
  EXPECT_FALSE(unlisted->Start());
  const long pid = unlisted->GetProcessId();
  EXPECT_GT(pid, 0);
  unlisted->Release();
  EXPECT_TRUE(PumpUntil([&] { return !wxProcess::Exists(int(pid)); }));
}

// A child that ends at once may have its end told from inside the start itself: every start
// still counts, what the child wrote arrives, its end is announced once, and the released
// objects are gone (LeakSanitizer would tell). Hundreds of starts make that moment likely on a
// loaded machine.
TEST(CExeProcess, AChildThatEndsAtOnceIsStartedReadAndAnnounced) {
  ConsoleWindow console;
  PollingHost host;
  constexpr int kStarts = 200;
  for (int i = 0; i < kStarts; ++i) {
    auto* p = new CExeProcess(&host, console.text, "/bin/echo", "x");
    ASSERT_TRUE(p->Start()) << i;
    ASSERT_TRUE(PumpUntil([&] { return !p->IsRunning(); }, &host)) << i;
    p->Release();
  }
  EXPECT_TRUE(host.listed.empty());
  std::string expected;
  for (int i = 0; i < kStarts; ++i) expected += "x\n/bin/echo : done.\n";
  EXPECT_EQ(Text(console), expected);
}

}  // namespace
