// A frame whose message boxes and file choosers are answered by the test (and recorded), with
// helpers that write the files a test opens.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/notebook.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "C3DFile/DataFile.h"
#include "app/dialogs/ShellPrompts.h"
#include "plot/page/MyPlotC3D.h"
#include "host/HostData.h"

namespace apptest {

class OpenFileTest : public FrameWithBookTest {
 protected:
  struct FileQuestion {
    std::string message, folder, file, extension;
    int flags;
  };
  struct Question {
    std::string text;
    long style;
  };

  void SetUp() override {
    FrameWithBookTest::SetUp();
    savedFilePrompt = ShellFilePrompt();
    savedQuestion = ShellQuestionPrompt();
    ShellFilePrompt() = [this](const wxString& message, const wxString& folder,
                               const wxString& file, const wxString& extension, const wxString&,
                               int flags, wxWindow*) {
      fileQuestions.push_back({message.utf8_string(), folder.utf8_string(), file.utf8_string(),
                               extension.utf8_string(), flags});
      if (onFileQuestion) onFileQuestion();
      return wxString::FromUTF8(fileAnswer);
    };
    ShellQuestionPrompt() = [this](const wxString& text, const wxString&, long style, wxWindow*) {
      questions.push_back({text.utf8_string(), style});
      if (answers.empty()) return static_cast<int>(wxNO);
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    };
    frame->m_open_new_tab = true;
    HostResetCurrentData();
    StandInCalls().calls.Clear();
  }
  void TearDown() override {
    ShellFilePrompt() = savedFilePrompt;
    ShellQuestionPrompt() = savedQuestion;
    HostResetCurrentData();
    FrameWithBookTest::TearDown();
  }

  // Writes text to the scratch file name (folders made); returns its path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    wxFFile file(path, "w");
    file.Write(text);
    return path;
  }
  // A small C3D trial of two markers and ten frames.
  std::string WriteTrial(const std::string& name) {
    const std::string path = scratch + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TDataFile trial(2, 10, 100, 0, 1, 3);
    for (int f = 0; f < 10; ++f)
      for (int d = 0; d < 6; ++d) trial.points->Set(d, f, 10.0 * d + f + 1);
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    return path;
  }
  // A track file of two markers A and B over three frames.
  static std::string TrackText() {
    return "PathFileType\t4\t(X/Y/Z)\twalk.trc\n"
           "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\tOrigDataRate\t"
           "OrigDataStartFrame\tOrigNumFrames\n"
           "100.00\t100.00\t3\t2\tmm\t100.00\t1\t3\n"
           "Frame#\tTime\tA\t\t\tB\n"
           "\t\tX1\tY1\tZ1\tX2\tY2\tZ2\n"
           "1\t0.00\t1\t2\t3\t4\t5\t6\n"
           "2\t0.01\t1\t2\t3\t4\t5\t6\n"
           "3\t0.02\t1\t2\t3\t4\t5\t6\n";
  }
  // The published sample trial, or empty without the data folder.
  static std::string SampleTrial() {
    const std::string path = std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
    return wxFileExists(path) ? path : std::string();
  }
  MyPlotC3D* AddPlot(myGLCanvas* canvas) {
    auto* plot = new MyPlotC3D(book, canvas, wxArrayInt(), wxArrayInt(), wxArrayString(),
                               wxArrayString(), 0);
    book->AddPage(plot, "Plot");
    return plot;
  }
  static std::string PageText(wxBookCtrlBase* notebook) {
    const int page = notebook->GetSelection();
    return page < 0 ? std::string() : notebook->GetPageText(page).utf8_string();
  }
  std::string SettingsPage() { return PageText(frame->m_settingsBook); }

  ShellFileQuestion savedFilePrompt;
  ShellQuestion savedQuestion;
  std::vector<FileQuestion> fileQuestions;
  std::string fileAnswer;  // empty: the chooser is cancelled
  std::function<void()> onFileQuestion;
  std::vector<Question> questions;
  std::deque<int> answers;  // wxNO once they run out
};

}  // namespace apptest
