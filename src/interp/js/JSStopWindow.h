// The small "Running <file>" window with its Stop button, live during the safe yields of a
// JavaScript run.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <string>

class wxButton;

class JSStopWindow : public wxFrame {
 public:
  JSStopWindow(const std::string& file, std::function<void()> onStop);
  wxButton* GetStopButton() const { return m_stop; }

  // Whether a toolkit application runs that can show windows and yield.
  static bool CanShow();
  // Lets pending events run with input to every window but this one (may be null) disabled.
  static void SafeYield(JSStopWindow* window);

 private:
  wxButton* m_stop = nullptr;
  std::function<void()> m_onStop;
};
