// The crash report: its files, the preview's answer, and the upload through a curl of the test
// that records its arguments and answers "OK" (nothing leaves the machine).
#include <sys/stat.h>
#include <wx/ffile.h>

#include <cstdlib>
#include <regex>

#include "AppTestSupport.h"
#include "ShellTestSupport.h"
#include "app/desktop/MyDebugReport.h"
#include "app/dialogs/ShellPrompts.h"

namespace apptest {

namespace {

class CrashReport : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const std::string bin = scratch + "/bin";
    std::filesystem::create_directories(bin);
    arguments = scratch + "/curl-arguments";
    wxFFile curl(bin + "/curl", "w");
    // One argument goes on each line, so a value with blanks stays on its line, while a split one
    // would fill several.
    curl.Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + arguments +
               "'\necho OK\n");
    // Closed before use: the text must be flushed, and a file still open for writing may refuse to
    // execute.
    curl.Close();
    std::filesystem::permissions(bin + "/curl", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    savedPreview = ReportPreviewPrompt();
    // The callback captures the fixture, so TearDown has to put the saved one back before the
    // fixture is gone.
    ReportPreviewPrompt() = [this](wxDebugReport& report) {
      files.clear();
      for (size_t i = 0; i < report.GetFilesCount(); ++i) {
        wxString name, description;
        if (report.GetFile(i, &name, &description))
          files.push_back((name + "|" + description).utf8_string());
      }
      // Read during the preview, while the report's temporary directory still exists.
      stamp = ReadTextFile(report.GetDirectory().utf8_string() + "/timestamp.my");
      return accept;
    };
  }
  void TearDown() override {
    ReportPreviewPrompt() = savedPreview;
    setenv("PATH", savedPath.c_str(), 1);
    FrameTest::TearDown();
  }

  std::string arguments, savedPath, stamp;
  std::vector<std::string> files;
  ReportPreview savedPreview;
  bool accept = true;
};

// The address and the archive reach curl as single arguments: a blank in the setting adds no
// option.
TEST_F(CrashReport, AcceptedReportIsUploadedWithCurl) {
  Config()->Write("/Update/report_server", "http://127.0.0.1:9/crash -o x");
  // The log is shared, so only lines from this position on count for the call below.
  const size_t from = CapturedLog().size();
  MyApp::GenerateReport(wxDebugReport::Context_Current);

  EXPECT_NE(std::find(files.begin(), files.end(), "timestamp.my|timestamp of this report"),
            files.end());
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
      << stamp;
  const std::string args = ReadTextFile(arguments);
  // Exactly three lines: "-F", the form field with the archive, and the address with
  // "/report/action" appended. Were the setting split at its blanks, "-o" and the rest would take
  // lines of their own and the match would fail.
  const std::regex expected(
      R"(-F\nreport:file=@(/.*\.zip)\nhttp://127\.0\.0\.1:9/crash -o x/report/action\n)");
  std::smatch match;
  EXPECT_TRUE(std::regex_match(args, match, expected)) << args;
  EXPECT_TRUE(Logged(from, "Server replied:\n\tOK\n"));
  EXPECT_TRUE(Logged(from, "Report successfully uploaded."));
  // A full match has two entries, the whole text and the archive's path; a failed one has none, so
  // nothing is removed.
  if (match.size() == 2) std::filesystem::remove(match[1].str());
}

TEST_F(CrashReport, DeclinedOrWithoutAddressNothingIsSent) {
  Config()->Write("/Update/report_server", "http://127.0.0.1:9/crash");
  accept = false;
  size_t from = CapturedLog().size();
  MyApp::GenerateReport(wxDebugReport::Context_Current);
  EXPECT_FALSE(std::filesystem::exists(arguments));
  EXPECT_FALSE(Logged(from, "Report successfully uploaded."));

  // No report server: the archive is kept where the log says.
  Config()->DeleteEntry("/Update/report_server");
  accept = true;
  from = CapturedLog().size();
  MyApp::GenerateReport(wxDebugReport::Context_Current);
  EXPECT_FALSE(std::filesystem::exists(arguments));
  EXPECT_FALSE(Logged(from, "Report successfully uploaded."));
  // The delimiter "re" is needed because the pattern itself contains a parenthesis followed by a
  // quote, which would end a plain raw string.
  const std::regex generated(R"re(Report generated in "(.*\.zip)"\.$)re");
  std::smatch match;
  const auto& log = CapturedLog();
  const auto line = std::find_if(log.begin() + from, log.end(), [&](const std::string& l) {
    return std::regex_search(l, generated);
  });
  // Fatal, since the iterator is dereferenced next.
  ASSERT_NE(line, log.end());
  ASSERT_TRUE(std::regex_search(*line, match, generated));
  // Kept in the user's private folder, readable by the user only.
  const std::filesystem::path kept = match[1].str();
  EXPECT_EQ(kept.parent_path().string(), CrashReportFolder().utf8_string());
  struct stat file, folder;
  ASSERT_EQ(stat(kept.c_str(), &file), 0);
  ASSERT_EQ(stat(kept.parent_path().c_str(), &folder), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  std::filesystem::remove(kept);

  // A folder left open to others is closed again before anything goes in.
  std::filesystem::permissions(kept.parent_path(), std::filesystem::perms::all);
  // The call itself narrows 0777 to 0700 and returns the same path, hence the fresh stat.
  EXPECT_EQ(CrashReportFolder().utf8_string(), kept.parent_path().string());
  ASSERT_EQ(stat(kept.parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// The reply lines "a" and "b" become one message, each line indented by a tab; an empty reply
// returns false.
TEST(MyDebugReportReply, LinesAreLoggedAndNoneIsAFailure) {
  MyDebugReport report;
  size_t from = CapturedLog().size();
  wxArrayString reply;
  reply.Add("a");
  reply.Add("b");
  EXPECT_TRUE(report.OnServerReply(reply));
  EXPECT_TRUE(Logged(from, "Server replied:\n\ta\n\tb\n"));
  from = CapturedLog().size();
  EXPECT_FALSE(report.OnServerReply(wxArrayString()));
  EXPECT_TRUE(Logged(from, "Didn't receive the expected server reply."));
}

}  // namespace
}  // namespace apptest
