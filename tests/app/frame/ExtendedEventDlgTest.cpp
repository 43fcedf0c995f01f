// The extended-event dialog: its rows, what its choices offer for a trial, its size, and that
// it answers the button pressed and leaves the trial alone.
#include <wx/choice.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "AppTestSupport.h"
#include "C3DFile/DataFile.h"
#include "app/dialogs/ExtendedEventDlg.h"
#include "../../support/ModalBoxesFail.h"

namespace apptest {
namespace {

std::vector<std::string> Items(wxChoice* choice) {
  std::vector<std::string> items;
  for (unsigned i = 0; i < choice->GetCount(); ++i)
    items.push_back(choice->GetString(i).utf8_string());
  return items;
}

class ExtendedEventDialog : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeFrame();
  }
};

TEST_F(ExtendedEventDialog, ChoicesFollowTheTrialsContexts) {
  TDataFile trial(2, 10, 100, 0, 1, 3);
  trial.InitExtendedEvents();
  {
    ExtendedEventDlg dialog(frame, &trial, 10000, "Add", wxDefaultPosition, wxSize(400, 300),
                            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    EXPECT_EQ(Items(dialog.contextChoice), (std::vector<std::string>{"Left", "Right", "General"}));
    EXPECT_EQ(Items(dialog.iconChoice), (std::vector<std::string>{"Id 0", "Id 1", "Id 2"}));
    EXPECT_EQ(dialog.contextChoice->GetSelection(), 0);
    EXPECT_EQ(dialog.iconChoice->GetSelection(), 0);
    EXPECT_TRUE(dialog.eventNameText->GetValue().empty());
    EXPECT_EQ(dialog.eventNameText->GetName(), "text");
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_TRUE(dialog.GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    const std::pair<int, const char*> tips[] = {{10001, "Insert Event name here"},
                                                {10002, "Select context for this event"},
                                                {10003, "Select icon ID"}};
    for (const auto& [id, tip] : tips) {
      wxWindow* control = dialog.FindWindow(id);
      ASSERT_TRUE(control) << id;
      EXPECT_EQ(control->GetToolTipText(), tip) << id;
    }
    EXPECT_TRUE(dynamic_cast<wxChoice*>(dialog.FindWindow(10002)) == dialog.contextChoice);
  }
  trial.contextLabels->Append(TLabelItem(3, "Head"));
  trial.contextLabels->Append(TLabelItem(4, "Tail"));
  ExtendedEventDlg dialog(frame, &trial, 10000, "Add", wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_DIALOG_STYLE);
  EXPECT_EQ(Items(dialog.contextChoice).back(), "Tail");
  EXPECT_EQ(Items(dialog.iconChoice),
            (std::vector<std::string>{"Id 0", "Id 1", "Id 2", "Id 3", "Id 4"}));
}

// Without a trial the rows are all there and both choices are empty; the size is the fitted
// one whatever the caller asked for.
TEST_F(ExtendedEventDialog, WithoutTrialAndItsSize) {
  ExtendedEventDlg big(frame, nullptr, 10000, "Add", wxDefaultPosition, wxSize(900, 700),
                       wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ExtendedEventDlg small(frame, nullptr, 10000, "Add", wxDefaultPosition, wxSize(20, 20),
                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  EXPECT_EQ(big.contextChoice->GetCount(), 0u);
  EXPECT_EQ(big.iconChoice->GetCount(), 0u);
  EXPECT_EQ(big.contextChoice->GetSelection(), wxNOT_FOUND);
  wxSizer* top = big.GetSizer();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->GetItemCount(), 4u);
  EXPECT_TRUE(big.FindWindow(wxID_OK));
  EXPECT_TRUE(big.FindWindow(wxID_CANCEL));
  EXPECT_EQ(big.GetSize(), small.GetSize());
  EXPECT_EQ(big.GetMinSize(), big.GetSize());
  EXPECT_LT(big.GetSize().x, 900);
}

// Cancel answers wxID_CANCEL and OK wxID_OK (the dialog really runs modally); the dialog changes
// nothing in the trial.
TEST_F(ExtendedEventDialog, ButtonsEndTheDialogAndTheTrialIsUntouched) {
  TDataFile trial(2, 10, 100, 0, 1, 3);
  trial.InitExtendedEvents();
  const int contexts = trial.contextLabels->count;
  const LetModalWindowsShow shown;  // pressed below as the user would
  for (int answer : {wxID_CANCEL, wxID_OK}) {
    ExtendedEventDlg dialog(frame, &trial, 10000, "Add", wxDefaultPosition, wxSize(400, 300),
                            wxDEFAULT_DIALOG_STYLE);
    // Enter presses the default button.
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(wxID_OK));
    // The button is pressed as the user would, once the modal loop runs.
    dialog.CallAfter([&dialog, answer] {
      wxWindow* button = dialog.FindWindow(answer);
      wxCommandEvent press(wxEVT_BUTTON, answer);
      press.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(press);
    });
    EXPECT_EQ(dialog.ShowModal(), answer);
  }
  EXPECT_EQ(trial.contextLabels->count, contexts);
  EXPECT_EQ(trial.extEvents ? trial.extEvents->count : 0, 0);
}

}  // namespace
}  // namespace apptest
