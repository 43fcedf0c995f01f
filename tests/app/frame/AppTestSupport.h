// What the frame tests share: the captured log and the scratch home of the test main, and a
// fixture that builds the main frame on a configuration and an install folder of its own and puts
// every program-wide option the frame's settings touch back as it found it.
#pragma once

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/fileconf.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MyApp.h"
#include "app/dialogs/FunctionDlg.h"
#include "app/frame/MyFrame.h"
#include "app/settings/ScriptSettings.h"
#include "app/StandIns.h"
#include "host/editor/ScriptEditor.h"
#include "canvas/MotionView.h"
#include "canvas/GLCamera.h"
#include "canvas/ViewSettings.h"
#include "plot/PlotSettings.h"
#include "plot/wxPlotWindow.h"
#include "shape/LinkColour.h"
#include "shape/TrialSettings.h"

namespace apptest {

std::vector<std::string>& CapturedLog();
// The HOME of the test process.
std::string& TestHome();

inline std::vector<std::string> Strings(const wxArrayString& list) {
  std::vector<std::string> out;
  for (const wxString& s : list) out.push_back(s.utf8_string());
  return out;
}

// Every program-wide option the frame's settings read, copied and put back.
class OptionsSnapshot {
 public:
  OptionsSnapshot()
      : colours_(PlotClassColours()),
        plot_(PlotProgramOptions()),
        trial_(CurrentTrialSettings()),
        camera_(CameraSettings()),
        pending_(PendingProgramOptions()),
        userFunctionFile_(g_userFunctionFile),
        plotSwitches_{wxPlotWindow::SameZoomX,       wxPlotWindow::SameZoomY,
                      wxPlotWindow::CursorLocked,    wxPlotWindow::ShowPoints,
                      wxPlotWindow::ShowGridX,       wxPlotWindow::ShowGridY,
                      wxPlotWindow::DrawEventLabels, wxPlotWindow::DrawEventTimes,
                      wxPlotWindow::FastPolyDraw},
        defaultUnit_(wxPlotWindow::DefaultUnit),
        rateIndex_(GetTimecodeRateIndex()),
        timecode_(GetTimecodeDisplay()),
        buttons_(GetDefaultShowButtons()),
        format_(GetScriptNumberFormat()),
        arguments_(GetCheckArguments()),
        variables_(GetCheckVariables()) {
    GetDefaultLinkColour(linkColour_);
  }
  ~OptionsSnapshot() {
    PlotClassColours() = colours_;
    PlotProgramOptions() = plot_;
    CurrentTrialSettings() = trial_;
    CameraSettings() = camera_;
    PendingProgramOptions() = pending_;
    g_userFunctionFile = userFunctionFile_;
    bool* switches[] = {
        &wxPlotWindow::SameZoomX,       &wxPlotWindow::SameZoomY,      &wxPlotWindow::CursorLocked,
        &wxPlotWindow::ShowPoints,      &wxPlotWindow::ShowGridX,      &wxPlotWindow::ShowGridY,
        &wxPlotWindow::DrawEventLabels, &wxPlotWindow::DrawEventTimes, &wxPlotWindow::FastPolyDraw};
    for (size_t i = 0; i < std::size(switches); ++i) *switches[i] = plotSwitches_[i];
    wxPlotWindow::DefaultUnit = defaultUnit_;
    SetTimecodeRateIndex(rateIndex_);
    SetTimecodeDisplay(timecode_);
    SetDefaultShowButtons(buttons_);
    SetScriptNumberFormat(format_);
    SetCheckArguments(arguments_);
    SetCheckVariables(variables_);
    SetDefaultLinkColour(linkColour_);
  }

 private:
  PlotColours colours_;
  PlotOptions plot_;
  TrialSettings trial_;
  GLCameraSettings camera_;
  PendingOptions pending_;
  wxString userFunctionFile_;
  bool plotSwitches_[9];
  int defaultUnit_;
  int rateIndex_;
  bool timecode_;
  bool buttons_;
  int format_;
  bool arguments_;
  bool variables_;
  int linkColour_[3];
};

// Closes the page as its close button does: the frame may refuse (false), else it goes.
inline bool ClosePage(wxAuiNotebook* book, wxWindow* page) {
  wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
  close.SetEventObject(book);
  close.SetSelection(book->GetPageIndex(page));
  book->GetEventHandler()->ProcessEvent(close);
  if (!close.IsAllowed()) return false;
  book->DeletePage(book->GetPageIndex(page));
  return true;
}

// A scratch folder (the configuration file and the install folder live there) and the frame.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/varodyn-frame-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    scratch = templ;
    install = scratch + "/install";
    std::filesystem::create_directories(install);
    ApplicationInstallDir() = install;
    previousConfig = InstallApplicationConfig(ConfigPath());
    StandInCalls().calls.Clear();
    StandInCalls().watcher = nullptr;
  }
  void TearDown() override {
    DestroyFrame();
    StandInCalls().watcher = nullptr;
    delete wxConfigBase::Set(previousConfig);
    ApplicationInstallDir().clear();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }

  std::string ConfigPath() const { return scratch + "/config.ini"; }
  wxConfigBase* Config() const { return wxConfigBase::Get(false); }

  // Stores a key before the frame reads it (absolute path, or relative to "/MainFrame").
  void Store(const wxString& key, const wxString& value) {
    wxConfigBase* config = Config();
    config->SetPath("/MainFrame");
    config->Write(key, value);
  }
  bool Has(const wxString& key) const { return Config()->HasEntry(key); }
  // The stored text, or "<missing>"; reading does not record a default.
  std::string Stored(const wxString& key) const {
    wxString value;
    return Config()->Read(key, &value) ? value.utf8_string() : "<missing>";
  }

  MyFrame* MakeFrame() {
    frame =
        new MyFrame(nullptr, "Varodyn", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    return frame;
  }
  void DestroyFrame() {
    delete frame;
    frame = nullptr;
  }
  // Where the recorded call name is in the record, or -1.
  static int CallIndex(const wxString& call) { return StandInCalls().calls.Index(call); }

  OptionsSnapshot options;
  std::string scratch;
  std::string install;
  wxConfigBase* previousConfig = nullptr;
  MyFrame* frame = nullptr;
};

// A frame built in SetUp, with its views book at hand for the pages a test adds.
class FrameWithBookTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeFrame();
    book = frame->GetViewsBook();
    ASSERT_TRUE(book);
  }

  // A view of the file as a new selected page of the views book, bound to the frame.
  myGLCanvas* AddBoundCanvas(const std::string& path, const wxSize& size = wxSize(160, 120)) {
    auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, size);
    canvas->ShowButtons(false);
    canvas->SetMainFrame(frame);
    EXPECT_TRUE(canvas->LoadShapeAndMotion(path, 0)) << path;
    book->AddPage(canvas, wxString::FromUTF8(path), true);
    return canvas;
  }

  wxAuiNotebook* book = nullptr;
};

}  // namespace apptest
