// Document pages of the views book: the open and import commands with their filters, new
// editor and canvas pages, the page-change and page-close handling with its save question, and
// the copy of the selected page.
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "OpenFileSupport.h"
#include "ShellTestSupport.h"
#include "TrialCanvasSupport.h"
#include "app/frame/CommandIds.h"
#include "app/frame/OpenFileWildcard.h"
#include "app/frame/PageCast.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/StandIns.h"
#include "host/editor/ScriptEditor.h"
#include "host/html/MyHtmlWindow.h"
#include "host/HostData.h"
#include "app/pages/VideoPage.h"
#include "app/panes/MyStatusBar.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {
namespace {

// The open dialogs' patterns take capital extensions too: the toolkit matches letter case, and
// a trial or a video written as WALK.C3D or GAIT.AVI showed under no filter of its kind.
TEST(OpenFileWildcard, PatternsTakeCapitalExtensionsToo) {
  const struct {
    const char* wildcard;
    const char* shown;
  } cases[] = {
      {"Movie files (*.avi;*.mp4)|*.avi;*.mp4",
       "Movie files (*.avi;*.mp4)|*.avi;*.AVI;*.mp4;*.MP4"},
      {"Of the trial (walk*.avi)|walk*.avi", "Of the trial (walk*.avi)|walk*.avi;walk*.AVI"},
      {"Vertex files|*.txv.gz|All files (*.*)|*.*",
       "Vertex files|*.txv.gz;*.TXV.GZ|All files (*.*)|*.*"},
      {"*.c3d", "*.c3d;*.C3D"},
      {"Any|*;c#*.*", "Any|*;c#*.*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wildcard);
    EXPECT_EQ(WithCapitalExtensions(c.wildcard), c.shown);
  }
}

TEST(OpenFileWildcard, TenFormatGroupsInOrderThenAllFiles) {
  const char* pieces[] = {
      "Motion data "
      "files|*.c3d;*.mdf;*.cme;*.ric;*.rif;*.rah;*.raw;*.txt;*.trb;*.trc;*.trt;*.taf;*.bvh;c#*.*|",
      "shape files|*.dxf;*.dxf.gz;*.dat;*.obj;*.3ds;*.shl;*.txv;*.txv.gz;*.shl.gz|",
      "Motion BVH files (*.bvh)|*.bvh|",
      "OBJ files (*.obj)|*.obj|",
      "3DS files (*.3ds)|*.3ds|",
      "DXF files (*.dxf;*.dxf.gz)|*.dxf;*.dxf.gz|",
      "Iso Surface files (*.dat)|*.dat|",
      "SHL files (*.shl)|*.shl|",
      "Vertex/Facet files (*.txv;*.txv.gz)|*.txv;*.txv.gz|",
      "All files (*.*)|*.*"};
  std::string joined;
  for (const char* piece : pieces) joined += piece;
  EXPECT_EQ(GetOpenFileWildcard().utf8_string(), joined);
  EXPECT_EQ(GetOpenFileWildcard(), GetOpenFileWildcard());
  EXPECT_EQ(GetAnalogDataWildcard(),
            "Analog Data files (*.txt;*.trt)|*.txt;*.trt|All files (*.*)|*.*");
}

// The open dialogs answered by the test: what each was asked with, and the paths it gives.
class OpenCommands : public OpenFileTest {
 protected:
  struct Asked {
    std::string message, folder, wildcard;
    int flags;
    wxWindow* parent;
  };

  void SetUp() override {
    OpenFileTest::SetUp();
    savedFilesPrompt = ShellOpenFilesPrompt();
    ShellOpenFilesPrompt() = [this](const wxString& message, const wxString& folder,
                                    const wxString& wildcard, wxWindow* parent) {
      asked.push_back(
          {message.utf8_string(), folder.utf8_string(), wildcard.utf8_string(), -1, parent});
      wxArrayString paths;
      for (const std::string& path : chosen) paths.Add(wxString::FromUTF8(path));
      return paths;
    };
    // The single selector; the save offer after a file of another format is cancelled.
    ShellFilePrompt() = [this](const wxString& message, const wxString& folder,
                               const wxString& file, const wxString& extension,
                               const wxString& wildcard, int flags, wxWindow* parent) {
      if (message == "Save data file") return wxString();
      if (message == "Choose shape Model") {
        EXPECT_TRUE(file.empty() && extension.empty());
      }
      asked.push_back(
          {message.utf8_string(), folder.utf8_string(), wildcard.utf8_string(), flags, parent});
      return chosen.empty() ? wxString() : wxString::FromUTF8(chosen.front());
    };
  }
  void TearDown() override {
    ShellOpenFilesPrompt() = savedFilesPrompt;
    OpenFileTest::TearDown();
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  }
  std::vector<std::string> PageTexts() const {
    std::vector<std::string> texts;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
      texts.push_back(book->GetPageText(i).utf8_string());
    return texts;
  }
  // Two analog channels of three samples, as the import reads them.
  std::string WriteAnalogText(const std::string& name) { return Write(name, "1\t2\n3\t4\n5\t6\n"); }

  ShellFilesQuestion savedFilesPrompt;
  std::vector<Asked> asked;
  std::vector<std::string> chosen;  // empty: the dialog is cancelled
};

TEST_F(OpenCommands, WithNewTabsEveryChosenFileOpensInTurn) {
  chosen = {WriteTrial("b.c3d"), Write("a.zlt", "// a\n"), WriteTrial("c.c3d")};
  Command(wxID_OPEN);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Select files");
  EXPECT_EQ(asked[0].wildcard, GetOpenFileWildcard().utf8_string());
  EXPECT_EQ(asked[0].parent, frame);
  EXPECT_EQ(asked[0].folder, "");  // nothing opened yet: the toolkit's choice
  EXPECT_EQ(PageTexts(), (std::vector<std::string>{"b.c3d", "a.zlt", "c.c3d"}));

  // A file that cannot be opened does not stop the ones after it; the dialog starts in the
  // folder of the files chosen last, not in the program's working folder.
  chosen = {scratch + "/absent.c3d", WriteTrial("d.c3d")};
  Command(wxID_OPEN);
  EXPECT_EQ(asked[1].folder, scratch);
  EXPECT_EQ(PageTexts().back(), "d.c3d");
  EXPECT_EQ(book->GetPageCount(), 4u);

  chosen.clear();
  Command(wxID_OPEN);
  Command(kIdImportAnalogData);
  EXPECT_EQ(book->GetPageCount(), 4u);
}

TEST_F(OpenCommands, WithoutNewTabsOneFileIsChosenWithTheSingleSelector) {
  frame->m_open_new_tab = false;
  chosen = {WriteTrial("walk.c3d"), WriteTrial("other.c3d")};
  Command(wxID_OPEN);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Choose shape Model");
  EXPECT_EQ(asked[0].wildcard, GetOpenFileWildcard().utf8_string());
  EXPECT_EQ(asked[0].flags, wxFD_OPEN);
  EXPECT_EQ(asked[0].parent, nullptr);
  EXPECT_EQ(PageTexts(), std::vector<std::string>{"walk.c3d"});

  chosen.clear();
  Command(wxID_OPEN);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].folder, scratch);  // the folder of the file chosen last
  EXPECT_EQ(PageTexts(), std::vector<std::string>{"walk.c3d"});
}

// Without an Open dialog used yet, the dialogs that pick a file start in the current trial's
// folder: Open, Open Script and the first save of a new script.
TEST_F(OpenCommands, DialogsStartInTheTrialsFolder) {
  frame->m_open_new_tab = false;
  ASSERT_TRUE(frame->OpenFile(WriteTrial("in/walk.c3d"), 0));
  Command(wxID_OPEN);
  Command(kIdOpenScript);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].folder, scratch + "/in");
  EXPECT_EQ(asked[1].message, "Choose script file");
  EXPECT_EQ(asked[1].folder, scratch + "/in");

  if (!wxSTEditorSafe::GetLastFolder().empty()) return;  // an editor of this run saved before
  const auto savedEditorPrompts = EditorPrompts();
  std::string saveFolder, saveFile;
  EditorPrompts().file = [&](const wxString&, const wxString& folder, const wxString& file,
                             const wxString&, int, wxWindow*) {
    saveFolder = folder.utf8_string();
    saveFile = file.utf8_string();
    return wxString();
  };
  Command(kIdNewZeltScript);
  auto* editor = PageAs<wxSTEditorSafe>(book->GetPage(book->GetSelection()));
  ASSERT_TRUE(editor);
  EXPECT_FALSE(editor->SaveFile(true));
  EditorPrompts() = savedEditorPrompts;
  EXPECT_EQ(saveFolder, scratch + "/in");
  EXPECT_EQ(saveFile, "NoName.zlt");
  EXPECT_EQ(book->GetPageText(book->GetSelection()), "NoName.zlt");
}

// The import filter, and the import flag: the text file becomes the analog samples of a
// one-point trial, where opening it reads its columns as points.
TEST_F(OpenCommands, ImportReadsTheFileAsAnalogData) {
  for (bool newTab : {true, false}) {
    SCOPED_TRACE(newTab);
    frame->m_open_new_tab = newTab;
    asked.clear();
    chosen = {WriteAnalogText(newTab ? "emg1.txt" : "emg2.txt")};
    Command(kIdImportAnalogData);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].wildcard, GetAnalogDataWildcard().utf8_string());
    shapeC3D* motion = frame->GetCurrentMotion();
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->data->GetChannelCount(), 2);
    EXPECT_EQ(motion->data->GetPointCount(), 1);
    EXPECT_EQ(motion->data->GetFrameCount(), 3);
  }
}

// Pages made, selected and closed as the views book does it: the close request first, and the
// page deleted only when it was not vetoed.
class Pages : public TrialCanvasTest {
 protected:
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  }
  bool Close(wxWindow* page) { return ClosePage(book, page); }
  bool Holds(wxWindow* page) const { return book->GetPageIndex(page) != wxNOT_FOUND; }
  std::string SettingsPage() const {
    const int page = frame->m_settingsBook->GetSelection();
    return page < 0 ? std::string() : frame->m_settingsBook->GetPageText(page).utf8_string();
  }
  std::string StatusFile() const { return frame->GetMyStatusBar()->GetStatusText(1).utf8_string(); }
  wxSTEditorSafe* NewEditor(int id) {
    Command(id);
    return frame->GetSelectedEditor();
  }
};

TEST_F(Pages, NewEditorsTakeTheirKindCaptionZoomAndSidePage) {
  struct Row {
    int id;
    int kind;
    const char* caption;
    const char* sidePage;
  };
  const Row rows[] = {{kIdNewZeltScript, 0, "NoName.zlt", "Zelt Script"},
                      {kIdNewCScript, 1, "NoName.c", "C Script"},
                      {kIdNewJavaScript, 2, "NoName.js", "JavaScript"}};
  frame->m_zoom = 4;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    frame->m_settingsBook->SetSelection(0);
    wxSTEditorSafe* editor = NewEditor(row.id);
    ASSERT_TRUE(editor);
    EXPECT_EQ(book->GetPageIndex(editor), static_cast<int>(book->GetPageCount()) - 1);
    EXPECT_EQ(book->GetPageText(book->GetPageIndex(editor)), row.caption);
    EXPECT_EQ(editor->GetLanguage(), row.kind);
    EXPECT_EQ(editor->GetName(), "wxSTEditor");
    EXPECT_TRUE(editor->GetFileName().empty());  // the caption is not a file
    EXPECT_EQ(editor->GetZoom(), 4);
    EXPECT_EQ(SettingsPage(), row.sidePage);
    EXPECT_EQ(StatusFile(), "");
  }
}

TEST_F(Pages, NewCanvasIsCurrentAndTakesTheFontSizeOnlyAboveZero) {
  frame->m_render_size = 7;
  frame->m_render_type = 2;
  frame->m_renderDir = "/tmp/renders";
  for (int size : {13, 0}) {
    SCOPED_TRACE(size);
    frame->m_font_size = size;
    Command(kIdNewCanvas);
    myGLCanvas* canvas = frame->GetSelectedCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(book->GetPageText(book->GetSelection()), "NoName");
    EXPECT_EQ(canvas->GetName(), "qzGLCanvas");
    EXPECT_TRUE(canvas->IsCurrent());
    EXPECT_EQ(frame->GetCurrentCanvas(), canvas);
    EXPECT_EQ(canvas->GetMainShape(), nullptr);
    if (size > 0) {
      EXPECT_EQ(canvas->GetFontSize(), size);
    }
    // like a canvas opened with a file, it renders as the preferences say
    EXPECT_EQ(canvas->GetRenderSizePreset(), 7);
    EXPECT_EQ(canvas->GetRenderImageType(), 2);
    EXPECT_EQ(canvas->GetRenderFolder(), "/tmp/renders");
  }
  EXPECT_NE(frame->GetNthCanvas(1)->GetFontSize(), 0);  // the view's own size stays
}

// An editor page switches the side book to its language only while no canvas is open; a plot
// or a movie page makes its canvas the active one; the status bar names the page's file.
TEST_F(Pages, SelectingAPageMakesItsDataCurrent) {
  wxSTEditorSafe* script = NewEditor(kIdNewJavaScript);
  const std::string scriptPath = scratch + "/tool.js";
  script->SetFileName(scriptPath);
  wxSTEditorSafe* zelt = NewEditor(kIdNewZeltScript);
  frame->m_settingsBook->SetSelection(0);
  book->SetSelection(book->GetPageIndex(script));
  EXPECT_EQ(SettingsPage(), "JavaScript");
  EXPECT_EQ(StatusFile(), scriptPath);

  myGLCanvas* first = AddCanvas("first.c3d", 20, 100);
  myGLCanvas* second = AddCanvas("second.c3d", 20, 100);
  frame->m_settingsBook->SetSelection(0);
  book->SetSelection(book->GetPageIndex(zelt));
  EXPECT_EQ(SettingsPage(), "3D Data");
  EXPECT_EQ(StatusFile(), "");

  MyPlotC3D* plot = AddPlot(first);
  book->SetSelection(book->GetPageIndex(second));
  EXPECT_TRUE(second->IsCurrent());
  book->SetSelection(book->GetPageIndex(plot));
  EXPECT_TRUE(first->IsCurrent());
  EXPECT_EQ(HostGetCurrentData(), Trial(first));

  auto* movie = new CMovieView(book, frame, second, scratch + "/walk.avi", 0, 0);
  book->AddPage(movie, "walk.avi");
  book->SetSelection(book->GetPageIndex(movie));
  EXPECT_EQ(HostGetCurrentData(), Trial(second));
  EXPECT_EQ(StatusFile(), scratch + "/walk.avi");
  auto* media = new wxMediaPlayerPage(book, frame, first, "", scratch + "/run.avi", 1, 0);
  book->AddPage(media, "run.avi");
  book->SetSelection(book->GetPageIndex(media));
  EXPECT_EQ(HostGetCurrentData(), Trial(first));
  EXPECT_EQ(StatusFile(), scratch + "/run.avi");
  EXPECT_EQ(Strings(media->GetCalls()).back(), "RefreshMedia");
}

// A canvas whose data is not modified closes unasked with the pages bound to it; the last one
// leaves the panes empty and stops playback.
TEST_F(Pages, ClosingCanvasesTakesTheirBoundPagesAndTheLastEmptiesThePanes) {
  myGLCanvas* first = AddCanvas("first.c3d", 20, 100);
  myGLCanvas* second = AddCanvas("second.c3d", 20, 100);
  MyPlotC3D* firstPlot = AddPlot(first);
  MyPlotC3D* secondPlot = AddPlot(second);
  auto* movie = new CMovieView(book, frame, second, scratch + "/walk.avi", 0, 0);
  book->AddPage(movie, "walk.avi");
  frame->SetCurrentCanvas(second, true);
  frame->StartPlayback(false);

  ASSERT_TRUE(Close(second));
  EXPECT_FALSE(Holds(secondPlot));
  EXPECT_FALSE(Holds(movie));
  EXPECT_TRUE(Holds(firstPlot));
  EXPECT_TRUE(frame->m_playTimer.IsRunning());  // a canvas is left
  EXPECT_TRUE(first->IsCurrent());
  // The time box and the slider show the time of the view left, as an opened view's do.
  frame->m_playTimer.Stop();
  first->SetTimeText(frame->m_timeText);
  frame->SetCurrentCanvas(first, true);
  first->SetFrame(15, true);
  ASSERT_NE(frame->m_timeText->GetValue(), "");
  ASSERT_EQ(frame->m_timeSlider->GetValue(), 15);

  frame->StartPlayback(false);
  ASSERT_TRUE(Close(first));
  EXPECT_EQ(book->GetPageCount(), 0u);
  EXPECT_FALSE(frame->m_playTimer.IsRunning());
  EXPECT_EQ(frame->m_dataTree->GetChildCount(wxDataViewItem()), 0u);
  // No time of a trial that is gone.
  EXPECT_EQ(frame->m_timeText->GetValue(), "");
  EXPECT_EQ(frame->m_timeSlider->GetValue(), frame->m_timeSlider->GetMin());
  EXPECT_TRUE(questions.empty());
}

// A time box whose text was too long for it shows that text as its tool tip; with the last
// trial closed, the box empty, no tip is left of an event that is gone.
TEST_F(Pages, TheTimeBoxKeepsNoToolTipOfTheLastTrialClosed) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 100, 100);
  canvas->SetTimeText(frame->m_timeText);
  frame->SetCurrentCanvas(canvas, true);
  Trial(canvas)->AddEvent(40, std::string(200, 'n').c_str());
  canvas->SetFrame(40, true);
  wxTheApp->ProcessPendingEvents();
  ASSERT_TRUE(frame->m_timeText->GetToolTip());
  ASSERT_TRUE(Close(canvas));
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(frame->m_timeText->GetValue(), "");
  EXPECT_FALSE(frame->m_timeText->GetToolTip());
  EXPECT_TRUE(questions.empty());
}

// The cursor values in the Plot toolbar belong to a plot: closing it, or the canvas it belongs
// to, takes them away, so that stepping on never shows the values of a plot that is gone.
TEST_F(Pages, ClosingAPlotTakesItsCursorValuesAway) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  MyPlotC3D* plot = AddPlot(canvas);
  frame->m_plotValuesText->SetValue("[P1.x] 0.000 (s)  1.000");
  ASSERT_TRUE(Close(plot));
  EXPECT_EQ(frame->m_plotValuesText->GetValue(), "");
  frame->SetCurrentCanvas(canvas, true);
  frame->StepForward(0, true);
  EXPECT_EQ(frame->m_plotValuesText->GetValue(), "");

  AddPlot(canvas);
  frame->m_plotValuesText->SetValue("[P1.x] 0.010 (s)  1.000");
  ASSERT_TRUE(Close(canvas));
  EXPECT_EQ(frame->m_plotValuesText->GetValue(), "");
}

// The question of a modified canvas, through the toolkit's message box.
class ExpectSaveQuestion : public wxExpectModal<wxMessageDialog> {
 public:
  ExpectSaveQuestion(int answer, const wxString& name)
      : wxExpectModal<wxMessageDialog>(answer),
        text_(name + " has been changed;\nSave file before closing ?") {}

 protected:
  int OnInvoked(wxMessageDialog* box) const override {
    EXPECT_EQ(box->GetMessage(), text_);
    EXPECT_EQ(box->GetCaption(), "Varodyn");
    EXPECT_EQ(box->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
    return wxExpectModal<wxMessageDialog>::OnInvoked(box);
  }

 private:
  wxString text_;
};

TEST_F(Pages, AModifiedCanvasIsAskedAboutCancelKeepsItAndYesSavesIt) {
  ShellQuestionPrompt() = savedQuestion;  // the toolkit's box, answered below
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "data");
  MyPlotC3D* plot = AddPlot(canvas);
  TDataFile* trial = Trial(canvas);
  trial->points->Set(0, 3, 1234.5);
  Motion(canvas)->SetModified(true);

  wxTEST_DIALOG(EXPECT_FALSE(Close(canvas)), ExpectSaveQuestion(wxCANCEL, "walk.c3d"));
  EXPECT_TRUE(Holds(canvas));
  EXPECT_TRUE(Holds(plot));
  EXPECT_EQ(Trial(canvas), trial);
  EXPECT_TRUE(canvas->IsModified());

  wxTEST_DIALOG(EXPECT_TRUE(Close(canvas)), ExpectSaveQuestion(wxYES, "walk.c3d"));
  EXPECT_EQ(book->GetPageCount(), 0u);
  TDataFile saved((scratch + "/data/walk.c3d").c_str());
  EXPECT_EQ(saved.points->Get(0, 3), 1234.5);

  // No: closed, the file as it was.
  canvas = AddCanvas("run.c3d", 20, 100, "data");
  Trial(canvas)->points->Set(0, 3, 99.0);
  Motion(canvas)->SetModified(true);
  wxTEST_DIALOG(EXPECT_TRUE(Close(canvas)), ExpectSaveQuestion(wxNO, "run.c3d"));
  TDataFile kept((scratch + "/data/run.c3d").c_str());
  EXPECT_EQ(kept.points->Get(0, 3), 4.0);  // 10 x coordinate + frame + 1
}

// Yes with a save that fails keeps the canvas: closing would lose what the user asked to keep.
TEST_F(Pages, ACanvasWhoseSaveFailsStays) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "data");
  MyPlotC3D* plot = AddPlot(canvas);
  Motion(canvas)->SetModified(true);
  // The file's place is taken by a folder: the trial cannot be written there.
  const std::string path = scratch + "/data/walk.c3d";
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  const size_t logged = CapturedLog().size();
  answers = {wxYES};
  EXPECT_FALSE(Close(canvas));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(Holds(canvas));
  EXPECT_TRUE(Holds(plot));
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_GT(CapturedLog().size(), logged);
}

// A new editor page has no file to come back to: holding text it is asked about and Yes saves
// it where the user says (a cancelled choice keeps it); an empty one closes unasked. An editor
// with a file is asked about when modified and saved to its file without a question.
TEST_F(Pages, EditorsAreAskedAboutWhatWouldBeLost) {
  wxSTEditorSafe* empty = NewEditor(kIdNewZeltScript);
  EXPECT_TRUE(Close(empty));
  EXPECT_TRUE(questions.empty());

  std::vector<std::string> fileQuestions;
  std::string fileAnswer;
  ShellFilePrompt() = [&](const wxString& message, const wxString&, const wxString&,
                          const wxString&, const wxString&, int, wxWindow*) {
    fileQuestions.push_back(message.utf8_string());
    return wxString::FromUTF8(fileAnswer);
  };
  wxSTEditorSafe* typed = NewEditor(kIdNewCScript);
  typed->SetText("int main() { return 0; }\n");
  answers = {wxYES, wxCANCEL, wxYES};
  EXPECT_FALSE(Close(typed));  // Yes, then the file choice cancelled
  EXPECT_FALSE(Close(typed));  // Cancel
  fileAnswer = scratch + "/main.c";
  EXPECT_TRUE(Close(typed));
  EXPECT_EQ(questions, (std::vector<std::string>(3,
                                                 "Varodyn: NoName.c has been changed;\nSave file "
                                                 "before closing ?")));
  EXPECT_EQ(fileQuestions.size(), 2u);
  EXPECT_EQ(ReadTextFile(fileAnswer), "int main() { return 0; }\n");

  questions.clear();
  fileQuestions.clear();
  ASSERT_TRUE(frame->OpenFile(fileAnswer, 0));
  wxSTEditorSafe* opened = frame->GetSelectedEditor();
  EXPECT_TRUE(Close(opened));  // not modified
  ASSERT_TRUE(frame->OpenFile(fileAnswer, 0));
  opened = frame->GetSelectedEditor();
  opened->AppendText("// more\n");
  answers = {wxYES};
  EXPECT_TRUE(Close(opened));
  EXPECT_EQ(questions, std::vector<std::string>{"Varodyn: main.c has been changed;\nSave file "
                                                "before closing ?"});
  EXPECT_TRUE(fileQuestions.empty());
  EXPECT_EQ(ReadTextFile(fileAnswer), "int main() { return 0; }\n// more\n");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The clipboard is the display's: these run alone (the serial entry of the suite's name).
class ShownFrameClipboard : public Pages {
 protected:
  static void Put(const wxString& text) {
    if (wxTheClipboard->Open()) {
      wxTheClipboard->SetData(new wxTextDataObject(text));
      wxTheClipboard->Close();
    }
  }
  static std::string Text() {
    wxTextDataObject text;
    if (!wxTheClipboard->Open()) return "(not opened)";
    const bool read = wxTheClipboard->GetData(text);
    wxTheClipboard->Close();
    return read ? text.GetText().utf8_string() : "(no text)";
  }
  static bool HoldsBitmap() {
    if (!wxTheClipboard->Open()) return false;
    const bool bitmap = wxTheClipboard->IsSupported(wxDF_BITMAP);
    wxTheClipboard->Close();
    return bitmap;
  }
  void Copy(wxWindow* page) {
    book->SetSelection(book->GetPageIndex(page));
    Command(kIdCopyToClipboard);
  }
};

TEST_F(ShownFrameClipboard, EachPageKindCopiesWhatItShows) {
  frame->Show();
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  MyPlotC3D* plot = AddPlot(canvas);
  wxSTEditorSafe* editor = NewEditor(kIdNewZeltScript);
  editor->SetText("first second");
  editor->SetSelection(6, 12);
  auto* html = new MyHtmlWindow(book);
  html->SetPage("from the page");
  book->AddPage(html, "page.html");
  auto* movie = new CMovieView(book, frame, canvas, scratch + "/walk.avi", 0, 0);
  book->AddPage(movie, "walk.avi");

  Copy(editor);
  EXPECT_EQ(Text(), "second");
  // An empty HTML selection leaves the clipboard as it was; a selection replaces it.
  Copy(html);
  EXPECT_EQ(Text(), "second");
  html->SelectAll();
  Copy(html);
  EXPECT_EQ(Text(), "from the page");

  Copy(movie);
  EXPECT_EQ(Strings(movie->GetCalls()).back(), "CopyImage");
  Copy(plot);
  EXPECT_NE(Text().find('\t'), std::string::npos);  // the curves' samples as a table
  Copy(canvas);
  EXPECT_TRUE(HoldsBitmap());
  EXPECT_TRUE(canvas->IsCurrent());
}

}  // namespace
}  // namespace apptest
