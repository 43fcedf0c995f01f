// What the measurement, export, deletion and swap tests share: a curve of given samples, and
// message boxes answered through wxTEST_DIALOG, recorded, and never shown (an unexpected one
// fails the test and is dismissed, so that nothing waits for a click).
#pragma once

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

#include "plot/curves/MyCurve.h"

// Failures go to the running test; an unexpected dialog is cancelled instead of shown.
class PageDialogHook;
#define wxTEST_DIALOG_HOOK_CLASS PageDialogHook
#include <wx/testing.h>

class PageDialogHook : public wxTestingModalHook {
 public:
  using wxTestingModalHook::wxTestingModalHook;

 protected:
  int Enter(wxDialog* dialog) override {
    const int answer = wxTestingModalHook::Enter(dialog);
    return answer == wxID_NONE ? wxID_CANCEL : answer;
  }
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

namespace plotpage_test {

// What a message box showed.
struct ShownMessage {
  wxString message;
  wxString caption;
  long style = 0;
  int shown = 0;
};

// A message box answered with answer (wxYES, wxNO, wxOK), its texts kept in shown.
class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage> {
 public:
  AnswerMessage(int answer, ShownMessage& shown) : answer_(answer), shown_(&shown) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    shown_->message = dialog->GetMessage();
    shown_->caption = dialog->GetTitle();
    shown_->style = dialog->GetMessageDialogStyle();
    ++shown_->shown;
    switch (answer_) {
      case wxYES:
        return wxID_YES;
      case wxNO:
        return wxID_NO;
      default:
        return wxID_OK;
    }
  }

 private:
  int answer_;
  ShownMessage* shown_;
};

// A curve of the given samples at rate Hz (the whole curve visible); zeroIsGap as marker curves.
class FixedCurve : public MyCurve {
 public:
  FixedCurve(const wxString& label, const std::vector<double>& y, double rate,
             const std::vector<double>& x = {}, bool zeroIsGap = false)
      : MyCurve(wxString()) {
    AllocateSamples(static_cast<int>(y.size()), !x.empty());
    m_y = y;
    if (!x.empty()) m_x = x;
    m_hasX = !x.empty();
    m_zeroIsGap = zeroIsGap;
    m_rate = rate;
    SetLabel(label);
    Rescale(true);
  }
  void SetSource(shapeC3D* source) { m_source = source; }
};

}  // namespace plotpage_test
