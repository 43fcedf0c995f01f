// "Undo changes": the trial as it was before each editing command, the modified mark, the
// model, slider, plots and panes brought up to date, and the item naming the change.
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/slider.h>

#include <functional>

#include "FileSizeLimit.h"
#include "TrialEditSupport.h"
#include "app/frame/CommandIds.h"
#include "model/gl/C3DModel.h"
#include "platform/TempFolder.h"
#include "shape/TrialSettings.h"

namespace apptest {
namespace {

class UndoCommand : public TrialEditTest {
 protected:
  // The undo item's state as the toolkit would ask for it.
  std::pair<bool, std::string> UndoItem() {
    wxUpdateUIEvent event(kIdUndoChanges);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return {event.GetEnabled(), event.GetText().utf8_string()};
  }
  // Points, channels and events of the trial in one text, to compare whole trials.
  static std::string Contents(TDataFile* trial) {
    std::string text;
    for (const std::string& label : PointLabels(trial)) text += label + " ";
    text += "| ";
    for (const std::string& label : ChannelLabels(trial)) text += label + " ";
    text += "| " + std::to_string(trial->GetEventCount());
    text += " " + std::to_string(trial->points->Get(0, 3));
    return text;
  }
};

TEST_F(UndoCommand, EachEditingCommandIsTakenBackWhole) {
  myGLCanvas* canvas = AddEditCanvas(3, 2);
  TDataFile* trial = Trial(canvas);
  ASSERT_TRUE(trial->AddEvent(2, "HS"));
  const std::string before = Contents(trial);
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "New"));
  wxTEST_DIALOG(Command(kIdAddAnalogChannel), EnterName(shown, "New"));
  wxTEST_DIALOG(Command(kIdDeleteMarkers), ChooseEntries(shown, {0, 2}));
  wxTEST_DIALOG(Command(kIdDeleteAnalogChannels), ChooseEntries(shown, {1}));
  wxTEST_DIALOG(Command(kIdDeleteEvent), ChooseEntries(shown, {0}));
  ASSERT_EQ(canvas->GetUndoCount(), 5);
  for (const char* label : {"Delete Event", "Delete Analog Channel", "Delete Marker",
                            "Add Analog Channel", "Add Marker"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(UndoItem(), std::make_pair(true, "Undo \"" + std::string(label) + "\""));
    Command(kIdUndoChanges);
  }
  EXPECT_EQ(Contents(Trial(canvas)), before);
  EXPECT_EQ(UndoItem(), std::make_pair(false, std::string("Unable to Undo")));
}

// The mark returns to what it was when the first change was recorded: clear for a trial as
// loaded, set when a change without undo point (a movie delay) came before.
TEST_F(UndoCommand, UndoingEveryChangeGivesBackTheMarkOfThatMoment) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  shapeC3D* motion = Motion(canvas);
  for (bool markBefore : {false, true}) {
    SCOPED_TRACE(markBefore);
    motion->SetModified(markBefore);
    wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "One"));
    wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "Two"));
    Command(kIdUndoChanges);
    EXPECT_TRUE(motion->IsModified());  // one change left
    Command(kIdUndoChanges);
    EXPECT_EQ(motion->IsModified(), markBefore);
    EXPECT_EQ(Trial(canvas)->GetNumPoints(), 3);
  }
}

TEST_F(UndoCommand, PanesSliderPlotsAndTimeLineFollowTheRestoredTrial) {
  myGLCanvas* canvas = AddEditCanvas(3, 0, 200);
  MyPlotC3D* plot = AddPlot(canvas);
  book->SetSelection(book->GetPageIndex(canvas));
  frame->SetCurrentCanvas(canvas, true);
  canvas->SetFirstFrame(50);
  canvas->SetLastFrame(149);
  frame->CutBorder(-1, -1);
  ASSERT_EQ(canvas->GetFrameCount(), 100);
  ASSERT_EQ(plot->GetCurve(0)->GetLength(), 100);
  ForgetPanes();
  StandInCalls().calls.Clear();
  Command(kIdUndoChanges);
  EXPECT_EQ(canvas->GetFrameCount(), 200);
  // The range the cut was made from comes back, and the slider spans it.
  EXPECT_EQ(canvas->GetFirstFrame(), 50);
  EXPECT_EQ(canvas->GetLastFrame(), 149);
  EXPECT_EQ(frame->m_timeSlider->GetMin(), 50);
  EXPECT_EQ(frame->m_timeSlider->GetMax(), 149);
  EXPECT_EQ(plot->GetCurve(0)->GetLength(), 200);
  EXPECT_TRUE(TreeShows(canvas));
  EXPECT_TRUE(ModelPageRebuilt());
}

TEST_F(UndoCommand, AModelThatFailsToRunIsSaidAndTheRestStillFollows) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  shapeC3D* motion = Motion(canvas);
  ASSERT_TRUE(motion->CreateModel(wxString()));
  C3DModel* model = motion->GetModel();
  ASSERT_TRUE(model->AddSegment(1, 2, 3, motion->data, 0));
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "New"));
  // The model re-runs through a working copy; one that cannot be written fails the run.
  wxRemoveFile(model->WorkFile);
  model->WorkFile = scratch + "/missing/work.kv4";
  ForgetPanes();
  CapturedLog().clear();
  Command(kIdUndoChanges);
  EXPECT_TRUE(Logged("Error running current model"));
  EXPECT_EQ(Trial(canvas)->GetNumPoints(), 3);
  EXPECT_TRUE(TreeShows(canvas));
}

// Where a snapshot cannot be written (a file-size limit), a command says that its step is lost
// and why, and goes on: its change is made, the steps before stay, and the model the trial holds
// stays as it is (the full rebuild after the change used to run the default model instead).
TEST_F(UndoCommand, AStepThatCannotBeWrittenIsSaidAndTheCommandGoesOn) {
  myGLCanvas* canvas = AddEditCanvas(3, 0, 200);
  shapeC3D* motion = Motion(canvas);
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "Kept"));
  ASSERT_EQ(canvas->GetUndoCount(), 1);
  // Built after the last step that was kept, which holds no model.
  ASSERT_TRUE(motion->CreateModel(wxString()));
  ASSERT_TRUE(motion->GetModel()->AddSegment(1, 2, 3, motion->data, 0));
  const struct {
    const char* label;
    std::function<void()> command;
    std::function<bool()> made;
  } cases[] = {
      {"Add Marker", [&] { wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "New")); },
       [&] { return Trial(canvas)->GetNumPoints() == 5; }},
      {"Cut Border", [&] { frame->CutBorder(50, 149); },
       [&] { return canvas->GetFrameCount() == 100; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CapturedLog().clear();
    {
      FileSizeLimit limit;
      c.command();
    }
    EXPECT_TRUE(c.made());
    EXPECT_TRUE(Logged(std::string("Unable to keep \"") + c.label + "\" for undo (" +
                       FileSizeLimit::Reason() + "): it goes on but cannot be undone"));
    EXPECT_EQ(canvas->GetUndoCount(), 1);
    EXPECT_EQ(UndoItem(), std::make_pair(true, std::string("Undo \"Add Marker\"")));
    ASSERT_TRUE(motion->GetModel());
    EXPECT_EQ(motion->GetModel()->SegmentCount, 1);
  }
}

// A model whose snapshot cannot be written, as on a disk that fills between the trial's snapshot
// and the model's.
class ModelWithoutSnapshots : public C3DModel {
 public:
  bool SaveUndo(const char*) override {
    SaveError = "No space left on device";
    return false;
  }
};

// A step whose model half cannot be kept goes whole, its trial snapshot too: an undo would give
// the trial back without the model of that moment. The loss is said with the model's reason.
TEST_F(UndoCommand, AStepWhoseModelCannotBeKeptGoesWhole) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  shapeC3D* motion = Motion(canvas);
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "Kept"));
  const auto snapshots = [] {
    wxArrayString files;
    wxDir::GetAllFiles(platform::ProgramTempDir(), &files, "vd*");
    return files.size();
  };
  const size_t before = snapshots();
  // The test's model is its own: no default model replaces it in the rebuild.
  const bool autoLoad = CurrentTrialSettings().modelAutoLoad;
  CurrentTrialSettings().modelAutoLoad = false;
  ModelWithoutSnapshots failing;
  motion->model = &failing;
  CapturedLog().clear();
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "New"));
  motion->model = nullptr;
  CurrentTrialSettings().modelAutoLoad = autoLoad;
  EXPECT_EQ(Trial(canvas)->GetNumPoints(), 5);
  EXPECT_EQ(canvas->GetUndoCount(), 1);
  EXPECT_EQ(snapshots(), before);
  EXPECT_TRUE(Logged("Unable to keep \"Add Marker\" for undo (No space left on device): it goes "
                     "on but cannot be undone"));
}

TEST_F(UndoCommand, WithoutHistoryOrCanvasOnlyTheMenusFollow) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  int runs = frame->m_menuStateRuns;
  ForgetPanes();
  Command(kIdUndoChanges);
  EXPECT_EQ(frame->m_menuStateRuns, runs + 1);
  EXPECT_FALSE(TreeShows(canvas));
  EXPECT_EQ(UndoItem(), std::make_pair(false, std::string("Unable to Undo")));

  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "New"));
  book->AddPage(new wxSTEditorSafe(book, "/a.zlt"), "a.zlt", true);
  EXPECT_EQ(UndoItem(), std::make_pair(false, std::string("Unable to Undo")));
  runs = frame->m_menuStateRuns;
  Command(kIdUndoChanges);
  EXPECT_EQ(frame->m_menuStateRuns, runs + 1);
  EXPECT_EQ(canvas->GetUndoCount(), 1);
}

}  // namespace
}  // namespace apptest
