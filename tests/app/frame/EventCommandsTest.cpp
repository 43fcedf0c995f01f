// Events of the current trial: a plain event added at the current frame with its questions, and
// extended events added and edited through the event dialog.
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/testing.h>

#include "ChoiceAnswers.h"
#include "TrialCanvasSupport.h"
#include "app/frame/CommandIds.h"
#include "app/dialogs/ExtendedEventDlg.h"
#include "platform/Text8.h"

namespace apptest {
namespace {

// The name box answered with a text (OK), or cancelled when answer is null.
class AnswerName : public wxExpectModalBase<wxTextEntryDialog, AnswerName> {
 public:
  explicit AnswerName(const char* answer) : m_answer(answer) {}

 protected:
  int OnInvoked(wxTextEntryDialog* dialog) const override {
    if (!m_answer) return wxID_CANCEL;
    dialog->SetValue(wxString::FromUTF8(m_answer));
    return wxID_OK;
  }

 private:
  const char* m_answer;
};

// What the event dialog showed when it opened.
struct ShownDialog {
  std::string title, name;
  int context = -1, icon = -1;
};

// The event dialog: its first state noted, then name, context and icon set and OK pressed (or
// cancelled when name is null).
class AnswerEvent : public wxExpectModalBase<ExtendedEventDlg, AnswerEvent> {
 public:
  AnswerEvent(ShownDialog& shown, const char* name, int context = 0, int icon = 0)
      : m_shown(shown), m_name(name), m_context(context), m_icon(icon) {}

 protected:
  int OnInvoked(ExtendedEventDlg* dialog) const override {
    m_shown.title = dialog->GetTitle().utf8_string();
    m_shown.name = dialog->eventNameText->GetValue().utf8_string();
    m_shown.context = dialog->contextChoice->GetSelection();
    m_shown.icon = dialog->iconChoice->GetSelection();
    if (!m_name) return wxID_CANCEL;
    dialog->eventNameText->SetValue(wxString::FromUTF8(m_name));
    dialog->contextChoice->SetSelection(m_context);
    dialog->iconChoice->SetSelection(m_icon);
    return wxID_OK;
  }

 private:
  ShownDialog& m_shown;
  const char* m_name;
  int m_context, m_icon;
};

class Events : public TrialCanvasTest {
 protected:
  void SetUp() override {
    TrialCanvasTest::SetUp();
    canvas = AddCanvas("walk.c3d", 100, 100);
    canvas->SetFrame(40, true);
    trial = Trial(canvas);
  }
  void AddEventCommand() {
    wxCommandEvent event(wxEVT_MENU, kIdAddEvent);
    frame->ProcessWindowEvent(event);
  }
  // The names of the plain events at frame.
  std::vector<std::string> EventsAt(int frame) const {
    std::vector<std::string> names;
    for (int i = 0; trial->events && i < trial->events->count; ++i)
      if (trial->events->GetItem(i)->id == frame)
        names.push_back(trial->events->GetItem(i)->GetName());
    return names;
  }

  myGLCanvas* canvas = nullptr;
  TDataFile* trial = nullptr;
};

TEST_F(Events, PlainEventAtTheCurrentFrame) {
  ForgetPanes();
  wxTEST_DIALOG(AddEventCommand(), AnswerName("Heel strike"));
  EXPECT_EQ(EventsAt(40), std::vector<std::string>{"Heel strike"});
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Add Event");
  EXPECT_TRUE(TreeShows(canvas));  // the current data refreshed with its panes
  EXPECT_TRUE(questions.empty());

  // The markers selected before stay selected, in their order.
  Motion(canvas)->Select(1, 3, false);
  Motion(canvas)->Select(2, 1, false);
  canvas->SetFrame(42, true);
  wxTEST_DIALOG(AddEventCommand(), AnswerName("Toe off"));
  EXPECT_EQ(EventsAt(42), std::vector<std::string>{"Toe off"});
  EXPECT_EQ(Motion(canvas)->IsSelected(3), 1);
  EXPECT_EQ(Motion(canvas)->IsSelected(1), 2);
  EXPECT_EQ(Motion(canvas)->IsSelected(2), 0);

  // Cancelling the name box adds nothing.
  canvas->SetFrame(41, true);
  wxTEST_DIALOG(AddEventCommand(), AnswerName(nullptr));
  EXPECT_TRUE(EventsAt(41).empty());
}

// The time box names the event of the frame shown as soon as it is added or removed, not at
// the next frame step.
TEST_F(Events, TheTimeBoxNamesAnEventAtOnce) {
  canvas->SetTimeText(frame->m_timeText);
  canvas->SetFrame(40, true);
  ASSERT_EQ(frame->m_timeText->GetValue(), "0.400 (s)  [41]");
  wxTEST_DIALOG(AddEventCommand(), AnswerName("Heel strike"));
  EXPECT_EQ(frame->m_timeText->GetValue(), "0.400 (s)  [41] Heel strike");

  ShownDialog shown;
  canvas->SetFrame(12, true);
  wxTEST_DIALOG(frame->EditEvent(canvas, 12, true), AnswerEvent(shown, "Foot off", 1, 1));
  EXPECT_EQ(frame->m_timeText->GetValue(), "0.120 (s)  [13] Foot off");

  // Removed, the name goes from the box too.
  ShownBox box;
  wxCommandEvent remove(wxEVT_MENU, kIdDeleteEvent);
  wxTEST_DIALOG(frame->ProcessWindowEvent(remove), ChooseEntries(box, {0, 1}));
  EXPECT_EQ(frame->m_timeText->GetValue(), "0.120 (s)  [13]");
}

TEST_F(Events, AnExistingEventIsKeptOnNoAndGoneOnYesWithAnEmptyName) {
  ASSERT_TRUE(trial->AddEvent(40, "Toe off"));
  Motion(canvas)->SetModified(false);
  const int undo = canvas->GetUndoCount();

  answers = {wxNO};
  AddEventCommand();
  EXPECT_EQ(questions,
            std::vector<std::string>{"Event: Event already exists\nDelete current event"});
  EXPECT_EQ(EventsAt(40), std::vector<std::string>{"Toe off"});
  EXPECT_FALSE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoCount(), undo + 1);

  answers = {wxYES};
  wxTEST_DIALOG(AddEventCommand(), AnswerName(""));
  EXPECT_TRUE(EventsAt(40).empty());
  EXPECT_TRUE(Motion(canvas)->IsModified());
}

TEST_F(Events, ANineteenthPlainEventIsRefusedAndSaidSo) {
  for (int f = 0; f < 18; ++f) ASSERT_TRUE(trial->AddEvent(f, "Step"));
  Motion(canvas)->SetModified(false);
  CapturedLog().clear();
  wxTEST_DIALOG(AddEventCommand(), AnswerName("Extra"));
  EXPECT_TRUE(EventsAt(40).empty());
  EXPECT_EQ(trial->events->count, 18);
  EXPECT_TRUE(Logged("Unable to add event : Extra"));
  EXPECT_FALSE(Motion(canvas)->IsModified());
}

TEST_F(Events, LongNamesAreCutOnACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 150; ++i) name += "\xC3\xA9";  // 300 bytes of e-acute
  wxTEST_DIALOG(AddEventCommand(), AnswerName(name.c_str()));
  const std::vector<std::string> stored = EventsAt(40);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], name.substr(0, 254));
  EXPECT_TRUE(platform::IsValidUtf8(stored[0].c_str(), stored[0].size()));
}

TEST_F(Events, EditingAFrameWithoutEventAddsOne) {
  ShownDialog shown;
  bool result = false;
  wxTEST_DIALOG(result = frame->EditEvent(canvas, 12, false), AnswerEvent(shown, "Foot off", 1, 1));
  EXPECT_TRUE(result);
  EXPECT_EQ(shown.title, "Edit Extended Event Frame 13");  // frame 12 counted from 1
  EXPECT_EQ(shown.name, "");
  const int found = trial->extEvents->FindById(12);
  ASSERT_GE(found, 0);
  const TLabelItem* event = trial->extEvents->GetItem(found);
  EXPECT_STREQ(event->GetName(), "Foot off");
  EXPECT_STREQ(event->GetContext(), "Right");
  EXPECT_EQ(event->iconId, 1);
  EXPECT_TRUE(Motion(canvas)->IsModified());

  // Opened again, the dialog shows that event.
  wxTEST_DIALOG(frame->EditEvent(canvas, 12, false), AnswerEvent(shown, nullptr));
  EXPECT_EQ(shown.name, "Foot off");
  EXPECT_EQ(shown.context, 1);
  EXPECT_EQ(shown.icon, 1);
}

TEST_F(Events, ANewExtendedEventStartsWithTheLastContextAndIcon) {
  trial->InitExtendedEvents();
  ASSERT_TRUE(trial->contextLabels->Add(TLabelItem(4, "Head")));
  ASSERT_TRUE(trial->contextLabels->Add(TLabelItem(5, "Trunk")));
  ShownDialog shown;
  wxCommandEvent add(wxEVT_MENU, kIdAddExtendedEvent);
  wxTEST_DIALOG(frame->ProcessWindowEvent(add), AnswerEvent(shown, "Reach", 2, 3));
  EXPECT_EQ(shown.title, "Add Extended Event Frame 41");
  EXPECT_EQ(canvas->GetUndoLabel(), "Add Event");

  bool result = false;
  wxTEST_DIALOG(result = frame->EditEvent(canvas, 60, true), AnswerEvent(shown, nullptr));
  EXPECT_TRUE(result);
  EXPECT_EQ(shown.context, 2);
  EXPECT_EQ(shown.icon, 3);
  EXPECT_EQ(trial->extEvents->FindById(60), -1);

  // An event where one exists: No keeps it and opens no dialog.
  answers = {wxNO};
  EXPECT_FALSE(frame->EditEvent(canvas, 40, true));
  EXPECT_STREQ(trial->extEvents->GetItem(trial->extEvents->FindById(40))->GetName(), "Reach");

  // Yes replaces it; OK with an empty name leaves it as it was.
  answers = {wxYES, wxYES};
  wxTEST_DIALOG(frame->EditEvent(canvas, 40, true), AnswerEvent(shown, "Grasp", 0, 0));
  EXPECT_EQ(shown.name, "Reach");
  EXPECT_STREQ(trial->extEvents->GetItem(trial->extEvents->FindById(40))->GetName(), "Grasp");
  EXPECT_EQ(trial->extEvents->count, 1);
  wxTEST_DIALOG(frame->EditEvent(canvas, 40, true), AnswerEvent(shown, ""));
  EXPECT_STREQ(trial->extEvents->GetItem(trial->extEvents->FindById(40))->GetName(), "Grasp");
}

// Undo of an added event takes the event back, not the contexts and icons the next one is
// chosen from.
TEST_F(Events, AfterUndoOfAnAddedEventTheDialogStillListsContextsAndIcons) {
  ShownDialog shown;
  int contexts = -1, icons = -1;
  class Lists : public wxExpectModalBase<ExtendedEventDlg, Lists> {
   public:
    Lists(int& contexts, int& icons) : contexts_(contexts), icons_(icons) {}

   protected:
    int OnInvoked(ExtendedEventDlg* dialog) const override {
      contexts_ = static_cast<int>(dialog->contextChoice->GetCount());
      icons_ = static_cast<int>(dialog->iconChoice->GetCount());
      dialog->eventNameText->SetValue("Heel");
      return wxID_OK;
    }

   private:
    int& contexts_;
    int& icons_;
  };
  // The published walk, whose file brings contexts of its own.
  if (myGLCanvas* sample = AddSampleCanvas()) {
    canvas = sample;
    frame->SetCurrentCanvas(canvas, true);
  }
  wxCommandEvent add(wxEVT_MENU, kIdAddExtendedEvent);
  wxTEST_DIALOG(frame->ProcessWindowEvent(add), AnswerEvent(shown, "Reach", 1, 2));
  ASSERT_EQ(Trial(canvas)->extEvents->count, 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    wxCommandEvent undo(wxEVT_MENU, kIdUndoChanges);
    frame->ProcessWindowEvent(undo);
    TDataFile* restored = Trial(canvas);
    ASSERT_TRUE(!restored->extEvents || restored->extEvents->count == 0);
    wxTEST_DIALOG(frame->ProcessWindowEvent(add), Lists(contexts, icons));
    EXPECT_EQ(contexts, 3);
    EXPECT_EQ(icons, 3);
    restored = Trial(canvas);
    ASSERT_TRUE(restored->extEvents);
    ASSERT_EQ(restored->extEvents->count, 1);
    EXPECT_GE(restored->extEvents->GetItem(0)->contextIndex, 0);
    EXPECT_GE(restored->extEvents->GetItem(0)->iconId, 0);
  }
}

TEST_F(Events, AnEventTheTrialRefusesIsLogged) {
  ShownDialog shown;
  CapturedLog().clear();
  wxTEST_DIALOG(frame->EditEvent(canvas, 500, false), AnswerEvent(shown, "Late"));
  EXPECT_EQ(trial->extEvents->FindById(500), -1);
  EXPECT_TRUE(Logged("Unable to create a new extended event"));
}

TEST_F(Events, NothingWithoutACurrentTrial) {
  EXPECT_TRUE(frame->EditEvent(nullptr, 3, true));
  auto* editor = new wxSTEditorSafe(book, "/a.zlt");
  book->AddPage(editor, "a.zlt", true);
  EXPECT_TRUE(frame->EditEvent(canvas, 3, true));
  AddEventCommand();
  EXPECT_EQ(trial->GetEventCount(), 0);
}

}  // namespace
}  // namespace apptest
