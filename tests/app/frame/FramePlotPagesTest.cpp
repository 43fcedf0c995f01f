// Plot pages made by the frame from the selection: titles and numbers, the order of picked
// markers and segments, the data tree's selection, curves added to a page, pages kept in step
// with their views, clicks on curves and the curve-deletion dialog.
#include <wx/choicdlg.h>
#include <wx/testing.h>

#include "FramePlotsSupport.h"
#include "ModelTrial.h"
#include "app/panes/CTimeLine.h"
#include "app/frame/CommandIds.h"
#include "app/tree/SelectionOrder.h"
#include "model/gl/C3DModel.h"
#include "plot/curves/ModelCurve.h"
#include "plot/wxPlotEvent.h"

namespace apptest {
namespace {

TEST_F(FramePlots, PageTitlesCountUpAndClosedNumbersAreNotReused) {
  const std::string path = WriteTrial("walk01.c3d");
  myGLCanvas* canvas = AddCanvas(path);
  canvas->SelectMarker(2, false, false, wxString());
  Command(kIdMarkerPositionPlot);
  book->SetSelection(0);
  Command(kIdMarkerVelocityPlot);
  ASSERT_EQ(book->GetPageCount(), 3u);
  EXPECT_EQ(Title(1), "walk01:Plot 1");
  EXPECT_EQ(Title(2), "walk01:Plot 2");
  // The new page is selected, carries its plot's title as tooltip and shows marker 2's velocity.
  EXPECT_EQ(book->GetSelection(), 2);
  EXPECT_EQ(book->GetPageToolTip(2), PlotPage(2)->GetTitle());
  EXPECT_EQ(Labels(PlotPage(2)).front(), "P1.vx");

  book->DeletePage(1);
  book->SetSelection(0);
  Command(kIdMarkerPositionPlot);
  EXPECT_EQ(Title(2), "walk01:Plot 3");
  EXPECT_EQ(PlotPageNumber, 4);
}

// Save As from a plot page renames its trial's pages, the view's and its plots', and no other
// trial's. The plot pages kept the trial's old name.
TEST_F(FramePlots, PlotTabsFollowTheirTrialsNewName) {
  myGLCanvas* walk = AddCanvas(WriteTrial("walk01.c3d"));
  walk->SelectMarker(2, false, false, wxString());
  Command(kIdMarkerPositionPlot);
  myGLCanvas* run = AddCanvas(WriteTrial("run02.c3d"));
  run->SelectMarker(1, false, false, wxString());
  Command(kIdMarkerPositionPlot);
  ASSERT_EQ(book->GetPageCount(), 4u);
  book->SetSelection(1);
  ASSERT_EQ(frame->GetCurrentCanvas(), walk);
  const std::string runTab = Title(book->GetPageIndex(run));
  ASSERT_TRUE(frame->SaveAsC3D(scratch + "/walk01 again.c3d"));
  EXPECT_EQ(Title(book->GetPageIndex(walk)), "walk01 again.c3d");
  EXPECT_EQ(Title(1), "walk01 again:Plot 1");
  EXPECT_EQ(Title(book->GetPageIndex(run)), runTab);
  EXPECT_EQ(Title(3), "run02:Plot 2");
}

TEST_F(FramePlots, MarkersPickedCThenAThenBPlotInThatOrder) {
  myGLCanvas* canvas = AddCanvas(WriteTrial("pick.c3d", {"A", "B", "C"}));
  canvas->SelectMarker(3, false, false, wxString());
  canvas->SelectMarker(1, true, false, wxString());
  canvas->SelectMarker(2, true, false, wxString());
  Command(kIdMarkerPositionPlot);
  ASSERT_EQ(book->GetPageCount(), 2u);
  EXPECT_EQ(PlotPage(1)->GetTitle(), "Angle [C-A,C-B]");
}

// A plot command with nothing selected opens no page and says why: the marker plots read the
// markers picked in the 3D view, the multi-plots the data tree's selection.
TEST_F(FramePlots, WithNothingSelectedAPlotCommandSaysWhy) {
  AddCanvas(WriteTrial("none.c3d"));
  const std::string view = "Unable to plot: no marker selected in the 3D view";
  const std::string tree = "Unable to plot: no marker or channel selected in the data tree";
  const std::pair<int, std::string> cases[] = {{kIdMarkerPositionPlot, view},
                                               {kIdMarkerVelocityPlot, view},
                                               {kIdDistancePlot, view},
                                               {kIdMultiPositionPlot, tree},
                                               {kIdMultiEmgPlot, tree}};
  for (const auto& [command, message] : cases) {
    SCOPED_TRACE(command);
    CapturedLog().clear();
    Command(command);
    EXPECT_EQ(book->GetPageCount(), 1u);
    ASSERT_EQ(CapturedLog().size(), 1u);
    EXPECT_NE(CapturedLog()[0].find("Warning: " + message), std::string::npos) << CapturedLog()[0];
  }
}

// The picked order is a stable sort on the selection numbers with each file moving along. The
// numbers restart in every trial of a view, and an unpicked marker leaves a gap.
TEST(SelectionOrder, StableSortOnTheNumbersMovesTheFilesAlong) {
  struct Case {
    const char* name;
    std::vector<int> markers, numbers;
    std::vector<const char*> files;
    std::vector<int> expectedMarkers;
    std::vector<const char*> expectedFiles;
  } cases[] = {
      {"one trial", {0, 1, 2}, {2, 3, 1}, {"m", "m", "m"}, {2, 0, 1}, {"m", "m", "m"}},
      {"a gap", {0, 1}, {3, 1}, {"m", "m"}, {1, 0}, {"m", "m"}},
      {"two trials",
       {1, 2, 0},
       {2, 1, 1},
       {"main", "main", "added"},
       {2, 0, 1},
       {"main", "added", "main"}},
      {"one marker", {4}, {7}, {"m"}, {4}, {"m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxArrayInt markers, numbers;
    wxArrayString files;
    for (size_t i = 0; i < c.markers.size(); ++i) {
      markers.Add(c.markers[i]);
      numbers.Add(c.numbers[i]);
      files.Add(c.files[i]);
    }
    OrderBySelection(markers, numbers, files);
    ASSERT_EQ(markers.size(), c.expectedMarkers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
      EXPECT_EQ(markers[i], c.expectedMarkers[i]) << i;
      EXPECT_EQ(files[i], c.expectedFiles[i]) << i;
    }
  }
}

TEST_F(FramePlots, OfTwoSegmentsThePickedFirstIsTheFirstSegment) {
  ASSERT_TRUE(trial_test::WriteModelTrial(scratch + "/leg.c3d"));
  trial_test::WriteModelFile(scratch + "/leg.kv4");
  myGLCanvas* canvas = AddCanvas(scratch + "/leg.c3d");
  ASSERT_TRUE(Trial(canvas)->RunModelFile(scratch + "/leg.kv4"));
  C3DModel* model = Trial(canvas)->GetModel();
  ASSERT_TRUE(model && model->ComApplied);
  model->SelectObject(2, 1, false);     // Foot first
  model->SelectObject(0, 2, false);     // then Thigh
  Command(kIdModelQuantityFirst + 12);  // relative position
  ASSERT_EQ(book->GetPageCount(), 2u);
  EXPECT_EQ(Title(1), "leg:Plot 1");
  MyPlotC3D* plot = PlotPage(1);
  ASSERT_GT(plot->GetCurveCount(), 0);
  auto* curve = dynamic_cast<MyModelCurve*>(plot->GetCurve(0));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetSelection().code, 12);
  EXPECT_EQ(curve->GetSelection().segment, 2);
  EXPECT_EQ(curve->GetSelection().secondSegment, 0);
}

// Points are types 0 and 5 to 10, channels 1 and 2; category nodes, items without data and every
// other type add nothing; the files come with them, in the tree's order.
TEST_F(FramePlots, TreeSelectionTakesPointsAndChannelsAndSkipsTheRest) {
  const std::string path = WriteTrial("tree.c3d", {}, 2);
  AddCanvas(path);
  std::vector<wxDataViewItem> selected;
  const wxDataViewItem category = Tree()->AppendContainer(wxDataViewItem(), "Markers");
  AddItem(0, 9, path, category);
  selected.push_back(category);
  for (int type = 0; type <= 13; ++type)
    selected.push_back(AddItem(type, type, "f" + std::to_string(type)));
  selected.push_back(Tree()->AppendItem(wxDataViewItem(), "no data"));
  Select(selected);

  wxArrayInt points, channels;
  wxArrayString pointFiles, channelFiles;
  EXPECT_EQ(frame->GetTreeSelection(points, channels, pointFiles, channelFiles, 1, 10), 9);
  EXPECT_EQ(std::vector<int>(points.begin(), points.end()),
            (std::vector<int>{1, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(std::vector<int>(channels.begin(), channels.end()), (std::vector<int>{11, 12}));
  EXPECT_EQ(Strings(pointFiles),
            (std::vector<std::string>{"f0", "f5", "f6", "f7", "f8", "f9", "f10"}));
  EXPECT_EQ(Strings(channelFiles), (std::vector<std::string>{"f1", "f2"}));

  // Without a current view there is no selection to read.
  book->SetSelection(wxNOT_FOUND);
  book->RemovePage(0);
  EXPECT_EQ(frame->GetTreeSelection(points, channels, pointFiles, channelFiles, 0, 1), 0);
}

TEST_F(FramePlots, AddingCurvesSkipsAnXYPageAndWithoutAPageOpensAPositionPlot) {
  const std::string path = WriteTrial("add.c3d");
  myGLCanvas* canvas = AddCanvas(path);
  Select({AddItem(0, 1, path), AddItem(0, 3, path)});

  // Distance with no plot page: a multi-plot of the positions of both points.
  Command(kIdAddDistanceCurve);
  ASSERT_EQ(book->GetPageCount(), 2u);
  EXPECT_EQ(Title(1), "add:Plot 1");
  EXPECT_EQ(Labels(PlotPage(1)),
            (std::vector<std::string>{"P1.x", "P1.y", "P1.z", "P3.x", "P3.y", "P3.z"}));

  // The same on an XY page: nothing, not even the cursor text.
  MyPlotC3D* xy = AddMarkerPlot(canvas, 0, path, true);
  ASSERT_TRUE(xy->IsXYPlot());
  frame->m_plotValuesText->SetValue("kept");
  Command(kIdAddPositionCurve);
  EXPECT_EQ(xy->GetCurveCount(), 1);
  EXPECT_EQ(ValuesText(), "kept");

  // On the multi-plot, the distance of the two points joins it.
  book->SetSelection(1);
  Command(kIdAddDistanceCurve);
  EXPECT_EQ(PlotPage(1)->GetCurveCount(), 10);
  EXPECT_EQ(PlotPage(1)->GetCurve(9)->GetTypeName(), "distance");
}

TEST_F(FramePlots, DeletingEveryCurveLeavesAnEmptyPlot) {
  const std::string path = WriteTrial("del.c3d");
  myGLCanvas* canvas = AddCanvas(path);
  MyPlotC3D* plot = AddMarkerPlot(canvas, 0, path);
  ASSERT_EQ(plot->GetCurveCount(), 3);
  class ChooseAll : public wxExpectModalBase<wxMultiChoiceDialog> {
   protected:
    int OnInvoked(wxMultiChoiceDialog* dialog) const override {
      EXPECT_EQ(dialog->GetTitle(), "Delete Curves");
      wxArrayInt all;
      for (int i = 0; i < 3; ++i) all.Add(i);
      dialog->SetSelections(all);
      dialog->TransferDataFromWindow();  // what its OK button does
      return wxID_OK;
    }
  };
  wxTEST_DIALOG(Command(kIdDeleteCurves), ChooseAll());
  EXPECT_EQ(plot->GetCurveCount(), 0);
  EXPECT_EQ(plot->GetCurrentCurve(), nullptr);
}

TEST_F(FramePlots, RemovingAFileReachesThePlotsOfEveryViewShowingIt) {
  const std::string path = WriteTrial("shared.c3d");
  const std::string other = WriteTrial("other.c3d");
  myGLCanvas* first = AddCanvas(path);
  myGLCanvas* second = AddCanvas(path);
  myGLCanvas* third = AddCanvas(other);
  MyPlotC3D* a = AddMarkerPlot(first, 0, path);
  MyPlotC3D* b = AddMarkerPlot(second, 1, path);
  MyPlotC3D* c = AddMarkerPlot(third, 1, other);
  frame->RemoveCurvesOfFile(wxString::FromUTF8(path));
  EXPECT_EQ(a->GetCurveCount(), 0);
  EXPECT_EQ(b->GetCurveCount(), 0);
  EXPECT_EQ(c->GetCurveCount(), 3);
}

TEST_F(FramePlots, PercentTimeDisplaySetsAndClearsEveryViewsFlag) {
  const std::string path = WriteTrial("time.c3d");
  myGLCanvas* first = AddCanvas(path);
  myGLCanvas* second = AddCanvas(path);
  MyPlotC3D* plot = AddMarkerPlot(first, 0, path);
  CTimeLine* line = frame->m_timeLine;
  ASSERT_NE(line, nullptr);
  line->SetDisplayType(2);
  frame->ApplyTimeDisplay();
  EXPECT_EQ(plot->GetTimeDisplay(), 2);
  EXPECT_TRUE(first->GetPercentMode());
  EXPECT_TRUE(second->GetPercentMode());
  line->SetDisplayType(0);
  frame->ApplyTimeDisplay();
  EXPECT_EQ(plot->GetTimeDisplay(), 0);
  EXPECT_FALSE(first->GetPercentMode());
  EXPECT_FALSE(second->GetPercentMode());
  // A new page takes the time line's type.
  first->SelectMarker(1, false, false, wxString());
  book->SetSelection(0);
  Command(kIdMarkerPositionPlot);
  EXPECT_EQ(LastPage()->GetTimeDisplay(), 0);
}

TEST_F(FramePlots, DoubleClickOnACurveStopsThePlayingViewAtThatTime) {
  const std::string path = WriteTrial("play.c3d");
  myGLCanvas* canvas = AddCanvas(path);
  MyPlotC3D* plot = AddMarkerPlot(canvas, 0, path);
  MyPlotC3D* other = AddMarkerPlot(canvas, 1, path);
  frame->StartPlayback(false);
  ASSERT_TRUE(canvas->IsPlaying());
  wxPlotEvent event(PLOT_CURVE_DCLICK, plot->GetId());
  event.SetEventObject(plot);
  event.SetCurve(plot->GetCurve(0));
  event.SetTime(0.25);
  frame->ProcessWindowEvent(event);
  EXPECT_FALSE(frame->m_playTimer.IsRunning()) << "the frame's stop command ran";
  EXPECT_FALSE(canvas->IsPlaying());
  EXPECT_NEAR(canvas->GetCurrentTime(), 0.25, 1e-9);
  EXPECT_NEAR(other->GetCursorTime(), 0.25, 1e-9);
  EXPECT_FALSE(other->IsPlaying());
}

}  // namespace
}  // namespace apptest
