// Whole user-function files: line ends and byte-order marks, the messages of a run, and when
// the trial is marked modified.
#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

#include "../../C3DFile/ScratchFolder.h"
#include "UserFunctionFixture.h"
#include "app/userfunc/UserFunctionFile.h"

namespace {

// The entries sent to the wxWidgets log while it exists, as "level:text".
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> entries;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    const char* kind = level == wxLOG_Error     ? "error"
                       : level == wxLOG_Message ? "message"
                                                : "other";
    entries.push_back(std::string(kind) + ":" + platform::FromWx(msg));
  }

 private:
  wxLog* previous_;
};

class FileRun : public UserFunctionTrial {
 protected:
  c3d_test::ScratchFolder folder;
  LogCapture log;

  bool RunFile(const std::string& name, const std::string& bytes, bool checkOnly, bool report) {
    const std::string path = folder.Write(name, bytes);
    return RunUserFunctionFile(&trial, 0, kFrames - 1, platform::ToWx(path), checkOnly, report,
                               sink);
  }
};

TEST_F(FileRun, LineEndsAndByteOrderMarkReadAlike) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"lf.uff", "MID = (LASI + RASI) / 2\nLASI.Y = 0\nEMG1 = EMG1 + 1;\n"},
      {"crlf.uff", "MID = (LASI + RASI) / 2\r\nLASI.Y = 0\r\nEMG1 = EMG1 + 1;\r\n"},
      {"bom.uff", "\xEF\xBB\xBFMID = (LASI + RASI) / 2\r\nLASI.Y = 0\r\nEMG1 = EMG1 + 1;"},
      {"cr.uff", "MID = (LASI + RASI) / 2\rLASI.Y = 0\rEMG1 = EMG1 + 1;\r"},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    UserFunctionTrial::SetUp();  // the fixture's values again
    log.entries.clear();
    EXPECT_TRUE(RunFile(file.name, file.bytes, false, true));
    EXPECT_EQ(log.entries, std::vector<std::string>{"message:No error"});
    ASSERT_EQ(trial.FindPoint("MID"), 4);
    EXPECT_EQ(Point(4, 2, 9), 51.0 + 20 + 9);
    EXPECT_EQ(Point(0, 1, 5), 0.0);
    EXPECT_EQ(Sample(0, 99), 99 / 2.0 + 1);
  }
  // MID was created by the first file only.
  EXPECT_EQ(trial.GetPointCount(), 5);
}

TEST_F(FileRun, FailedLinesAreLoggedAndSkipped) {
  EXPECT_FALSE(RunFile("bad.uff", " X = 1\nRPSI.X = 2\nEMG1 = LASI.X\n", false, true));
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{
                "error:Error 0 : Bad destination - line : < X = 1>",
                "error:Error 13 : Marker and Analog Data in the same function - line : <EMG1 = "
                "LASI.X>"}));
  EXPECT_EQ(Point(3, 0, 4), 2.0);  // the line between ran
  EXPECT_EQ(sink.modified, 1);
}

TEST_F(FileRun, ModifiedOnlyWhenALineSucceeded) {
  // Every line fails: not modified.
  EXPECT_FALSE(RunFile("allbad.uff", "1 = 2\nLASI.X = (\n", false, false));
  EXPECT_EQ(sink.modified, 0);
  // A check run never marks the trial (its destinations exist here).
  EXPECT_TRUE(RunFile("check.uff", "LASI.X = 1\nEMG2 = 2\n", true, false));
  EXPECT_EQ(sink.modified, 0);
  EXPECT_EQ(Point(0, 0, 0), Original(0, 0, 0));
  // An empty file changes nothing either.
  EXPECT_TRUE(RunFile("empty.uff", "", false, false));
  EXPECT_EQ(sink.modified, 0);
  // Comments succeed: "succeeded" counts lines, not values written.
  EXPECT_TRUE(RunFile("note.uff", "; only a note\n", false, false));
  EXPECT_EQ(sink.modified, 1);
  // Without report nothing is said of a clean run.
  EXPECT_EQ(log.entries.size(), 2u);
}

TEST_F(FileRun, CheckRunCreatesThenTheFileRunsAgainstThem) {
  const std::string text = "MID = (LASI + RASI) / 2\nANALOG(NEWCH) = EMG2 - 1000\n";
  EXPECT_TRUE(RunFile("f.uff", text, true, true));
  EXPECT_EQ(trial.GetPointCount(), 5);
  EXPECT_EQ(trial.GetChannelCount(), 3);
  EXPECT_EQ(Point(4, 0, 0), 0.0);
  EXPECT_EQ(sink.undo, (std::vector<std::string>{"Add Marker", "Add Analog Channel"}));
  EXPECT_EQ(sink.modified, 2);  // by the two creations, not by the run
  EXPECT_TRUE(RunFile("f.uff", text, false, false));
  EXPECT_EQ(trial.GetPointCount(), 5);
  EXPECT_EQ(Point(4, 0, 0), 51.0);
  EXPECT_EQ(Sample(2, 42), 42.0);
  EXPECT_EQ(sink.undo.size(), 2u);
}

TEST_F(FileRun, UnreadableFileChangesNothing) {
  EXPECT_FALSE(RunUserFunctionFile(&trial, 0, kFrames - 1, platform::ToWx(folder.File("none.uff")),
                                   false, true, sink));
  EXPECT_EQ(log.entries, std::vector<std::string>{"message:Unable to open User Function File"});
  EXPECT_EQ(sink.modified, 0);
  EXPECT_TRUE(sink.undo.empty());
}

}  // namespace
