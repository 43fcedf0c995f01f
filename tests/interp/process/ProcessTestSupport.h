// Helpers of the process tests: a host that lists and polls processes as the main frame does,
// and a console text control whose text and colours are read back.
#pragma once

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "host/MyProcess.h"
#include "host/ProcessHost.h"

class PollingHost : public ProcessHost {
 public:
  void AddProcess(MyProcess* process) override {
    listed.push_back(process);
    ++added;
  }
  void RemoveProcess(MyProcess* process) override {
    const auto found = std::find(listed.begin(), listed.end(), process);
    if (found != listed.end()) listed.erase(found);
  }
  // One idle round of the frame: every listed process reads what it has.
  bool Poll() {
    bool any = false;
    for (size_t i = 0; i < listed.size(); ++i) any = listed[i]->HasInput() || any;
    return any;
  }
  std::vector<MyProcess*> listed;
  int added = 0;
};

// Lets the toolkit deliver child ends (and polls, when asked) until done() or 10 s.
inline bool PumpUntil(const std::function<bool()>& done, PollingHost* poll = nullptr) {
  wxStopWatch clock;
  while (!done()) {
    if (clock.Time() > 10000) return false;
    if (poll) poll->Poll();
    wxTheApp->Yield(true);
    wxMilliSleep(2);
  }
  return true;
}

// A shown frame holding one multi-line text control, as the "Log" page.
class ConsoleWindow {
 public:
  ConsoleWindow() : m_frame(new wxFrame(nullptr, wxID_ANY, "console")) {
    text = new wxTextCtrl(m_frame, wxID_ANY, "", wxDefaultPosition, wxSize(400, 300),
                          wxTE_MULTILINE | wxTE_RICH2 | wxTE_READONLY);
    m_frame->Show();
  }
  ~ConsoleWindow() { m_frame->Destroy(); }
  wxColour ColourAt(long position) const {
    wxTextAttr style;
    return text->GetStyle(position, style) ? style.GetTextColour() : wxColour();
  }
  wxTextCtrl* text;

 private:
  wxFrame* m_frame;
};
