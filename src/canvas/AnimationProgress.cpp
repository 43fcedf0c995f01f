/*
 * Makes the progress display of an export: the replaceable maker is asked first, and the modal
 * dialog is built when none is set.
 */
#include "canvas/AnimationProgress.h"

#include <wx/progdlg.h>

namespace {

class DialogProgress : public AnimationProgress {
 public:
  DialogProgress(const wxString& title, const wxString& message, int maximum, wxWindow* parent)
      : dialog_(title, message, maximum, parent,
                wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_REMAINING_TIME) {}
  bool Update(int value, const wxString& message) override {
    return dialog_.Update(value, message);
  }

 private:
  wxProgressDialog dialog_;
};

}  // namespace

AnimationProgressFactory& AnimationProgressMaker() {
  // Made on first use, so it can be set even during static initialisation; it starts empty.
  static AnimationProgressFactory maker;
  return maker;
}

std::unique_ptr<AnimationProgress> MakeAnimationProgress(const wxString& title,
                                                         const wxString& message, int maximum,
                                                         wxWindow* parent) {
  // Tests whether a maker is set, as calling an empty std::function throws.
  if (const AnimationProgressFactory& maker = AnimationProgressMaker())
    return maker(title, message, maximum, parent);
  return std::make_unique<DialogProgress>(title, message, maximum, parent);
}
