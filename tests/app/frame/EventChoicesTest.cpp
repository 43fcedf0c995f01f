// Deleting events chosen from a list, and picking one extended event to edit.
#include "TrialEditSupport.h"
#include "app/frame/CommandIds.h"
#include "app/dialogs/ExtendedEventDlg.h"

namespace apptest {
namespace {

// The event dialog cancelled, its title noted.
class CancelEventDialog : public wxExpectModalBase<ExtendedEventDlg, CancelEventDialog> {
 public:
  explicit CancelEventDialog(std::string& title) : m_title(title) {}

 protected:
  int OnInvoked(ExtendedEventDlg* dialog) const override {
    m_title = dialog->GetTitle().utf8_string();
    return wxID_CANCEL;
  }

 private:
  std::string& m_title;
};

class EventChoices : public TrialEditTest {
 protected:
  void SetUp() override {
    TrialEditTest::SetUp();
    canvas = AddEditCanvas(3, 0);
    trial = Trial(canvas);
  }
  // Simple events HS at 0, TO and TS at 4 and one outside the trial; extended FS at 4 (with the
  // simple ones) and FO at 9.
  void AddEvents() {
    for (TLabelList* list : {trial->events, trial->extEvents})
      while (list && list->count > 0) list->Remove(0);
    ASSERT_TRUE(trial->AddEvent(0, "HS"));
    ASSERT_TRUE(trial->AddEvent(4, "TO"));
    ASSERT_TRUE(trial->AddEvent(4, "TS"));
    ASSERT_TRUE(trial->AddEvent(-1, "Out"));
    ASSERT_TRUE(trial->AddExtendedEvent(4, "FS", 0, 0, true));
    ASSERT_TRUE(trial->AddExtendedEvent(9, "FO", 0, 0, true));
    Motion(canvas)->SetModified(false);
  }
  static std::vector<std::string> Names(const TLabelList* list) {
    std::vector<std::string> names;
    for (int i = 0; list && i < list->count; ++i) names.push_back(list->GetItem(i)->GetName());
    return names;
  }

  myGLCanvas* canvas = nullptr;
  TDataFile* trial = nullptr;
};

TEST_F(EventChoices, DeleteListsSimpleThenExtendedEventsAndRemovesTheEntriesChosen) {
  struct Case {
    std::vector<int> chosen;
    std::vector<std::string> simple, extended;
  };
  const Case cases[] = {
      // The second of two simple events at one frame goes, not the first one there.
      {{2}, {"HS", "TO", "Out"}, {"FS", "FO"}},
      // The extended event of a frame with simple events: only it goes.
      {{3}, {"HS", "TO", "TS", "Out"}, {"FO"}},
      {{1, 2, 3}, {"HS", "Out"}, {"FO"}},
      {{0, 1, 2, 3, 4}, {"Out"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chosen));
    AddEvents();
    ForgetPanes();
    const int undo = canvas->GetUndoCount();
    wxTEST_DIALOG(Command(kIdDeleteEvent), ChooseEntries(shown, c.chosen));
    EXPECT_EQ(shown.title, "Delete Event");
    EXPECT_EQ(shown.message, "Select event(s) to remove");
    EXPECT_EQ(shown.offered,
              (std::vector<std::string>{"HS (1)", "TO (5)", "TS (5)", "FS (5)", "FO (10)"}));
    EXPECT_EQ(Names(trial->events), c.simple);
    EXPECT_EQ(Names(trial->extEvents), c.extended);
    EXPECT_EQ(canvas->GetUndoCount(), undo + 1);
    EXPECT_EQ(canvas->GetUndoLabel(), "Delete Event");
    EXPECT_TRUE(Motion(canvas)->IsModified());
    EXPECT_TRUE(TreeShows(canvas));
  }
}

TEST_F(EventChoices, CancelOrNothingChosenRemovesNothingButRefreshes) {
  AddEvents();
  for (bool cancel : {true, false}) {
    ForgetPanes();
    wxTEST_DIALOG(Command(kIdDeleteEvent), ChooseEntries(shown, {}, cancel));
    EXPECT_EQ(Names(trial->events), (std::vector<std::string>{"HS", "TO", "TS", "Out"}));
    EXPECT_EQ(Names(trial->extEvents), (std::vector<std::string>{"FS", "FO"}));
    EXPECT_EQ(canvas->GetUndoCount(), 0);
    EXPECT_FALSE(Motion(canvas)->IsModified());
    EXPECT_TRUE(TreeShows(canvas));
  }
}

TEST_F(EventChoices, DeletingTheOnlyEventLeavesNothingToDelete) {
  ASSERT_TRUE(trial->AddEvent(3, "HS"));
  wxTEST_DIALOG(Command(kIdDeleteEvent), ChooseEntries(shown, {0}));
  EXPECT_EQ(trial->GetEventCount(), 0);
  EXPECT_EQ(trial->extEvents ? trial->extEvents->count : 0, 0);
  // A trial without events: no box, no undo point, no refresh.
  ForgetPanes();
  const int undo = canvas->GetUndoCount();
  wxTEST_DIALOG(Command(kIdDeleteEvent), NoBox().Optional());
  EXPECT_EQ(canvas->GetUndoCount(), undo);
  EXPECT_FALSE(TreeShows(canvas));
}

TEST_F(EventChoices, EditOffersTheExtendedEventsAndEditsTheOneChosen) {
  AddEvents();
  std::string title;
  wxTEST_DIALOG(Command(kIdEditEvent), ChooseOne(shown, 1), CancelEventDialog(title));
  EXPECT_EQ(shown.title, "Edit Event");
  EXPECT_EQ(shown.message, "Select one event");
  EXPECT_EQ(shown.offered, (std::vector<std::string>{"FS (5)", "FO (10)"}));
  EXPECT_EQ(shown.preselected, 0);
  EXPECT_EQ(title, "Edit Extended Event Frame 10");  // as the list counts it
  EXPECT_EQ(canvas->GetUndoLabel(), "Edit Event");

  // Cancel in the list: no event box and no undo point.
  const int undo = canvas->GetUndoCount();
  wxTEST_DIALOG(Command(kIdEditEvent), ChooseOne(shown, -1));
  EXPECT_EQ(canvas->GetUndoCount(), undo);
}

TEST_F(EventChoices, EditWithOnlySimpleEventsWarnsAndRefreshes) {
  ASSERT_TRUE(trial->AddEvent(3, "HS"));
  ForgetPanes();
  CapturedLog().clear();
  wxTEST_DIALOG(Command(kIdEditEvent), NoBox().Optional());
  EXPECT_TRUE(Logged("No extended event found"));
  EXPECT_TRUE(TreeShows(canvas));
  EXPECT_EQ(canvas->GetUndoCount(), 0);
}

// With an editor page selected there is no current canvas: none of the trial's commands asks,
// logs, records or refreshes anything.
TEST_F(EventChoices, WithoutACurrentCanvasTheCommandsDoNothing) {
  AddEvents();
  book->AddPage(new wxSTEditorSafe(book, "/a.zlt"), "a.zlt", true);
  ForgetPanes();
  CapturedLog().clear();
  for (int id : {kIdDeleteEvent, kIdEditEvent, kIdAddMarker, kIdAddAnalogChannel, kIdDeleteMarkers,
                 kIdDeleteAnalogChannels}) {
    SCOPED_TRACE(id);
    wxTEST_DIALOG(Command(id), NoBox().Optional());
  }
  EXPECT_TRUE(CapturedLog().empty());
  EXPECT_EQ(canvas->GetUndoCount(), 0);
  EXPECT_FALSE(TreeShows(canvas));
}

}  // namespace
}  // namespace apptest
