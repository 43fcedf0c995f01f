// Which page a command acts on: the views book holding canvases, an editor, a plot, video pages
// and an HTML page, selected one after the other.
#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "AppTestSupport.h"
#include "host/html/MyHtmlWindow.h"
#include "app/frame/CommandIds.h"
#include "C3DFile/DataFile.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "plot/curves/MyCurve.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {
namespace {

// Pages are created with the book as parent and then added, so a page's index is the order of the
// add calls, which the tests below count on. Both helpers return the page they added, so a test
// can compare a lookup's answer with the very pointer.
class PageLookup : public FrameWithBookTest {
 protected:
  // A canvas page showing a small trial (or a triangle mesh with mesh).
  myGLCanvas* AddCanvas(const std::string& name, bool mesh = false) {
    const std::string path = scratch + "/" + name;
    if (mesh) {
      // The file object ends with this block, which closes it and puts the text on disk before the
      // canvas loads the path below.
      wxFFile file(path, "w");
      file.Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    } else {
      TDataFile trial(2, 10, 100, 0, 1, 3);
      // Six rows are two markers of three coordinates. Row d at frame f holds 10d + f + 1, so
      // marker 0's x at frame 2 is 3 and marker 1's z at frame 9 is 60. No sample is 0, which lets
      // a later test divide by one.
      for (int f = 0; f < 10; ++f)
        for (int d = 0; d < 6; ++d) trial.points->Set(d, f, 10.0 * d + f + 1);
      EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    }
    auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
    canvas->ShowButtons(false);
    // An EXPECT rather than an ASSERT, because a fatal assertion returns without a value and
    // cannot stand in a function that returns a pointer. A failed load is recorded and the page is
    // still added.
    EXPECT_TRUE(canvas->LoadShapeAndMotion(path, 0)) << name;
    book->AddPage(canvas, name);
    return canvas;
  }
  // Templated so that the caller keeps the page's own type and can go on to call its methods
  // without a cast.
  template <class Page>
  Page* Add(Page* page, const char* caption) {
    book->AddPage(page, caption);
    return page;
  }
  // The page must already be in the book: for another window GetPageIndex gives wxNOT_FOUND, which
  // is no page to select.
  void Select(wxWindow* page) { book->SetSelection(book->GetPageIndex(page)); }
};

TEST_F(PageLookup, EveryLookupAnswersNullOnAnEmptyBook) {
  EXPECT_EQ(frame->GetCanvasPage(0), nullptr);
  EXPECT_EQ(frame->GetCanvasPage(-1), nullptr);
  EXPECT_EQ(frame->GetNthCanvas(0), nullptr);
  EXPECT_EQ(frame->GetCanvasCount(), 0);
  EXPECT_EQ(frame->GetCurrentCanvas(), nullptr);
  EXPECT_EQ(frame->GetCurrentMotion(), nullptr);
  EXPECT_EQ(frame->GetSelectedPlot(), nullptr);
  EXPECT_EQ(frame->GetFirstPlot(), nullptr);
  EXPECT_EQ(frame->GetSelectedEditor(), nullptr);
  EXPECT_EQ(frame->FindEditor("/a.zlt"), nullptr);
  EXPECT_EQ(MyFrame::GetMotion(nullptr), nullptr);
}

// The book holds canvas, editor, canvas, plot at indices 0 to 3. The two canvases are apart so
// that a canvas's number and its page index differ.
TEST_F(PageLookup, CanvasEditorCanvasPlot) {
  myGLCanvas* first = AddCanvas("walk.c3d");
  auto* editor = Add(new wxSTEditorSafe(book, "/data/Walk.zlt"), "Walk.zlt");
  myGLCanvas* second = AddCanvas("run.c3d");
  // The plot is bound to the first canvas, and its point, channel and file lists stay empty
  // because only that binding is looked up here.
  auto* plot = Add(
      new MyPlotC3D(book, first, wxArrayInt(), wxArrayInt(), wxArrayString(), wxArrayString(), 0),
      "Plot 1");

  // GetNthCanvas counts canvases alone while GetCanvasPage takes a book index: the second canvas
  // is number 1 but page 2. Page 1, the editor, therefore gives null, as does 4, one past the last
  // page.
  EXPECT_EQ(frame->GetNthCanvas(0), first);
  EXPECT_EQ(frame->GetNthCanvas(1), second);
  EXPECT_EQ(frame->GetNthCanvas(2), nullptr);
  EXPECT_EQ(frame->GetNthCanvas(-1), nullptr);
  EXPECT_EQ(frame->GetCanvasCount(), 2);
  EXPECT_EQ(frame->GetCanvasPage(2), second);
  EXPECT_EQ(frame->GetCanvasPage(1), nullptr);
  EXPECT_EQ(frame->GetCanvasPage(-1), nullptr);
  EXPECT_EQ(frame->GetCanvasPage(4), nullptr);
  EXPECT_EQ(frame->GetFirstPlot(), plot);
  EXPECT_EQ(frame->GetEditorPage(1), editor);
  EXPECT_EQ(frame->GetEditorPage(0), nullptr);

  // With a plot in front no canvas is selected, yet the current canvas is the one the plot is
  // bound to, and the current motion comes from that canvas.
  Select(plot);
  EXPECT_EQ(frame->GetSelectedPlot(), plot);
  EXPECT_EQ(frame->GetSelectedCanvas(), nullptr);
  EXPECT_EQ(frame->GetCurrentCanvas(), first);
  EXPECT_EQ(frame->GetCurrentMotion(), MyFrame::GetMotion(first));
  ASSERT_TRUE(frame->GetCurrentMotion());
  EXPECT_EQ(frame->GetCurrentMotion()->GetTypeName(), "c3d");

  // An editor is bound to no canvas, so the answer is null although two canvases are open: the
  // lookup does not fall back to another page.
  Select(editor);
  EXPECT_EQ(frame->GetSelectedEditor(), editor);
  EXPECT_EQ(frame->GetCurrentCanvas(), nullptr);
  EXPECT_EQ(frame->GetCurrentMotion(), nullptr);

  Select(second);
  EXPECT_EQ(frame->GetSelectedCanvas(), second);
  EXPECT_EQ(frame->GetCurrentCanvas(), second);
  EXPECT_EQ(frame->GetSelectedPlot(), nullptr);
}

TEST_F(PageLookup, VideoPagesGiveTheirCanvasAndHtmlPagesNone) {
  AddCanvas("walk.c3d");
  // The video pages are bound to the second canvas, so a lookup that merely took the first one in
  // the book would fail below.
  myGLCanvas* bound = AddCanvas("run.c3d");
  auto* movie = Add(new CMovieView(book, frame, bound, "/data/run.avi", 0, 0), "run.avi");
  auto* media = Add(new wxMediaPlayerPage(book, frame, bound, "", "/data/run.mp4", 0, 0), "run.mp4");
  auto* html = Add(new MyHtmlWindow(book), "index.html");
  html->SetCurrentFile("/help/index.html");

  Select(movie);
  EXPECT_EQ(frame->GetSelectedMovieView(), movie);
  EXPECT_EQ(frame->GetSelectedMediaPage(), nullptr);
  EXPECT_EQ(frame->GetCurrentCanvas(), bound);
  // Both kinds of video page lead to the same canvas, but each has a lookup of its own that
  // answers null for the other kind.
  Select(media);
  EXPECT_EQ(frame->GetSelectedMediaPage(), media);
  EXPECT_EQ(frame->GetSelectedMovieView(), nullptr);
  EXPECT_EQ(frame->GetCurrentCanvas(), bound);
  Select(html);
  EXPECT_EQ(html->GetFileName(), "/help/index.html");
  EXPECT_EQ(frame->GetCurrentCanvas(), nullptr);
  EXPECT_EQ(frame->GetSelectedMovieView(), nullptr);
}

// A canvas can have a main shape and still no motion. Callers of the current motion must expect
// null even when the current canvas is not.
TEST_F(PageLookup, MeshOnlyCanvasHasNoMotion) {
  myGLCanvas* mesh = AddCanvas("triangle.obj", true);
  ASSERT_TRUE(mesh->GetMainShape());
  EXPECT_EQ(MyFrame::GetMotion(mesh), nullptr);
  Select(mesh);
  EXPECT_EQ(frame->GetCurrentCanvas(), mesh);
  EXPECT_EQ(frame->GetCurrentMotion(), nullptr);

  // This canvas has loaded nothing at all, and GetMotion answers null for it too.
  auto* empty = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(60, 40));
  book->AddPage(empty, "NoName");
  EXPECT_EQ(MyFrame::GetMotion(empty), nullptr);
}

// Names on this system are case-sensitive: only the exact path finds an editor.
TEST_F(PageLookup, FindEditorComparesWholePathsExactly) {
  Add(new wxSTEditorSafe(book, "/data/notes.zlt"), "notes.zlt");
  auto* walk = Add(new wxSTEditorSafe(book, "/Data/Walk.zlt"), "Walk.zlt");
  // Two editors share one path, and the search must give the one added first.
  auto* other = Add(new wxSTEditorSafe(book, "/Data/Walk.zlt"), "Walk.zlt");
  EXPECT_EQ(frame->FindEditor("/Data/Walk.zlt"), walk);
  EXPECT_NE(frame->FindEditor("/Data/Walk.zlt"), other);
  EXPECT_EQ(frame->FindEditor("/data/walk.zlt"), nullptr);
  // The path is compared as text and not normalised: "/Data/./Walk.zlt" names the same file but
  // finds no editor.
  EXPECT_EQ(frame->FindEditor("/Data/./Walk.zlt"), nullptr);
  EXPECT_EQ(frame->FindEditor("Walk.zlt"), nullptr);
}

// The plot commands reach the frame through their own interface.
TEST_F(PageLookup, PlotCommandsSeeThePipelineListFolderAndValuesText) {
  PlotFrameCalls* calls = frame;
  ASSERT_TRUE(calls->GetPipelineList());
  EXPECT_EQ(calls->GetPipelineList()->GetId(), 1214);
  EXPECT_EQ(calls->GetPipelineList()->GetName(), "listBox");
  EXPECT_EQ(calls->GetPipelineDir(), frame->m_pipelineDir);
  EXPECT_EQ(calls->GetViewsBook(), book);
  // Written through the interface and read back from the frame's own text control, which shows
  // that both reach the same window.
  calls->SetPlotValuesText("x 1.5 y 2");
  EXPECT_EQ(frame->m_plotValuesText->GetValue(), "x 1.5 y 2");

  myGLCanvas* canvas = AddCanvas("walk.c3d");
  Select(canvas);
  EXPECT_EQ(calls->GetCurrentCanvas(), canvas);
  EXPECT_EQ(calls->GetCurrentMotion(), MyFrame::GetMotion(canvas));
}

// Reloading follows the trial of the canvas a plot is bound to, and only that canvas's plots.
TEST_F(PageLookup, ReloadPlotsOfReloadsOnlyThePlotsOfThatCanvas) {
  myGLCanvas* walk = AddCanvas("walk.c3d");
  myGLCanvas* run = AddCanvas("run.c3d");
  // Each plot draws point 0 and no channels, and names its own canvas's file, so the two plots
  // differ only in the trial behind them.
  auto plotOf = [&](myGLCanvas* canvas) {
    wxArrayInt points;
    points.Add(0);
    wxArrayString files;
    files.Add(canvas->GetFileName());
    return Add(new MyPlotC3D(book, canvas, points, wxArrayInt(), files, wxArrayString(), 0),
               "Plot");
  };
  MyPlotC3D* walkPlot = plotOf(walk);
  MyPlotC3D* runPlot = plotOf(run);
  // Fatal checks, since curve 0 of both plots is dereferenced next.
  ASSERT_GT(walkPlot->GetCurveCount(), 0);
  ASSERT_GT(runPlot->GetCurveCount(), 0);
  const double before = walkPlot->GetCurve(0)->GetY(2);
  const double runBefore = runPlot->GetCurve(0)->GetY(2);

  // Marker 0, x at frame 2: 3 in the file; both trials get the same new sample.
  for (myGLCanvas* canvas : {walk, run}) MyFrame::GetMotion(canvas)->data->points->Set(0, 2, 42);
  // The curve holds samples of its own: the trial already says 42, but the plot shows the old
  // value until it is reloaded.
  EXPECT_EQ(walkPlot->GetCurve(0)->GetY(2), before);
  frame->ReloadPlotsOf(walk);
  EXPECT_NE(walkPlot->GetCurve(0)->GetY(2), before);
  // Curves keep their samples as floats.
  EXPECT_NEAR(walkPlot->GetCurve(0)->GetY(2) / before, 42.0 / 3.0, 1e-5);
  // The second trial was changed as well, so its plot keeping the old value proves that the reload
  // passed it by.
  EXPECT_EQ(runPlot->GetCurve(0)->GetY(2), runBefore);
  // No canvas is accepted too; the test asks only that the call returns.
  frame->ReloadPlotsOf(nullptr);
}

// The frame is the motion view's frame: the view's notifications reach it inside the view's
// call.
TEST_F(PageLookup, CanvasNotificationsAreHandledAtOnce) {
  myGLCanvas* walk = AddCanvas("walk.c3d");
  walk->SetMainFrame(frame);
  int timeLineNotices = 0;
  // Named rather than written inside Bind because Unbind must be given the same object to find the
  // handler. Skip lets the frame's own handlers still see the event.
  const auto count = [&](wxCommandEvent& event) {
    ++timeLineNotices;
    event.Skip();
  };
  frame->Bind(wxEVT_MENU, count, kIdRedrawTimeLine);
  // No event loop runs between this call and the check, so a notice that was merely queued would
  // not be counted.
  walk->SetFrame(3, true);
  // The handler refers to a local counter, so it has to be gone from the frame before the test
  // returns.
  frame->Unbind(wxEVT_MENU, count, kIdRedrawTimeLine);
  EXPECT_GT(timeLineNotices, 0);
}

TEST(ProgramDirectory, IsTheFolderOfTheRunningProgram) {
  // On Linux this link leads to the running executable, which gives the expected folder
  // independently of the program's own lookup.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(MyApp::GetProgramDirectory().utf8_string(), self.parent_path().string());
}

}  // namespace
}  // namespace apptest
