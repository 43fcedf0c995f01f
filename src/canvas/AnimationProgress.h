// The progress an animation export shows while it writes: by default a cancellable, application-
// modal progress dialog. The maker is replaceable, so that a test can watch the progress and
// cancel at a picture of its choice.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

class wxWindow;

class AnimationProgress {
 public:
  virtual ~AnimationProgress() = default;
  // Shows value (0 .. maximum) with the message; false once the user has cancelled.
  virtual bool Update(int value, const wxString& message) = 0;
};

using AnimationProgressFactory = std::function<std::unique_ptr<AnimationProgress>(
    const wxString& title, const wxString& message, int maximum, wxWindow* parent)>;

// The maker in use; empty: the progress dialog.
AnimationProgressFactory& AnimationProgressMaker();
std::unique_ptr<AnimationProgress> MakeAnimationProgress(const wxString& title,
                                                         const wxString& message, int maximum,
                                                         wxWindow* parent);
