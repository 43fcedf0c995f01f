// The open dispatcher: which page a file gets, pages that show it already, motion files into new
// or reused canvases with the offer to save as C3D, the recent lists and the speed controls.
#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "host/html/MyHtmlWindow.h"
#include "C3DFile/DataFile.h"
#include "OpenFileSupport.h"
#include "app/panes/MyStatusBar.h"
#include "app/frame/OpenFileKind.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"
#include "host/HostData.h"

namespace apptest {
namespace {

TEST(OpenFileKindTable, ExtensionAloneDecidesCaseIgnored) {
  struct Row {
    const char* path;
    OpenTarget target;
    int language;
    const char* sidePage;
    bool cProject;
  };
  const Row rows[] = {
      {"/s/a.zlt", OpenTarget::Editor, 0, nullptr, false},
      {"/s/a.ZLH", OpenTarget::Editor, 0, nullptr, false},
      {"/s/a.c", OpenTarget::Editor, 1, "C Script", true},
      {"/s/a.h", OpenTarget::Editor, 1, nullptr, false},
      {"/s/a.JS", OpenTarget::Editor, 2, "JavaScript", false},
      {"/s/a.zlc", OpenTarget::Run, -1, nullptr, false},
      {"/s/a.html", OpenTarget::Html, -1, nullptr, false},
      {"/s/a.HTM", OpenTarget::Html, -1, nullptr, false},
      {"/s/a.c3d", OpenTarget::Canvas, -1, nullptr, false},
      {"/s/a.trc", OpenTarget::Canvas, -1, nullptr, false},
      {"/s/a.cpp", OpenTarget::Canvas, -1, nullptr, false},
      {"/s.js/noextension", OpenTarget::Canvas, -1, nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const OpenFileKind kind = OpenFileKindOf(row.path);
    EXPECT_EQ(kind.target, row.target);
    EXPECT_EQ(kind.language, row.language);
    EXPECT_STREQ(kind.sidePage ? kind.sidePage : "", row.sidePage ? row.sidePage : "");
    EXPECT_EQ(kind.cProject, row.cProject);
  }
}

using OpenFile = OpenFileTest;

// A video page bound to no canvas; every refresh of the video pages shows its controls again.
CMovieView* AddWatchedVideo(wxAuiNotebook* book, MyFrame* frame) {
  auto* page = new CMovieView(book, frame, nullptr, "watch.avi", 0, 0);
  book->AddPage(page, "watch.avi");
  return page;
}
int VideoRefreshes(const VideoPage* page) {
  return static_cast<int>(
      std::count(page->GetCalls().begin(), page->GetCalls().end(), wxString("EnableControls 0")));
}

TEST_F(OpenFile, EmptyOrMissingPathOpensNothing) {
  EXPECT_FALSE(frame->OpenFile("", 0));
  const std::string missing = scratch + "/absent.c3d";
  EXPECT_FALSE(frame->OpenFile(missing, 0));
  EXPECT_TRUE(frame->m_logText->GetValue().Contains("Unable to find : " + missing + "\n"));
  EXPECT_EQ(book->GetPageCount(), 0u);
  EXPECT_TRUE(frame->GetFileHistory().IsEmpty());
}

TEST_F(OpenFile, SourcesOpenInAnEditorOfTheirLanguageOnce) {
  struct Row {
    const char* name;
    int language;
    const char* sidePage;  // null: the side page stays as it was
  };
  const Row rows[] = {{"walk.zlt", 0, nullptr},
                      {"defs.h", 1, nullptr},
                      {"main.c", 1, "C Script"},
                      {"tool.JS", 2, "JavaScript"}};
  frame->m_zoom = 3;
  // Only a C source loads the project file beside it.
  const std::string listed = Write("defs.h", "// defs.h\n");
  Write("main.cmk", listed + "\r\n");
  Write("defs.cmk", listed + "\r\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Write(row.name, std::string("// ") + row.name + "\n");
    frame->m_settingsBook->SetSelection(0);
    const size_t pages = book->GetPageCount();
    StandInCalls().calls.Clear();
    frame->m_cProject.Clear();
    ASSERT_TRUE(frame->OpenFile(path, 0));
    ASSERT_EQ(book->GetPageCount(), pages + 1);
    wxSTEditorSafe* editor = frame->GetSelectedEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(book->GetPageIndex(editor), static_cast<int>(pages));
    EXPECT_EQ(book->GetPageText(pages), row.name);
    EXPECT_EQ(editor->GetFileName(), path);
    EXPECT_EQ(editor->GetName(), "wxSTEditor");
    EXPECT_EQ(editor->GetLanguage(), row.language);
    EXPECT_EQ(editor->GetText(), std::string("// ") + row.name + "\n");
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(editor->GetZoom(), 3);
    // No canvas is open: the selected editor's language page shows (the frame's page change).
    const char* languagePages[] = {"Zelt Script", "C Script", "JavaScript"};
    EXPECT_EQ(SettingsPage(), languagePages[row.language]);
    EXPECT_EQ(frame->m_cProject.size(), row.language == 1 && row.sidePage ? 1u : 0u);
    EXPECT_EQ(frame->GetScriptHistory().Last(), path);

    // Asked again, the page is brought forward and nothing is loaded.
    book->SetSelection(0);
    StandInCalls().calls.Clear();
    EXPECT_TRUE(frame->OpenFile(path, 0));
    EXPECT_EQ(book->GetPageCount(), pages + 1);
    EXPECT_EQ(frame->GetSelectedEditor(), editor);
    EXPECT_EQ(CallIndex("wxSTEditorSafe::LoadFile " + path), -1);
  }
  EXPECT_EQ(frame->GetScriptHistory().GetCount(), 4u);
  EXPECT_TRUE(frame->GetFileHistory().IsEmpty());
}

TEST_F(OpenFile, CompiledScriptRunsWithoutAPageAndHtmlGetsItsPage) {
  const std::string compiled = Write("job.zlc", "not really compiled");
  EXPECT_TRUE(frame->OpenFile(compiled, 0));  // handed to the runner, which refuses it
  EXPECT_EQ(book->GetPageCount(), 0u);

  const std::string html = Write("help/index.HTM", "<html></html>");
  EXPECT_TRUE(frame->OpenFile(html, 0));
  ASSERT_EQ(book->GetPageCount(), 1u);
  auto* page = dynamic_cast<MyHtmlWindow*>(book->GetPage(0));
  ASSERT_TRUE(page);
  EXPECT_EQ(book->GetSelection(), 0);
  EXPECT_EQ(page->GetFileName(), html);
  EXPECT_EQ(page->GetName(), html);
  EXPECT_EQ(book->GetPageText(0), "index.HTM");
  EXPECT_TRUE(frame->OpenFile(html, 0));
  EXPECT_EQ(book->GetPageCount(), 1u);
}

TEST_F(OpenFile, RelativePathIsKeptAbsoluteAndNamesAreComparedExactly) {
  const std::string path = WriteTrial("rel/walk.c3d");
  const wxString previous = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(scratch + "/rel"));
  const bool opened = frame->OpenFile("walk.c3d", 0);
  wxSetWorkingDirectory(previous);
  ASSERT_TRUE(opened);
  EXPECT_EQ(Strings(frame->GetFileHistory()), std::vector<std::string>{path});
  EXPECT_EQ(frame->GetSelectedCanvas()->GetFileName(), path);
  // The same file by its absolute name is the page already open.
  EXPECT_TRUE(frame->OpenFile(path, 0));
  EXPECT_EQ(book->GetPageCount(), 1u);
  // A name that differs in case is another file here, and gets its own page.
  const std::string other = WriteTrial("rel/Walk.c3d");
  EXPECT_TRUE(frame->OpenFile(other, 0));
  ASSERT_EQ(book->GetPageCount(), 2u);
  EXPECT_EQ(frame->GetSelectedCanvas()->GetFileName(), other);
}

// A path given with "." and ".." (a command line "../data/walk.c3d" joined to the working
// folder) is shown and kept without them: page, status bar and recent files. After a link to a
// folder ".." leads out of the link's target, and there the text keeps its parts: the file
// opened is the one the system finds, not the one the shortened text would name.
TEST_F(OpenFile, DotsAreTakenOutOfAPathWhereTheShorterPathNamesTheSameFile) {
  const std::string walk = WriteTrial("data/walk.c3d");
  const std::string far = WriteTrial("deep/inner/walk.c3d");
  WriteTrial("walk.c3d");  // where the text "link/.." would lead
  std::filesystem::create_directories(scratch + "/deep/inner/folder");
  std::filesystem::create_directory_symlink(scratch + "/deep/inner/folder", scratch + "/link");
  std::filesystem::create_directories(scratch + "/work");
  ASSERT_TRUE(frame->OpenFile(scratch + "/work/../data/./walk.c3d", 0));
  const wxString previous = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(scratch));
  const bool linked = frame->OpenFile("link/../walk.c3d", 0);
  wxSetWorkingDirectory(previous);
  ASSERT_TRUE(linked);
  ASSERT_EQ(book->GetPageCount(), 2u);
  const std::string throughLink = scratch + "/link/../walk.c3d";
  EXPECT_EQ(Strings(frame->GetFileHistory()), (std::vector<std::string>{walk, throughLink}));
  auto* first = dynamic_cast<myGLCanvas*>(book->GetPage(0));
  auto* second = dynamic_cast<myGLCanvas*>(book->GetPage(1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetFileName(), walk);
  EXPECT_EQ(second->GetFileName(), throughLink);
  EXPECT_TRUE(std::filesystem::equivalent(throughLink, far));
  EXPECT_EQ(frame->GetMyStatusBar()->GetStatusText(1), throughLink);
  frame->SetCurrentCanvas(first, false);
  EXPECT_EQ(frame->GetMyStatusBar()->GetStatusText(1), walk);
  // The same file by its tidy name is the page already open.
  EXPECT_TRUE(frame->OpenFile(walk, 0));
  EXPECT_EQ(book->GetPageCount(), 2u);
}

TEST_F(OpenFile, SampleTrialGetsItsCanvasAndNoSaveOffer) {
  const std::string sample = SampleTrial();
  if (sample.empty()) GTEST_SKIP() << "no sample data folder";
  // The upper-case extension is a C3D file too.
  const std::string upper = scratch + "/Walk.C3D";
  std::filesystem::copy_file(sample, upper);
  for (const std::string& path : {sample, upper}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(frame->OpenFile(path, 0));
    myGLCanvas* canvas = frame->GetSelectedCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(book->GetPageText(book->GetSelection()), wxFileName(path).GetFullName());
    EXPECT_EQ(frame->GetCurrentCanvas(), canvas);
    EXPECT_TRUE(canvas->IsCurrent());
    EXPECT_EQ(canvas->GetName(), "qzGLCanvas");
    EXPECT_TRUE(frame->GetCurrentMotion());
    EXPECT_EQ(HostGetCurrentData(), frame->GetCurrentMotion()->data);
    // The shared data lies beside the tree: its path's "/../" is taken out.
    EXPECT_EQ(frame->GetFileHistory().Last(),
              std::filesystem::path(path).lexically_normal().string());
    EXPECT_EQ(SettingsPage(), "3D Data");
    EXPECT_EQ(PageText(frame->m_workspaceBook), "3D View");
    EXPECT_EQ(PageText(frame->m_messageBook), "Time Line");
    EXPECT_FALSE(frame->GetMyStatusBar()->GetGauge()->IsShown());
  }
  EXPECT_EQ(book->GetPageCount(), 2u);
  EXPECT_TRUE(fileQuestions.empty());
}

// A trial of another format is offered for saving as C3D, under its own name with .c3d; its
// links go into a marker-set file beside the chosen file.
TEST_F(OpenFile, TrackFileIsOfferedForSavingAsC3DWithItsMarkerSet) {
  CMovieView* video = AddWatchedVideo(book, frame);
  const std::string trc = Write("in/walk.trc", TrackText());
  Write("in/set.mkr", "!MKR#1\n2\nA\nB\n1\nA,B\n");
  std::filesystem::create_directories(scratch + "/out");
  fileAnswer = scratch + "/out/saved.c3d";
  ASSERT_TRUE(frame->OpenFile(trc, 0));
  ASSERT_EQ(fileQuestions.size(), 1u);
  EXPECT_EQ(fileQuestions[0].message, "Save data file");
  EXPECT_EQ(fileQuestions[0].folder, scratch + "/in");
  EXPECT_EQ(fileQuestions[0].file, "walk.c3d");
  EXPECT_EQ(fileQuestions[0].extension, ".c3d");
  EXPECT_TRUE(wxFileExists(fileAnswer));
  std::string markerSet;
  std::ifstream(scratch + "/out/saved.mkr") >> markerSet;
  EXPECT_EQ(markerSet, "!MKR#2");
  const int refreshes = VideoRefreshes(video);
  EXPECT_GE(refreshes, 1);

  // Cancelled: nothing written, the movie pages still follow.
  fileQuestions.clear();
  fileAnswer.clear();
  const std::string other = Write("in2/run.trc", TrackText());
  StandInCalls().calls.Clear();
  ASSERT_TRUE(frame->OpenFile(other, 0));
  EXPECT_EQ(fileQuestions.size(), 1u);
  EXPECT_FALSE(wxFileExists(scratch + "/in2/run.c3d"));
  EXPECT_GT(VideoRefreshes(video), refreshes);
}

// Where the trial cannot be saved under the chosen name (a folder has it), the marker set of
// that name beside it stays as it was: it belongs to no file that was written. The failed save
// is said once.
TEST_F(OpenFile, ATrackFileWhoseSaveFailsLeavesTheMarkerSetOfThatNameAlone) {
  const std::string trc = Write("in/walk.trc", TrackText());
  Write("in/set.mkr", "!MKR#1\n2\nA\nB\n1\nA,B\n");
  std::filesystem::create_directories(scratch + "/out/saved.c3d");
  const std::string kept = Write("out/saved.mkr", "a set of the user's own\n");
  fileAnswer = scratch + "/out/saved.c3d";
  CapturedLog().clear();
  ASSERT_TRUE(frame->OpenFile(trc, 0));
  ASSERT_EQ(fileQuestions.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(fileAnswer));
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a set of the user's own\n");
  ASSERT_EQ(CapturedLog().size(), 1u);
  EXPECT_NE(CapturedLog()[0].find("Unable to save " + fileAnswer), std::string::npos)
      << CapturedLog()[0];
}

// A mesh is no trial: it gets its canvas, and nothing is offered for saving.
TEST_F(OpenFile, MeshOpensInACanvasWithoutASaveOffer) {
  CMovieView* video = AddWatchedVideo(book, frame);
  const std::string mesh = Write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  ASSERT_TRUE(frame->OpenFile(mesh, 0));
  ASSERT_TRUE(frame->GetSelectedCanvas());
  EXPECT_EQ(frame->GetCurrentMotion(), nullptr);
  EXPECT_EQ(book->GetPageText(1), "tri.obj");
  EXPECT_TRUE(fileQuestions.empty());
  EXPECT_GE(VideoRefreshes(video), 1);
}

TEST_F(OpenFile, UnreadableFileLeavesNoCanvasAndNoRecentEntry) {
  const std::string junk = Write("junk.xyz", "nothing a reader takes");
  EXPECT_FALSE(frame->OpenFile(junk, 0));
  EXPECT_EQ(book->GetPageCount(), 0u);
  EXPECT_TRUE(frame->GetFileHistory().IsEmpty());
  const std::string broken = Write("broken.c3d", "not a C3D file at all");
  EXPECT_FALSE(frame->OpenFile(broken, 0));
  EXPECT_EQ(book->GetPageCount(), 0u);
  EXPECT_TRUE(frame->GetFileHistory().IsEmpty());
  EXPECT_TRUE(fileQuestions.empty());
}

// Open-new-tab off: the selected canvas takes the next file, its views close; a selected plot
// does not count as a canvas.
TEST_F(OpenFile, WithoutNewTabsTheSelectedCanvasIsReused) {
  frame->m_open_new_tab = false;
  const std::string first = WriteTrial("first.c3d");
  const std::string second = WriteTrial("second.c3d");
  const std::string third = WriteTrial("third.c3d");
  ASSERT_TRUE(frame->OpenFile(first, 0));
  myGLCanvas* canvas = frame->GetSelectedCanvas();
  ASSERT_TRUE(canvas);
  AddPlot(canvas);
  book->AddPage(new CMovieView(book, frame, canvas, "walk.avi", 0, 0), "walk.avi");
  book->SetSelection(0);

  ASSERT_TRUE(frame->OpenFile(second, 0));
  ASSERT_EQ(book->GetPageCount(), 1u);
  EXPECT_EQ(book->GetPage(0), canvas);
  EXPECT_EQ(book->GetPageText(0), "second.c3d");
  EXPECT_EQ(canvas->GetFileName(), second);

  MyPlotC3D* plot = AddPlot(canvas);
  book->SetSelection(book->GetPageIndex(plot));
  ASSERT_TRUE(frame->OpenFile(third, 0));
  ASSERT_EQ(book->GetPageCount(), 3u);
  EXPECT_EQ(frame->GetSelectedCanvas()->GetFileName(), third);
  EXPECT_EQ(canvas->GetFileName(), second);
  EXPECT_EQ(Strings(frame->GetFileHistory()), (std::vector<std::string>{first, second, third}));
}

// The trial that would be replaced has unsaved changes: the user decides first.
TEST_F(OpenFile, ReusingAModifiedCanvasAsksFirst) {
  frame->m_open_new_tab = false;
  const std::string first = WriteTrial("first.c3d");
  const std::string second = WriteTrial("second.c3d");
  ASSERT_TRUE(frame->OpenFile(first, 0));
  myGLCanvas* canvas = frame->GetSelectedCanvas();
  MyPlotC3D* plot = AddPlot(canvas);
  book->SetSelection(0);
  canvas->SetModified(true);

  answers = {wxCANCEL};
  EXPECT_FALSE(frame->OpenFile(second, 0));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "first.c3d has been changed;\nSave file before closing ?");
  EXPECT_TRUE(questions[0].style & wxCANCEL);
  EXPECT_EQ(canvas->GetFileName(), first);
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_EQ(book->GetPageIndex(plot), 1);

  answers = {wxNO};
  EXPECT_TRUE(frame->OpenFile(second, 0));
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(canvas->GetFileName(), second);
  EXPECT_EQ(book->GetPageCount(), 1u);
}

TEST_F(OpenFile, DroppedFilesOpenUpToTheFirstThatOpens) {
  const std::string a = WriteTrial("a.c3d"), b = WriteTrial("b.c3d");
  wxFileDropTarget* target =
      frame->GetDropTarget() ? dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget()) : nullptr;
  ASSERT_TRUE(target);
  wxArrayString files;
  for (const std::string& path : {scratch + "/absent.c3d", a, b}) files.Add(path);
  EXPECT_TRUE(target->OnDropFiles(0, 0, files));
  EXPECT_EQ(Strings(frame->GetFileHistory()), std::vector<std::string>{a});
  EXPECT_TRUE(frame->m_logText->GetValue().Contains("Unable to find : " + scratch + "/absent.c3d"));
}

TEST_F(OpenFile, RecentListsDropTheOldestAndKeepListedPlaces) {
  for (int i = 1; i <= 9; ++i) frame->AddFileHistory(wxString::Format("/d/%d.c3d", i), false);
  frame->AddFileHistory("/d/5.c3d", false);
  EXPECT_EQ(frame->GetFileHistory()[4], "/d/5.c3d");
  EXPECT_EQ(frame->GetFileHistory().GetCount(), 9u);
  frame->AddFileHistory("/d/10.c3d", false);
  EXPECT_EQ(frame->GetFileHistory().GetCount(), 9u);
  EXPECT_EQ(frame->GetFileHistory()[0], "/d/2.c3d");
  EXPECT_EQ(frame->GetFileHistory().Last(), "/d/10.c3d");
}

TEST_F(OpenFile, ActivatingACanvasShowsItsSpeed) {
  const std::string path = WriteTrial("walk.c3d");
  ASSERT_TRUE(frame->OpenFile(path, 0));
  myGLCanvas* canvas = frame->GetSelectedCanvas();
  canvas->SetPlaySpeed(1.5);
  frame->ActivateCanvas(canvas, false);
  EXPECT_EQ(frame->m_speedText->GetValue(), "1.50x ");
  EXPECT_EQ(frame->m_speedSlider->GetValue(), 6);
}

}  // namespace
}  // namespace apptest
