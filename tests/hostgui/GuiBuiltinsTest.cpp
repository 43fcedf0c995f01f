// The user-interface built-ins on the display: the script gauge, the message and text boxes
// (answered with wxTEST_DIALOG) and the main window's state.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include <cstdlib>
#include <vector>

#include "HostTestSupport.h"
#include "host/ScriptWindow.h"
#include "../support/WxAssertFails.h"
#include "ModalBoxesFail.h"

using namespace host_test;

namespace gui_test {

std::vector<wxGenericProgressDialog*> Gauges() {
  std::vector<wxGenericProgressDialog*> out;
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* gauge = dynamic_cast<wxGenericProgressDialog*>(w)) out.push_back(gauge);
  return out;
}

// A test procedure: presses the Cancel button of every gauge.
int PressCancel(XUserFunction*) {
  for (wxGenericProgressDialog* gauge : Gauges()) {
    wxWindow* cancel = gauge->FindWindow(wxID_CANCEL);
    if (!cancel) continue;
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    press.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(press);
  }
  return 0;
}

// A test procedure: probes the gauge's value and message as one String.
int ProbeGauge(XUserFunction*) {
  const auto gauges = Gauges();
  const std::string shown = gauges.empty() ? "none"
                                            : std::to_string(gauges[0]->GetValue()) + " " +
                                                  gauges[0]->GetMessage().utf8_string();
  Probed().emplace_back(new CString(shown.c_str()));
  return 0;
}

struct ShownBox {
  std::string caption, message, text;
  long style = 0;
};

// A message box answered with the button id, noting what it showed.
class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage> {
 public:
  AnswerMessage(ShownBox& shown, int id) : shown_(shown), id_(id) {}

 protected:
  int OnInvoked(wxMessageDialog* box) const override {
    shown_.caption = box->GetCaption().utf8_string();
    shown_.message = box->GetMessage().utf8_string();
    shown_.style = box->GetMessageDialogStyle();
    return id_;
  }

 private:
  ShownBox& shown_;
  int id_;
};

// The text box answered with a text, or cancelled when answer is null.
class AnswerText : public wxExpectModalBase<wxTextEntryDialog, AnswerText> {
 public:
  AnswerText(ShownBox& shown, const char* answer) : shown_(shown), answer_(answer) {}

 protected:
  int OnInvoked(wxTextEntryDialog* box) const override {
    shown_.caption = box->GetTitle().utf8_string();
    // The line above the field.
    for (wxWindow* child : box->GetChildren())
      if (auto* line = dynamic_cast<wxStaticText*>(child))
        shown_.message = line->GetLabel().utf8_string();
    shown_.text = box->GetValue().utf8_string();
    if (!answer_) return wxID_CANCEL;
    box->SetValue(wxString::FromUTF8(answer_));
    return wxID_OK;
  }

 private:
  ShownBox& shown_;
  const char* answer_;
};

// Keeps the state the window procedures set and records each request.
class RecordingWindow : public wxFrame {
 public:
  RecordingWindow() : wxFrame(nullptr, wxID_ANY, "main") {}
  std::vector<std::string> calls;
  bool iconized = false, maximized = false;

  void Iconize(bool on) override {
    calls.push_back(on ? "Iconize" : "Deiconize");
    iconized = on;
  }
  bool IsIconized() const override { return iconized; }
  void Maximize(bool on) override {
    calls.push_back(on ? "Maximize" : "Unmaximize");
    maximized = on;
  }
  bool IsMaximized() const override { return maximized; }
  bool Show(bool on) override {
    calls.push_back(on ? "Show" : "Hide");
    return true;
  }
};

std::string ProbedText(size_t i) {
  char text[64];
  Probed().at(i)->printstr(text, sizeof text);
  return text;
}

}  // namespace gui_test

using namespace gui_test;

class GuiBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    RunMain("");  // the host's sets first
    RegProc("gui_test_cancel", PressCancel, 0);
    RegProc("gui_test_probe_gauge", ProbeGauge, 0);
    FailTestsOnWxAssertions();
  }
  void TearDown() override {
    DestroyScriptGauge();
    SetScriptMainWindow(nullptr);
  }
};

TEST_F(GuiBuiltins, AGaugeIsTitledVarodynAndASecondOneReplacesTheFirst) {
  ScriptRun run = RunMain("probe(CreateGauge('first', 50));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Gauges().size(), 1u);
  EXPECT_EQ(Gauges()[0]->GetTitle(), "Varodyn");
  EXPECT_EQ(Gauges()[0]->GetRange(), 50);
  EXPECT_TRUE(Gauges()[0]->IsShown());

  run = RunMain("probe(CreateGauge('second', 50.0));");
  ASSERT_EQ(Gauges().size(), 1u);
  EXPECT_EQ(Gauges()[0]->GetMessage(), "second");
  EXPECT_EQ(Gauges()[0]->GetRange(), 100);  // a Real maximum is not taken
  EXPECT_EQ(ProbedText(0), "TRUE");

  // What the runner does after every run.
  DestroyScriptGauge();
  EXPECT_TRUE(Gauges().empty());
  EXPECT_TRUE(RunMain("VAR b := CreateGauge(3, 50);").runTimeError);
}

TEST_F(GuiBuiltins, UpdatesMoveTheGaugeAndAfterCancelEveryUpdateAsksToStop) {
  const ScriptRun run = RunMain(
      "CreateGauge('m', 50);\n"
      "probe(UpdateGauge(10, 5)); gui_test_probe_gauge();\n"
      "probe(UpdateGauge(20, 'n')); gui_test_probe_gauge();\n"
      "probe(UpdateGauge(-4, 0)); gui_test_probe_gauge();\n"
      "gui_test_cancel(); probe(UpdateGauge(30)); probe(UpdateGauge(31, 'o'));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  const char* const expected[] = {"FALSE", "10 m", "FALSE", "20 n", "FALSE", "0 n", "TRUE",
                                  "TRUE"};
  ASSERT_EQ(Probed().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(ProbedText(i), expected[i]) << i;
  EXPECT_TRUE(RunMain("VAR b := UpdateGauge(1.5);").runTimeError);
}

TEST_F(GuiBuiltins, ValuesAndMaximaTheDialogRefusesAreBroughtIntoItsRange) {
  // The assertion handler fails the test if the dialog is given what it refuses.
  const ScriptRun run = RunMain(
      "CreateGauge('m', 50); probe(UpdateGauge(500, 0)); gui_test_probe_gauge();\n"
      "CreateGauge('z', 0); probe(UpdateGauge(1, 0)); gui_test_probe_gauge();");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 4u);
  EXPECT_EQ(ProbedText(1), "50 m");
  EXPECT_EQ(ProbedText(3), "1 z");
  EXPECT_EQ(Gauges().at(0)->GetRange(), 1);
}

TEST_F(GuiBuiltins, GetMessageProposesTheDefaultsTextAndGivesTheAnswer) {
  // The first use: the default's slot still holds Nil.
  ShownBox first, number, cancelled, text, untitled;
  wxTEST_DIALOG(RunMain("probe(GetMessage('c'));"), AnswerText(first, "typed"));
  wxTEST_DIALOG(RunMain("probe(GetMessage(' ', 'v'));"), AnswerText(untitled, "w"));
  wxTEST_DIALOG(RunMain("probe(GetMessage('c', 12));"), AnswerText(number, "x"));
  wxTEST_DIALOG(RunMain("probe(GetMessage('c', 'abc'));"), AnswerText(cancelled, nullptr));
  const std::string longText(300, 'y'), longAnswer = longText + "z";
  wxTEST_DIALOG(RunMain("probe(GetMessage('c', '" + longText + "'));"),
                AnswerText(text, longAnswer.c_str()));
  EXPECT_EQ(first.text, "NIL");
  EXPECT_EQ(first.caption, "c");
  // The box asks its caption, which a screen without a window manager shows nowhere else; a
  // box without one asks for a text.
  EXPECT_EQ(first.message, "c");
  EXPECT_EQ(untitled.message, "Input text");
  EXPECT_EQ(number.text, "12");
  EXPECT_EQ(cancelled.text, "abc");
  EXPECT_EQ(text.text, longText);  // whole
  ASSERT_EQ(Probed().size(), 1u);  // the probes of the last run
  EXPECT_EQ(Probed()[0]->s(nullptr), longAnswer);
}

// The pixels inside the field drawn in the selection's colour (the theme's highlight), and those
// drawn dark (its text), as the field shows them now.
struct FieldPixels {
  int highlighted = 0, inked = 0;
};
FieldPixels LookAt(wxTextCtrl* entry) {
  entry->Update();
  const wxSize size = entry->GetClientSize();
  wxBitmap grab(size);
  {
    wxClientDC screen(entry);
    wxMemoryDC copy(grab);
    copy.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  }
  const wxImage image = grab.ConvertToImage();
  const wxColour mark = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  FieldPixels pixels;
  // Inside the frame, which the theme draws in the same colour while the field has the focus.
  constexpr int kFrame = 5;
  for (int y = kFrame; y < image.GetHeight() - kFrame; ++y)
    for (int x = kFrame; x < image.GetWidth() - kFrame; ++x) {
      const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
      pixels.highlighted +=
          std::abs(r - mark.Red()) + std::abs(g - mark.Green()) + std::abs(b - mark.Blue()) < 40;
      pixels.inked += r + g + b < 3 * 100;
    }
  return pixels;
}

// (After the test above, which needs the first use of the default's slot.) The dialog really
// shown, as the user meets it: once it has the focus, and again when the focus comes back to the
// field from its buttons, none of the proposal is selected or drawn selected (a script proposes a
// value with the words that say what it is, and the first key typed must not wipe them out), and
// the caret stands after it.
TEST_F(GuiBuiltins, GetMessageShowsItsProposalUnselected) {
  const LetModalWindowsShow shown;  // looked at on the screen, then ended below
  struct Look {
    long from = -1, to = -1, caret = -1;
    FieldPixels pixels;
  };
  std::vector<Look> looks;
  wxTextEntryDialog* dialog = nullptr;
  wxTextCtrl* entry = nullptr;
  int step = 0;
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!dialog) {
      for (wxWindow* window : wxTopLevelWindows)
        if (auto* shown = dynamic_cast<wxTextEntryDialog*>(window); shown && shown->IsModal())
          dialog = shown;
      if (!dialog) return;
      for (wxWindow* child : dialog->GetChildren())
        if (auto* field = dynamic_cast<wxTextCtrl*>(child)) entry = field;
      if (!entry) {
        dialog->EndModal(wxID_CANCEL);
        return;
      }
    }
    switch (step++) {
      case 0:
      case 2: {
        Look now;
        entry->GetSelection(&now.from, &now.to);
        now.caret = entry->GetInsertionPoint();
        now.pixels = LookAt(entry);
        looks.push_back(now);
        if (step == 1) {
          if (wxWindow* ok = dialog->FindWindow(wxID_OK)) ok->SetFocus();
        } else {
          look.Stop();
          dialog->EndModal(wxID_CANCEL);
        }
        break;
      }
      case 1:
        entry->SetFocus();
        break;
    }
  });
  look.Start(400);
  const ScriptRun run = RunMain("probe(GetMessage('c', 'hand length (m) = 0.19'));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(looks.size(), 2u);
  for (const Look& l : looks) {
    SCOPED_TRACE(&l == &looks[0] ? "shown" : "focused again");
    EXPECT_EQ(l.from, l.to) << "selected from " << l.from << " to " << l.to;
    EXPECT_EQ(l.caret, long(std::string("hand length (m) = 0.19").size()));
    EXPECT_GT(l.pixels.inked, 20) << "the field's text is not seen";
    EXPECT_LT(l.pixels.highlighted, 10) << "drawn selected";
  }
}

// A box's Cancel (or its close) is a question given up, as a cancelled text box is, for whoever
// ran the script; any other answer is none.
TEST_F(GuiBuiltins, MessageBoxesShowTheirButtonsAndIconsAndGiveTheAnswer) {
  struct Case {
    const char* call;
    int pressed;
    const char* answer;
    long buttons, icon;
    bool cancelled;
  };
  const Case cases[] = {
      {"MessageYesNo('m', 'c')", wxID_NO, "8", wxYES_NO, wxICON_QUESTION, false},
      {"MessageYesNo('m', 'c')", wxID_YES, "2", wxYES_NO, wxICON_QUESTION, false},
      {"MessageBox('m', 'c', 20)", wxID_CANCEL, "16", wxOK | wxCANCEL, wxICON_INFORMATION, true},
      {"MessageBox('m', 'c', 4 + 512)", wxID_OK, "4", wxOK, wxICON_ERROR, false},
      // A Yes without a No is shown with both.
      {"MessageBox('m', 'c', 2)", wxID_NO, "8", wxYES_NO, wxICON_QUESTION, false},
      {"MessageBox('m', 'c', 2 + 8 + 16)", wxID_CANCEL, "16", wxYES_NO | wxCANCEL, wxICON_QUESTION,
       true},
  };
  for (const Case& c : cases) {
    ShownBox shown;
    ClearScriptQuestionCancelled();
    wxTEST_DIALOG(RunMain(std::string("probe(") + c.call + ");"),
                  AnswerMessage(shown, c.pressed));
    ASSERT_EQ(Probed().size(), 1u) << c.call;
    EXPECT_EQ(ProbedText(0), c.answer) << c.call;
    EXPECT_EQ(shown.caption, "c");
    EXPECT_EQ(shown.message, "m");
    EXPECT_EQ(shown.style & (wxYES_NO | wxOK | wxCANCEL), c.buttons) << c.call;
    EXPECT_EQ(shown.style & wxICON_MASK, c.icon) << c.call;
    EXPECT_EQ(ScriptQuestionCancelled(), c.cancelled) << c.call;
  }
  EXPECT_TRUE(RunMain("VAR a := MessageBox('m', 'c', 4.0);").runTimeError);
}

TEST_F(GuiBuiltins, MessageShowsTheTextFormOfAnyValueUpTo1022Characters) {
  ShownBox array, text;
  wxTEST_DIALOG(RunMain("Message({1, 'a'});"), AnswerMessage(array, wxID_OK));
  wxTEST_DIALOG(RunMain("VAR s := '', i; FOR i := 1 TO 1100 DO s := s + 'x'; END; Message(s);"),
                AnswerMessage(text, wxID_OK));
  EXPECT_EQ(array.caption, "Zelt");
  EXPECT_EQ(array.message, "{1,a}");
  EXPECT_EQ(text.message, std::string(1022, 'x'));
}

TEST_F(GuiBuiltins, WindowProceduresActOnTheMainWindowAndRestoreUndoesOneStep) {
  RecordingWindow window;
  SetScriptMainWindow(&window);
  const ScriptRun run = RunMain(
      "MaximizeWindow(); MinimizeWindow(); RestoreWindow(); RestoreWindow(); RestoreWindow();\n"
      "HideWindow(); ShowWindow();");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // Restoring an iconised maximised window leaves it maximised; a normal one stays as it is.
  const std::vector<std::string> expected = {"Maximize",   "Iconize", "Deiconize",
                                             "Unmaximize", "Hide",    "Show"};
  EXPECT_EQ(window.calls, expected);
  SetScriptMainWindow(nullptr);
}
