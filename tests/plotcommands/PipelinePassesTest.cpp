// Apply over a trial and over plot curves through the stand-in frame: the undo state, the frame
// range of the marker pass, the analog samples of the analog and force-plate passes and their
// channels, the curve pass over visible samples, the write-back of "Save to datafile", and the
// channels of a published two-plate trial.
#include <gtest/gtest.h>

#include <set>

#include "StandInFrame.h"
#include "plot/commands/PipelineCommands.h"
#include "plot/commands/ProcessingPasses.h"
#include "plot/curves/MyCurve.h"

using namespace plotcommands_test;
using plotpage_test::ChannelValue;
using plotpage_test::PageTrial;
using plotpage_test::PointValue;

namespace {

// Opens generated trials whose stored values are known from PointValue and ChannelValue, so each
// test can work out the expected result of a pass without reading it from the code under test.
class PipelinePasses : public CommandFixture {
 protected:
  // Markers P0..P2 over 30 frames at 100 Hz; with channels, 10 analog samples per frame.
  shapeC3D* OpenTrial(int channels = 0) {
    PageTrial layout;
    layout.frames = 30;
    layout.channels = channels;
    layout.samplesPerFrame = 10;
    return Open("walk01.c3d", layout);
  }
  // The coordinate comes before the frame here, while PointValue takes the frame first. The row
  // depends on the trial's dimension: marker 1, coordinate 0 is row 3 with three values per marker
  // and row 4 when a residual is kept.
  double Point(shapeC3D* t, int p, int d, int f) {
    return t->data->points->Get(p * t->data->GetDimension() + d, f);
  }
  // Rows are channels and columns are samples, not frames. With 10 samples per frame, frame 3
  // starts at column 30.
  double Analog(shapeC3D* t, int c, int i) { return t->data->analog->Get(c, i); }
  // A reference to the shared settings, so a flag set here is what OnCalcApply sees. Tests set
  // only the flags they need and count on the others being off at the start.
  ProcessingSettings& settings = CurrentProcessingSettings();
};

TEST_F(PipelinePasses, MarkerPassScalesTheFrameRangeAndOneUndoRestoresIt) {
  shapeC3D* trial = OpenTrial();
  ASSERT_NE(trial, nullptr);
  // Both ends belong to the range: frames 5 to 14 are ten frames, and frames 4 and 14 + 1 must
  // keep their values.
  trial->SetFirstFrame(5);
  trial->SetLastFrame(14);
  // Cleared here so that the flag seen after Apply can only come from Apply.
  trial->SetModified(false);
  settings.all_marker = true;
  settings.scale = 2;
  main->SetEntries({"Scale Factor"});
  const int undo = view->GetUndoCount();
  // A full copy, needed because PointValue does not describe a residual row.
  const Matrix2D before(*trial->data->points);
  OnCalcApply(*main);

  EXPECT_EQ(view->GetUndoCount(), undo + 1);
  EXPECT_EQ(view->GetUndoLabel(), "Apply calc");
  EXPECT_TRUE(trial->IsModified());
  EXPECT_EQ(main->calls, std::vector<std::string>{"ReloadPlotsOf"});
  const int dimension = trial->data->GetDimension();
  for (int p = 0; p < 3; ++p)
    for (int f = 0; f < 30; ++f) {
      for (int d = 0; d < 3; ++d) {
        const double want = (f >= 5 && f <= 14 ? 2 : 1) * PointValue(p, f, d);
        EXPECT_DOUBLE_EQ(Point(trial, p, d, f), want) << p << " " << d << " " << f;
      }
      // A residual row, when the trial keeps one, is never processed.
      for (int d = 3; d < dimension; ++d)
        EXPECT_EQ(Point(trial, p, d, f), before.Get(p * dimension + d, f));
    }
  ASSERT_TRUE(view->Undo());
  // The trial is taken from the view again after Undo, so the checks do not rely on the old
  // pointer still being the main shape.
  trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
  for (int p = 0; p < 3; ++p)
    for (int f = 0; f < 30; ++f)
      for (int d = 0; d < 3; ++d) EXPECT_DOUBLE_EQ(Point(trial, p, d, f), PointValue(p, f, d));
}

// A range of a single frame is too short to process: frame 7 would be doubled otherwise. The plots
// are reloaded all the same.
TEST_F(PipelinePasses, OneFrameRangeChangesNothingButReloadsThePlots) {
  shapeC3D* trial = OpenTrial();
  ASSERT_NE(trial, nullptr);
  trial->SetFirstFrame(7);
  trial->SetLastFrame(7);
  settings.all_marker = true;
  settings.scale = 2;
  main->SetEntries({"Scale Factor"});
  OnCalcApply(*main);
  EXPECT_EQ(main->calls, std::vector<std::string>{"ReloadPlotsOf"});
  for (int f = 0; f < 30; ++f) EXPECT_DOUBLE_EQ(Point(trial, 1, 0, f), PointValue(1, f, 0));
}

TEST_F(PipelinePasses, NothingWithoutEntriesOrTrial) {
  shapeC3D* trial = OpenTrial();
  ASSERT_NE(trial, nullptr);
  // A target and a factor are set, so only the missing entries or the missing trial can stop the
  // command.
  settings.all_marker = true;
  settings.scale = 2;
  const int undo = view->GetUndoCount();
  main->SetEntries({});
  OnCalcApply(*main);
  EXPECT_EQ(view->GetUndoCount(), undo);  // no entries: no undo state
  main->SetEntries({"Scale Factor"});
  main->canvas = nullptr;  // no current trial
  OnCalcApply(*main);
  EXPECT_EQ(view->GetUndoCount(), undo);
  EXPECT_TRUE(main->calls.empty());
  EXPECT_DOUBLE_EQ(Point(trial, 0, 0, 3), PointValue(0, 3, 0));
}

// The undo state is pushed before a target is looked for, so an Apply that finds none still adds
// one. Only an empty list or a missing trial prevents it.
TEST_F(PipelinePasses, NoTargetPushesTheUndoStateOnly) {
  shapeC3D* trial = OpenTrial();
  ASSERT_NE(trial, nullptr);
  settings.scale = 2;
  main->SetEntries({"Scale Factor"});
  const int undo = view->GetUndoCount();
  OnCalcApply(*main);  // no flag, no plot page selected
  EXPECT_EQ(view->GetUndoCount(), undo + 1);
  EXPECT_TRUE(main->calls.empty());
  EXPECT_DOUBLE_EQ(Point(trial, 0, 0, 3), PointValue(0, 3, 0));
}

TEST_F(PipelinePasses, AnalogAndForcePassesCoverTheSamplesOfTheFrameRange) {
  shapeC3D* trial = OpenTrial(12);
  ASSERT_NE(trial, nullptr);
  // 100 frames per second times 10 samples. The sample numbers below rest on this factor of 10.
  ASSERT_FLOAT_EQ(trial->data->GetAnalogRate(), 1000);
  // Plate 1 lists channels 1-6, plate 2 lists 4-9 (4-6 twice); a third plate lists channels
  // the trial does not have (0 stored, which is index -1, and 40) besides channel 10.
  const double corners[12] = {};
  const TVector3D origin(0, 0, 0);
  // Channel numbers are 1-based and the unused slots are zero. Plate 3 adds only number 10, which
  // is index 9. Together the plates cover indices 0 to 9, which leaves 10 and 11 as analog only.
  const int plate1[8] = {1, 2, 3, 4, 5, 6}, plate2[8] = {4, 5, 6, 7, 8, 9},
            plate3[8] = {0, 40, 10, 10, 0, 40};
  ASSERT_TRUE(trial->data->AddPlate(2, plate1, corners, &origin));
  ASSERT_TRUE(trial->data->AddPlate(2, plate2, corners, &origin));
  ASSERT_TRUE(trial->data->AddPlate(2, plate3, corners, &origin));
  wxArrayInt analogOnly, force;
  CollectAnalogOnlyChannels(analogOnly, trial);
  CollectForcePlateChannels(force, trial);
  // Compared as vectors, so the channels must come in ascending order and without repeats,
  // although 4 to 6 are listed by two plates.
  EXPECT_EQ(std::vector<int>(analogOnly.begin(), analogOnly.end()), std::vector<int>({10, 11}));
  EXPECT_EQ(std::vector<int>(force.begin(), force.end()),
            std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  trial->SetFirstFrame(10);
  // Frames 10 to 20 become samples 100 to 200. The last frame counts with its first sample only,
  // so 201 to 209 stay as they were.
  trial->SetLastFrame(20);
  settings.offset = 1;  // a channel processed twice would gain 2
  main->SetEntries({"Add Offset"});
  struct Case {
    bool analog, force;
    std::set<int> channels;
    int reloads;
  } cases[] = {
      {true, false, {10, 11}, 1},
      {false, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
      {true, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.analog << c.force);
    // All samples are rewritten before each case, or the offset of the case before would still be
    // in them.
    for (int ch = 0; ch < 12; ++ch)
      for (int i = 0; i < trial->data->analog->GetCols(); ++i)
        trial->data->analog->Set(ch, i, ChannelValue(ch, i));
    main->calls.clear();
    settings.all_analog = c.analog;
    settings.all_force = c.force;
    trial->SetModified(false);
    OnCalcApply(*main);
    // Each pass reloads the plots once, so both flags together give two calls.
    EXPECT_EQ(int(main->calls.size()), c.reloads);
    EXPECT_TRUE(trial->IsModified());
    for (int ch = 0; ch < 12; ++ch)
      for (int i : {0, 99, 100, 150, 200, 201, 209}) {
        // The samples tried lie on both borders and just outside them: 99 and 201 must keep their
        // value, 100 and 200 gain 1.
        const bool processed = c.channels.count(ch) && i >= 100 && i <= 200;
        EXPECT_DOUBLE_EQ(Analog(trial, ch, i), ChannelValue(ch, i) + (processed ? 1 : 0))
            << ch << " " << i;
      }
  }
}

TEST_F(PipelinePasses, MarkersAndCurvesTogetherProcessOnlyTheMarkers) {
  shapeC3D* trial = OpenTrial();
  ASSERT_NE(trial, nullptr);
  MyPlotC3D* page = MarkerPlot(Items({1}), 0, false, false);
  main->selectedPlot = page;
  main->reloaded.push_back(page);
  auto* x = static_cast<MyCurve*>(page->GetCurve(0));
  const double before = x->GetY(4);
  // A zero sample would stay zero under any factor and prove nothing.
  ASSERT_NE(before, 0);
  settings.all_marker = true;
  settings.all_curve = true;
  settings.scale = 2;
  main->SetEntries({"Scale Factor"});
  OnCalcApply(*main);
  // Reloaded from the doubled trial: twice as large, not four times.
  x = static_cast<MyCurve*>(page->GetCurve(0));
  // If the curve pass ran as well after the marker pass, the reloaded value would be doubled
  // again, to 4 * before.
  EXPECT_DOUBLE_EQ(x->GetY(4), 2 * before);
  EXPECT_DOUBLE_EQ(Point(trial, 1, 0, 4), 2 * PointValue(1, 4, 0));
}

TEST_F(PipelinePasses, CurvePassTouchesOnlyVisibleSamplesOfItsCurves) {
  shapeC3D* trial = OpenTrial();
  ASSERT_NE(trial, nullptr);
  settings.scale = 2;
  main->SetEntries({"Scale Factor"});
  // The first round processes only the current curve, the second all three. Each round makes its
  // own page, because the curves of the one before already hold scaled samples.
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    MyPlotC3D* page = MarkerPlot(Items({1}), 0, false, false);
    main->selectedPlot = page;
    settings.all_curve = all;
    std::vector<std::vector<double>> before;
    for (int k = 0; k < 3; ++k) {
      auto* curve = static_cast<MyCurve*>(page->GetCurve(k));
      curve->SetFirstIndex(5);
      curve->SetLastIndex(10);
      // The samples are copied, since the pass changes the curve's own array.
      before.emplace_back(curve->GetYData(), curve->GetYData() + curve->GetCount());
    }
    page->SetCurrentCurve(page->GetCurve(1));
    trial->SetModified(false);
    OnCalcApply(*main);
    // The trial is marked modified even though only the curves changed. Frame 7, checked at the
    // end of the round, lies in the visible range, so a write into the trial would show there.
    EXPECT_TRUE(trial->IsModified());
    for (int k = 0; k < 3; ++k) {
      auto* curve = static_cast<MyCurve*>(page->GetCurve(k));
      const bool processed = all || k == 1;
      for (int i = 0; i < curve->GetCount(); ++i)
        EXPECT_DOUBLE_EQ(curve->GetY(i), (processed && i >= 5 && i <= 10 ? 2 : 1) * before[k][i])
            << k << " " << i;
    }
    // The trial keeps its samples: nothing was saved.
    EXPECT_DOUBLE_EQ(Point(trial, 1, 1, 7), PointValue(1, 7, 1));
  }
}

TEST_F(PipelinePasses, SaveToDatafileWritesAMarkerCurveBack) {
  shapeC3D* trial = OpenTrial();
  ASSERT_NE(trial, nullptr);
  MyPlotC3D* page = MarkerPlot(Items({2}), 0, false, false);
  main->selectedPlot = page;
  auto* y = static_cast<MyCurve*>(page->GetCurve(1));
  y->SetFirstIndex(3);
  y->SetLastIndex(8);
  page->SetCurrentCurve(y);
  settings.scale = 2;
  // Entries run in list order, so the save must come after the scaling to write the scaled
  // samples.
  main->SetEntries({"Scale Factor", "Save to datafile"});
  OnCalcApply(*main);
  for (int f = 0; f < 30; ++f) {
    // The written row may differ by rounding on its way through the curve. The x row is compared
    // exactly, as nothing may write to it.
    EXPECT_NEAR(Point(trial, 2, 1, f), (f >= 3 && f <= 8 ? 2 : 1) * PointValue(2, f, 1), 1e-3) << f;
    EXPECT_DOUBLE_EQ(Point(trial, 2, 0, f), PointValue(2, f, 0));
  }
  ASSERT_TRUE(view->Undo());
  trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
  for (int f = 0; f < 30; ++f) EXPECT_DOUBLE_EQ(Point(trial, 2, 1, f), PointValue(2, f, 1));
}

TEST_F(PipelinePasses, TwoPlateSampleSplitsItsChannels) {
  const std::string path = std::string(VARODYN_SHARED_DATA) + "/c3d/sample10/type-2a.c3d";
  if (!wxFileExists(path)) GTEST_SKIP() << "no published sample at " << path;
  ASSERT_TRUE(view->LoadShapeAndMotion(path, 0));
  auto* trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
  ASSERT_NE(trial, nullptr);
  ASSERT_EQ(trial->data->GetChannelCount(), 20);
  // The plates' channels as the file states them (FORCE_PLATFORM:CHANNEL, 1-based, six per
  // plate), read apart from the trial's plate records.
  TC3DGroup* group = trial->data->FindGroup("FORCE_PLATFORM");
  ASSERT_NE(group, nullptr);
  TC3DParam* param = group->FindParam("CHANNEL");
  ASSERT_TRUE(param && param->int16Data);
  std::set<int> listed;
  // The file counts channels from 1 and the trial from 0. The set drops repeats, so the size check
  // below also shows that no force channel is collected twice.
  for (int k = 0; k < param->elementCount; ++k) listed.insert(param->int16Data[k] - 1);
  wxArrayInt analogOnly, force;
  CollectAnalogOnlyChannels(analogOnly, trial);
  CollectForcePlateChannels(force, trial);
  EXPECT_EQ(std::set<int>(force.begin(), force.end()), listed);
  EXPECT_EQ(force.size(), listed.size());
  std::set<int> rest;
  for (int c = 0; c < 20; ++c)
    if (!listed.count(c)) rest.insert(c);
  EXPECT_EQ(std::set<int>(analogOnly.begin(), analogOnly.end()), rest);
  // With the sets already matched, sizes that add up to 20 mean that each channel is in exactly
  // one list, once.
  EXPECT_EQ(analogOnly.size() + force.size(), 20u);
}

}  // namespace
