// The file associations as the desktop reads them: the package of types, the desktop entry and
// the default application, written under a data and a configuration folder of the test.
#include <wx/ffile.h>
#include <fstream>
#include <iterator>
#include <wx/stdpaths.h>

#include "AppTestSupport.h"
#include "ShellTestSupport.h"
#include "app/desktop/FileAssociations.h"
#include "app/dialogs/ShellPrompts.h"

namespace apptest {
namespace {

// Checks the file associations by writing them into folders of the test and reading back the three
// files they consist of: the XML package of types, the desktop entry and the list of defaults. The
// Associations fixture points the code at those folders and swaps the question dialog for a lambda
// that records the question and returns answer, so CheckAssociations runs without a user.
// WriteFile and Replace prepare the files; their ASSERT leaves only the helper, and the calling
// test runs on, marked as failed.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  wxFFile file(path, "wb");
  ASSERT_TRUE(file.IsOpened() && file.Write(text.data(), text.size()) == text.size());
}

// Changes the first match only. A text that is not there fails the test, so a case in the table
// below cannot pass with its file unchanged by mistake.
void Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = ReadTextFile(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << text;
  text.replace(at, from.size(), to);
  WriteFile(path, text);
}

class Associations : public FrameTest {
 public:
  void SetUp() override {
    FrameTest::SetUp();
    data = scratch + "/data";
    config = scratch + "/config";
    SetAssociationFolders(data, config);
    savedQuestion = ShellQuestionPrompt();
    // The lambda holds this, so TearDown has to put the saved prompt back before the fixture goes.
    // It reads answer when the question comes, so a test may set it after SetUp.
    ShellQuestionPrompt() = [this](const wxString& text, const wxString& caption, long style,
                                   wxWindow* parent) {
      questions.push_back((caption + "|" + text).utf8_string());
      EXPECT_EQ(style, wxYES_NO | wxICON_QUESTION);
      EXPECT_EQ(parent, nullptr);
      return answer;
    };
  }
  void TearDown() override {
    ShellQuestionPrompt() = savedQuestion;
    SetAssociationFolders("", "");
    FrameTest::TearDown();
  }
  std::string Package() const { return data + "/mime/packages/varodyn.xml"; }
  std::string Desktop() const { return data + "/applications/varodyn.desktop"; }
  std::string Defaults() const { return config + "/mimeapps.list"; }
  static wxString Exe() { return wxStandardPaths::Get().GetExecutablePath(); }
  // Asks about each entry of the type table with the command checked too, and stops at the first
  // that is not associated.
  bool AllAssociated() const {
    size_t count = 0;
    const FileTypeEntry* types = FileTypeTable(&count);
    for (size_t i = 0; i < count; ++i)
      if (!MyApp::IsAssociated(types[i].extension, Exe(), types[i].icon, true)) return false;
    return true;
  }

  std::string data, config;
  ShellQuestion savedQuestion;
  std::vector<std::string> questions;
  int answer = wxNO;
};

// Each case starts from removed folders, writes one association, makes at most one change and then
// asks. The first query of a round must say no, which shows that nothing is left over from the
// case before.
TEST_F(Associations, WhatCountsAsAssociated) {
  const wxString exe = "/opt/Varodyn/bin/varodyn";
  struct Case {
    const char* name;
    std::function<void(Associations&)> change;
    wxString queriedExe;
    int icon;
    bool checkCommand;
    bool expected;
  };
  // The executable's path counts exactly, letter case included, and so does the desktop entry, but
  // both only while checkCommand is true. The icon number, the glob and a readable package count
  // as well. Which program is the default does not: with other.desktop in the list the answer
  // stays true.
  const Case cases[] = {
      {"all written", nullptr, exe, 1, true, true},
      {"executable in other letter case", nullptr, "/opt/varodyn/bin/varodyn", 1, true, false},
      {"other letter case, command not checked", nullptr, "/opt/varodyn/bin/varodyn", 1, false,
       true},
      {"other icon number", nullptr, exe, 2, true, false},
      {"glob missing",
       [](Associations& t) { Replace(t.Package(), "<glob pattern=\"*.c3d\"/>", ""); }, exe, 1, true,
       false},
      {"another program is the default",
       [](Associations& t) {
         Replace(t.Defaults(), "application/x-varodyn-c3d=varodyn.desktop;",
                 "application/x-varodyn-c3d=other.desktop;");
       },
       exe, 1, true, true},
      {"type missing from the desktop entry",
       [](Associations& t) { Replace(t.Desktop(), "application/x-varodyn-c3d;", ""); }, exe, 1,
       true, false},
      {"desktop entry missing", [](Associations& t) { std::filesystem::remove(t.Desktop()); }, exe,
       1, true, false},
      {"desktop entry missing, command not checked",
       [](Associations& t) { std::filesystem::remove(t.Desktop()); }, exe, 1, false, true},
      {"damaged package", [](Associations& t) { WriteFile(t.Package(), "<mime-info><mime"); }, exe,
       1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(config);
    EXPECT_FALSE(MyApp::IsAssociated("c3d", exe, 1, true));
    MyApp::WriteAssociation("c3d", "C3D data file", exe, 1, true);
    if (c.change) c.change(*this);
    EXPECT_EQ(MyApp::IsAssociated("c3d", c.queriedExe, c.icon, c.checkCommand), c.expected);
    EXPECT_EQ(
        MyApp::HasFileAssociation("c3d", "C3D data file", c.queriedExe, c.icon, c.checkCommand),
        c.expected);
  }
}

TEST_F(Associations, WrittenFilesAsTheDesktopReadsThem) {
  // Blanks, quotes, dollars, percents and backslashes in the executable's path.
  const wxString exe = "/tmp/a b/\"q\"$x%\\v";
  WriteFile(Defaults(), "[Added Associations]\ntext/plain=editor.desktop;\n");
  MyApp::WriteAssociation("c3d", "C3D data file", exe, 1, true);
  MyApp::WriteAssociation("zlt", "Zelt Script File", exe, 2, true);
  MyApp::WriteAssociation("c3d", "C3D data file", exe, 1, true);  // written again, not twice

  const std::string package = ReadTextFile(Package());
  for (const char* part :
       {"<mime-type type=\"application/x-varodyn-c3d\">", "<comment>C3D data file</comment>",
        "<icon name=\"varodyn-motion\"/>", "<glob pattern=\"*.c3d\"/>",
        "<mime-type type=\"application/x-varodyn-zlt\">", "<comment>Zelt Script File</comment>",
        "<icon name=\"varodyn-script\"/>", "<glob pattern=\"*.zlt\"/>"})
    EXPECT_NE(package.find(part), std::string::npos) << part << "\n" << package;
  // First and last match are the same place, so the type stands in the package once although it
  // was written twice. The loop above has shown that it is there; without that, npos on both sides
  // would pass as well.
  EXPECT_EQ(package.find("x-varodyn-c3d"), package.rfind("x-varodyn-c3d")) << package;

  // The path's one backslash ends as four in the file: doubled for the quoted argument, then each
  // doubled again for the string value. A quote ends as two backslashes and a quote, the percent
  // as two percents.
  const std::string desktop = ReadTextFile(Desktop());
  // Inside the quotes: \" \$ %% \\ ; then every backslash doubled for the key's string value.
  EXPECT_NE(desktop.find("\nExec=\"/tmp/a b/\\\\\"q\\\\\"\\\\$x%%\\\\\\\\v\" %f\n"),
            std::string::npos)
      << desktop;
  EXPECT_NE(desktop.find("\nMimeType=application/x-varodyn-c3d;application/x-varodyn-zlt;\n"),
            std::string::npos)
      << desktop;
  // The whole file is compared, so a doubled line would show, and so would a loss in the user's
  // own group. The c3d line follows the zlt line here, while the MimeType list above has c3d
  // first.
  EXPECT_EQ(ReadTextFile(Defaults()),
            "[Added Associations]\ntext/plain=editor.desktop;\n[Default Applications]\n"
            "application/x-varodyn-zlt=varodyn.desktop;\n"
            "application/x-varodyn-c3d=varodyn.desktop;\n");
  EXPECT_TRUE(MyApp::IsAssociated("zlt", exe, 2, true));

  // The desktop's database is rebuilt when its tool is installed.
  wxPathList path;
  path.AddEnvList("PATH");
  if (!path.FindAbsoluteValidPath("update-mime-database").empty()) {
    EXPECT_TRUE(std::filesystem::exists(data + "/mime/application/x-varodyn-c3d.xml"));
  }
}

TEST_F(Associations, AnsweringNoSwitchesTheCheckOff) {
  ASSERT_TRUE(GetCheckAssociations());
  EXPECT_EQ(Stored("/environment/check_associations"), "1");
  answer = wxNO;
  MyApp::CheckAssociations();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0],
            "File associations|Varodyn is not currently the default application for C3D motion "
            "files\nDo you want to set it as default?");
  // The no is kept in the switch itself. CheckAssociations is called only if the switch is on, so
  // the condition below is part of what is tested.
  EXPECT_EQ(Stored("/environment/check_associations"), "0");
  EXPECT_FALSE(std::filesystem::exists(Package()));
  // The next start asks nothing.
  if (GetCheckAssociations()) MyApp::CheckAssociations();
  EXPECT_EQ(questions.size(), 1u);
}

TEST_F(Associations, AnsweringYesWritesTheSevenTypesAndTheCheckPasses) {
  answer = wxYES;
  MyApp::CheckAssociations();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(AllAssociated());
  // The newline at the end of the search text matters: with it, an eighth type after zlh would
  // fail the test.
  EXPECT_NE(ReadTextFile(Desktop()).find(
                "\nMimeType=application/x-varodyn-c3d;application/x-varodyn-mdf;"
                "application/x-varodyn-cme;application/x-varodyn-ric;application/x-varodyn-rif;"
                "application/x-varodyn-zlt;application/x-varodyn-zlh;\n"),
            std::string::npos);
  const std::string package = ReadTextFile(Package());
  for (const char* part :
       {"<comment>Coda motion file</comment>", "<comment>Qualisys motion file</comment>",
        "<comment>Elite motion file</comment>", "<comment>Zelt Library File</comment>",
        "<icon name=\"varodyn-script-library\"/>", "<glob pattern=\"*.rif\"/>"})
    EXPECT_NE(package.find(part), std::string::npos) << part;
  EXPECT_EQ(Stored("/environment/check_associations"), "<missing>");
  MyApp::CheckAssociations();
  EXPECT_EQ(questions.size(), 1u);
}

// Errors logged while it lives.
class ErrorLog : public wxLog {
 public:
  // SetActiveTarget hands back the former target without deleting it. The destructor has to
  // install it again, or wxLog would keep a pointer to a destroyed object.
  ErrorLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~ErrorLog() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> errors;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    // Lower levels are graver in wxLog: this takes errors and fatal errors and leaves out warnings
    // and messages.
    if (level <= wxLOG_Error) errors.push_back(msg.utf8_string());
  }

 private:
  wxLog* previous_;
};

TEST_F(Associations, AFirstStartWithoutAnyOfTheFilesLogsNoError) {
  ASSERT_FALSE(std::filesystem::exists(Defaults()));
  answer = wxYES;
  ErrorLog log;
  MyApp::CheckAssociations();
  // gtest evaluates the streamed part only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  EXPECT_NE(ReadTextFile(Defaults()).find("application/x-varodyn-c3d=varodyn.desktop;"),
            std::string::npos);
}

TEST_F(Associations, TheUsersOtherDefaultsKeepTheirBytes) {
  // A line that is not UTF-8 and one that is: both must come back byte for byte.
  const std::string userLines =
      "[Default Applications]\ntext/plain=\xff\xfe-editor;\nimage/png=b\xc3\xa4r.desktop;\n";
  // The first entry holds bytes that no UTF-8 text contains, so a pass through decoded strings
  // would lose or change them. Both entries stand in the same group that the program's own
  // defaults go into.
  WriteFile(Defaults(), userLines);
  answer = wxYES;
  MyApp::CheckAssociations();
  // Read in binary mode, byte by byte, so that no conversion on the way can hide a change.
  std::ifstream in(Defaults(), std::ios::binary);
  const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(after.find("\ntext/plain=\xff\xfe-editor;\n"), std::string::npos) << after;
  EXPECT_NE(after.find("\nimage/png=b\xc3\xa4r.desktop;\n"), std::string::npos) << after;
  EXPECT_NE(after.find("application/x-varodyn-c3d=varodyn.desktop;"), std::string::npos);
}

}  // namespace
}  // namespace apptest
