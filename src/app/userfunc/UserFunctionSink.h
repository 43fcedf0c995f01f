// What a run of user functions asks of the view that holds the trial: an undo point before each
// change, the modified mark of the trial's scene object, and a progress report the user can
// abort. The program implements it over its canvas and a progress dialog; tests and benchmarks
// use the null sink.
#pragma once
#include <wx/string.h>

class CUserFunctionSink {
 public:
  virtual ~CUserFunctionSink() = default;

  // Records an undo point labelled with a translated text ("Add Marker", "Add Analog Channel",
  // "Run User Function"), before the change it covers is made.
  virtual void PushUndo(const wxString& label) = 0;
  // The trial was changed: its scene object is marked modified.
  virtual void SetModified() = 0;

  // One line is about to be computed for values 0 .. maximum - 1 of the progress (frames, or
  // analog samples). title is "User Function" and message the line's text, both translated.
  virtual void BeginProgress(const wxString& title, const wxString& message, int maximum) = 0;
  // The value at position has been written; the message to show is
  // UserFunctionProgressText(position). False when the user asked to stop the line.
  virtual bool UpdateProgress(int position) = 0;
  virtual void EndProgress() = 0;
};

// Keeps nothing, shows nothing, never aborts.
class CUserFunctionNullSink final : public CUserFunctionSink {
 public:
  void PushUndo(const wxString&) override {}
  void SetModified() override {}
  void BeginProgress(const wxString&, const wxString&, int) override {}
  bool UpdateProgress(int) override { return true; }
  void EndProgress() override {}
};

// "Frame %d" (translated) filled with position: the progress message of a computed line.
wxString UserFunctionProgressText(int position);
