// libs: interp_js
// Console output of scripts: 10,000 print calls into a log text control, each of which lets
// pending events run (a safe yield), and the same calls with the text discarded. Run under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "BenchWx.h"
#include "interp/js/JSFrame.h"
#include "interp/js/JSRunner.h"

namespace {

// Times a script of 10,000 print calls, with a frame that drops the text and with one that appends
// it to a text control; the gap between the two results is what the control costs. Both benchmarks
// need StartWx to succeed before they create a window, then write the script to a temporary file,
// run it in each iteration and remove it after the loop.
class LogFrame : public JSFrame {
 public:
  explicit LogFrame(wxTextCtrl* log) : m_log(log) {}
  void WriteJSConsole(const wxString& text) override { m_log->AppendText(text); }
  void ShowJSConsoleEnd() override {
    // An empty log has last position 0 and nothing to scroll to.
    if (m_log->GetLastPosition() != 0) m_log->ShowPosition(m_log->GetLastPosition());
  }
  void WriteJSErrors(const wxString&) override {}

 private:
  // Not owned: the control is a child of the benchmark's window and is destroyed with it.
  wxTextCtrl* m_log;
};

// The same console without a text control: what the safe yields alone cost.
class DiscardingFrame : public JSFrame {
 public:
  void WriteJSConsole(const wxString&) override {}
  void ShowJSConsoleEnd() override {}
  void WriteJSErrors(const wxString&) override {}
};

// Returns the path of a new script file, which the caller must remove, or an empty string if none
// could be created.
std::string PrintScript() {
  char path[] = "/tmp/varodyn-bench-XXXXXX.js";
  // The 3 is the length of the suffix ".js", which mkstemps keeps.
  const int fd = mkstemps(path, 3);
  if (fd < 0) return "";
  close(fd);
  std::ofstream(path) << "for (var i = 0; i < 10000; i++) print('line ', i);\n";
  return path;
}

void BM_PrintYieldsOnly(benchmark::State& state) {
  if (!StartWx("bench_jsprint")) return state.SkipWithError("no display");
  auto* window = new wxFrame(nullptr, wxID_ANY, "Log");
  window->Show();
  DiscardingFrame frame;
  const std::string path = PrintScript();
  if (path.empty()) return state.SkipWithError("no temporary file");
  for (auto _ : state)
    if (!RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame))
      state.SkipWithError("run failed");
  std::remove(path.c_str());
  window->Destroy();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PrintYieldsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintToLog(benchmark::State& state) {
  if (!StartWx("bench_jsprint")) return state.SkipWithError("no display");
  auto* window = new wxFrame(nullptr, wxID_ANY, "Log");
  auto* log = new wxTextCtrl(window, wxID_ANY, "", wxDefaultPosition, wxSize(600, 400),
                             wxTE_MULTILINE | wxTE_READONLY);
  window->Show();
  LogFrame frame(log);
  const std::string path = PrintScript();
  if (path.empty()) return state.SkipWithError("no temporary file");
  for (auto _ : state) {
    // Clearing stays off the clock; without it the third iteration would append behind the output
    // of 20,000 earlier calls.
    state.PauseTiming();
    log->Clear();
    state.ResumeTiming();
    if (!RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame))
      state.SkipWithError("run failed");
  }
  std::remove(path.c_str());
  window->Destroy();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PrintToLog)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
