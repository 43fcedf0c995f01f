// The start-up steps that stand on their own: the command line, the splash picture, the title,
// the association question at start-up, and the crash report of a fatal error.
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>
#include <wx/testing.h>

#include "AppTestSupport.h"
#include "ShellTestSupport.h"
#include "app/desktop/AppStartUp.h"
#include "app/desktop/FileAssociations.h"
#include "app/dialogs/ShellPrompts.h"

namespace apptest {
namespace {

void WriteFile(const std::string& path, const std::string& text) {
  wxFFile file(path, "wb");
  ASSERT_TRUE(file.IsOpened() && file.Write(text.data(), text.size()) == text.size());
}

// The application object of the program, made beside the test's own: its constructor takes the
// place of the running application, which is given back at once (and again after it goes).
class ProgramApp {
 public:
  ProgramApp() : previous_(wxApp::GetInstance()), app_(new MyApp) { wxApp::SetInstance(previous_); }
  ~ProgramApp() {
    delete app_;
    wxApp::SetInstance(previous_);
  }
  MyApp* operator->() const { return app_; }

 private:
  wxAppConsole* previous_;
  MyApp* app_;
};

TEST(StartUp, OneOptionalRepeatableInputFileAndNoSwitches) {
  ProgramApp app;
  struct Case {
    const char* line;
    int expected;  // 0 accepted, otherwise refused
    size_t files;
  };
  const Case cases[] = {{"", 0, 0},       {"a.txt", 0, 1}, {"a.txt b.c3d c.c3d", 0, 3},
                        {"--help", 1, 0}, {"-h", 1, 0},    {"--verbose a.txt", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    wxCmdLineParser parser(wxString(c.line));
    app->OnInitCmdLine(parser);
    const int result = parser.Parse(false);
    EXPECT_EQ(result == 0 ? 0 : 1, c.expected);
    if (result == 0) {
      EXPECT_EQ(parser.GetParamCount(), c.files);
      EXPECT_TRUE(app->OnCmdLineParsed(parser));
    }
  }
}

TEST(StartUp, TheFirstArgumentNamingAnExistingFileIsOpened) {
  char templ[] = "/tmp/varodyn-args-XXXXXX";
  ASSERT_TRUE(mkdtemp(templ));
  const std::string folder = templ;
  WriteFile(folder + "/b.c3d", "b");
  WriteFile(folder + "/c.c3d", "c");
  const wxString a = folder + "/a.txt", b = folder + "/b.c3d", c = folder + "/c.c3d";
  struct Case {
    wxArrayString arguments;
    wxString expected;
  };
  const Case cases[] = {
      {wxArrayString(), ""},
      {wxSplit(a, ';'), ""},
      {wxSplit(a + ";" + b + ";" + c, ';'), b},
      {wxSplit(c + ";" + b, ';'), c},
      {wxSplit(wxString(folder) + ";" + c, ';'), c},  // a folder is not a file
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(wxJoin(test.arguments, ' ').utf8_string());
    EXPECT_EQ(FirstExistingFile(test.arguments), test.expected);
  }
  // A relative name is found from the working folder and comes back whole, for a running window
  // whose working folder is another.
  const wxString saved = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(folder)));
  EXPECT_EQ(FirstExistingFile(wxSplit("a.txt;c.c3d", ';')), c);
  EXPECT_EQ(FirstExistingFile(wxSplit("./b.c3d", ';')), wxString(folder) + "/./b.c3d");
  wxSetWorkingDirectory(saved);
  std::filesystem::remove_all(folder);
}

// Names the toolkit cannot decode are picked out of the system's command line byte for byte,
// and the message shows their bytes escaped.
TEST(StartUp, UndecodableArgumentsAreFoundAndShownEscaped) {
  using Args = std::vector<std::string>;
  const std::string bad = "/tmp/tri\xe9l.c3d", alsoBad = std::string("\xc3(", 2);
  const struct {
    std::string cmdline;
    Args expected;
  } cases[] = {
      {"", {}},
      {std::string("varodyn\0", 8), {}},
      {std::string("\xff-not-the-program\0/tmp/a.c3d\0", 29), {}},
      {std::string("varodyn\0/tmp/\xc3\xa9.c3d\0", 20) + bad + '\0' + alsoBad + '\0',
       {bad, alsoBad}},
      {"varodyn" + std::string(1, '\0') + bad, {bad}},  // the last one without its zero byte
  };
  for (const auto& c : cases) EXPECT_EQ(UndecodableArguments(&c.cmdline), c.expected);
  EXPECT_EQ(UndecodableArgumentMessage(bad).utf8_string(),
            "Unable to open the file named on the command line: its name is not UTF-8 text "
            "(/tmp/tri\\xe9l.c3d).");
}

// A fatal error leads to the crash report (here declined at its preview).
TEST(StartUp, FatalErrorOffersTheCrashReport) {
  ProgramApp app;
  const ReportPreview saved = ReportPreviewPrompt();
  int previews = 0;
  ReportPreviewPrompt() = [&](wxDebugReport& report) {
    ++previews;
    EXPECT_GT(report.GetFilesCount(), 0u);
    return false;
  };
  app->OnFatalException();
  ReportPreviewPrompt() = saved;
  EXPECT_EQ(previews, 1);
}

class StartUpFrame : public FrameWithBookTest {};

TEST_F(StartUpFrame, SplashShowsTheInstallFoldersHeaderPictureOnly) {
  const std::string header = install + "/header.png";
  const size_t from = CapturedLog().size();
  EXPECT_EQ(ShowSplash(frame, install), nullptr);
  WriteFile(header, "not a picture");
  EXPECT_EQ(ShowSplash(frame, install), nullptr);
  EXPECT_EQ(CapturedLog().size(), from) << "a missing or broken picture is not reported";

  wxImage picture(40, 20);
  picture.SetRGB(wxRect(0, 0, 40, 20), 200, 10, 10);
  ASSERT_TRUE(picture.SaveFile(header, wxBITMAP_TYPE_PNG));
  wxSplashScreen* splash = ShowSplash(frame, install);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->GetTimeout(), 6000);
  EXPECT_EQ(splash->GetSplashStyle(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT);
  EXPECT_EQ(splash->GetWindowStyleFlag() & (wxSIMPLE_BORDER | wxSTAY_ON_TOP),
            wxSIMPLE_BORDER | wxSTAY_ON_TOP);
  EXPECT_EQ(splash->GetParent(), frame);
  EXPECT_EQ(splash->GetSplashWindow()->GetBitmap().GetSize(), wxSize(40, 20));
  delete splash;
}

TEST_F(StartUpFrame, TitleFollowsEditDataMode) {
  for (bool editData : {true, false}) {
    CurrentTrialSettings().useEditData = editData;
    frame->UpdateTitle();
    EXPECT_EQ(frame->GetTitle(), editData ? "Varedit 1.9" : "Varodyn 1.9");
  }
}

TEST_F(StartUpFrame, CheckAssociationsSettingIsWrittenAsAnInteger) {
  frame->SetCheckAssociations(false);
  EXPECT_EQ(Stored("/environment/check_associations"), "0");
  frame->SetCheckAssociations(true);
  EXPECT_EQ(Stored("/environment/check_associations"), "1");
}

// The association question answered with No, after checking that the missing setting was
// recorded as 1 before the question came.
class AnswerNoAfterRecording : public wxExpectModal<wxMessageDialog> {
 public:
  explicit AnswerNoAfterRecording(std::string* recorded)
      : wxExpectModal<wxMessageDialog>(wxID_NO), recorded_(recorded) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    wxString value = "<missing>";
    wxConfigBase::Get()->Read("/environment/check_associations", &value);
    *recorded_ = (dialog->GetTitle() + "|" + value).utf8_string();
    return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
  }

 private:
  std::string* recorded_;
};

// The start-up check, failing on any dialog it would show.
void CheckWithoutQuestion() {
  wxTestingModalHook noDialog(__FILE__, __LINE__, "CheckAssociationsAtStartUp");
  CheckAssociationsAtStartUp();
  noDialog.CheckUnmetExpectations();
}

TEST_F(StartUpFrame, AssociationQuestionAtStartUp) {
  SetAssociationFolders(scratch + "/data", scratch + "/config");
  Config()->DeleteEntry("/environment/check_associations");
  std::string recorded;
  wxTEST_DIALOG(CheckAssociationsAtStartUp(), AnswerNoAfterRecording(&recorded));
  EXPECT_EQ(recorded, "File associations|1");
  EXPECT_EQ(Stored("/environment/check_associations"), "0");
  CheckWithoutQuestion();  // No: the next start asks nothing

  // Switched on again with every type registered: nothing to ask.
  frame->SetCheckAssociations(true);
  MyApp::RegisterFileTypes();
  CheckWithoutQuestion();
  EXPECT_EQ(Stored("/environment/check_associations"), "1");
  SetAssociationFolders("", "");
}

}  // namespace
}  // namespace apptest
