// Canvas pages showing small trials written by the test, the Yes/No and file questions of the
// shell answered from a script of answers, and the program-wide questions put back afterwards.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <deque>
#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "C3DFile/DataFile.h"
#include "app/panes/CTimeLine.h"
#include "app/dialogs/ShellPrompts.h"
#include "canvas/MotionView.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {

// A time line that counts its repaints.
struct CountedTimeLine : CTimeLine {
  using CTimeLine::CTimeLine;
  void Refresh(bool erase, const wxRect* rect) override {
    ++repaints;
    CTimeLine::Refresh(erase, rect);
  }
  int repaints = 0;
};

class TrialCanvasTest : public FrameWithBookTest {
 protected:
  void SetUp() override {
    FrameWithBookTest::SetUp();
    savedQuestion = ShellQuestionPrompt();
    savedFile = ShellFilePrompt();
    ShellQuestionPrompt() = [this](const wxString& text, const wxString& caption, long, wxWindow*) {
      questions.push_back((caption + ": " + text).utf8_string());
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected question " << text;
        return wxCANCEL;
      }
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    };
    ShellFilePrompt() = [](const wxString&, const wxString&, const wxString&, const wxString&,
                           const wxString&, int, wxWindow*) {
      ADD_FAILURE() << "unexpected file question";
      return wxString();
    };
  }
  void TearDown() override {
    ShellQuestionPrompt() = savedQuestion;
    ShellFilePrompt() = savedFile;
    FrameWithBookTest::TearDown();
  }

  // A canvas page showing a trial of three markers whose samples are 10 x coordinate + frame
  // + 1 (so a sample tells its frame), written to folder/name and selected.
  myGLCanvas* AddCanvas(const std::string& name, int frames, float rate,
                        const std::string& folder = std::string()) {
    const std::filesystem::path dir = scratch + "/" + folder;
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    TDataFile trial(3, frames, rate, 0, 1, 3);
    for (int f = 0; f < frames; ++f)
      for (int d = 0; d < 9; ++d) trial.points->Set(d, f, 10.0 * d + f + 1);
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
    canvas->ShowButtons(false);
    EXPECT_TRUE(canvas->LoadShapeAndMotion(path, 0)) << name;
    book->AddPage(canvas, name, true);
    return canvas;
  }

  // The published sample trial Eb015pi.c3d as a new selected page; null without the data folder.
  myGLCanvas* AddSampleCanvas() {
    const std::filesystem::path sample =
        std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
    if (!std::filesystem::exists(sample)) return nullptr;
    auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
    canvas->ShowButtons(false);
    EXPECT_TRUE(canvas->LoadShapeAndMotion(sample.string(), 0));
    book->AddPage(canvas, "Eb015pi.c3d", true);
    return canvas;
  }

  // A plot page of the canvas's first marker, added to the views book.
  MyPlotC3D* AddPlot(myGLCanvas* canvas, const wxString& title = "Plot") {
    wxArrayInt points, channels;
    points.Add(0);
    wxArrayString files;
    files.Add(canvas->GetFileName());
    auto* plot = new MyPlotC3D(book, canvas, points, channels, files, files, 0);
    book->AddPage(plot, title);
    return plot;
  }

  // The data tree and the data page emptied, and a stale row left on the model page, so that
  // what rebuilds them shows.
  void ForgetPanes() {
    frame->m_dataTree->DeleteAllItems();
    frame->m_treeCanvas = nullptr;
    frame->m_dataGrid->Clear();
    frame->m_modelGrid->Clear();
    frame->m_modelGrid->Append(new wxStringProperty("stale", "stale"));
  }
  // The model page was rebuilt since ForgetPanes.
  bool ModelPageRebuilt() const { return !frame->m_modelGrid->GetPropertyByName("stale"); }
  // The data tree shows the trial of the canvas (its root item named after the file).
  bool TreeShows(myGLCanvas* canvas) const {
    wxDataViewTreeCtrl* tree = frame->m_dataTree;
    if (tree->GetChildCount(wxDataViewItem()) < 1) return false;
    const wxString root = tree->GetItemText(tree->GetNthChild(wxDataViewItem(), 0));
    return root == wxFileName(canvas->GetFileName()).GetName();
  }
  // The data page shows the drawing parameters; -1 without them, else the first frame shown.
  long DrawingPageFirstFrame() const {
    wxPGProperty* first = frame->m_dataGrid->GetProperty("First_frame");
    return first ? first->GetValue().GetLong() : -1;
  }

  static shapeC3D* Motion(myGLCanvas* canvas) { return MyFrame::GetMotion(canvas); }
  static TDataFile* Trial(myGLCanvas* canvas) { return Motion(canvas)->data; }

  // Whether a logged message (after its time and level) holds the text.
  static bool Logged(const std::string& text) {
    for (const std::string& line : CapturedLog())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Whether the record holds the call.
  static bool Called(const wxString& call) { return CallIndex(call) != wxNOT_FOUND; }

  std::deque<int> answers;             // wxYES, wxNO or wxCANCEL, in the order asked
  std::vector<std::string> questions;  // "caption: text" of each question asked
  ShellQuestion savedQuestion;
  ShellFileQuestion savedFile;
};

}  // namespace apptest
