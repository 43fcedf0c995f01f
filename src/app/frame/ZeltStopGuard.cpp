#include "app/frame/ZeltStopGuard.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "interp/js/JSGuard.h"
#include "interp/js/JSStopWindow.h"
#include "script/StopRequest.h"

namespace {

using Clock = std::chrono::steady_clock;

// One run at a time; read only on the GUI thread, inside the engine's poll.
struct Run {
  bool on = false;
  std::string file;
  Clock::time_point start;
  Clock::time_point lastYieldEnd;
  JSStopWindow* window = nullptr;
};
Run g_run;

// One ticker thread for the process, idle between runs: while a run is on it asks the engine
// for a poll every yield interval.
struct Ticker {
  std::mutex mutex;
  std::condition_variable wake;
  bool on = false;
  std::chrono::microseconds interval{100000};
};

Ticker& TheTicker() {
  static Ticker* ticker = [] {
    auto* t = new Ticker;
    std::thread([t] {
      std::unique_lock<std::mutex> lock(t->mutex);
      for (;;) {
        if (!t->on) {
          t->wake.wait(lock);
          continue;
        }
        t->wake.wait_for(lock, t->interval);
        if (t->on) ZeltRequestPoll();
      }
    }).detach();
    return t;
  }();
  return *ticker;
}

void SetTicker(bool on) {
  Ticker& ticker = TheTicker();
  {
    std::lock_guard<std::mutex> lock(ticker.mutex);
    ticker.on = on;
    const double seconds = GetJSRunLimits().yieldIntervalSeconds;
    ticker.interval = std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
  }
  ticker.wake.notify_one();
}

// The script gets at least one yield interval between the end of a yield and the next one,
// whatever the yield cost: polls that the ticker asked for meanwhile are let go.
void Poll() {
  if (!g_run.on || !JSStopWindow::CanShow()) return;
  const JSRunLimits limits = GetJSRunLimits();
  const Clock::time_point now = Clock::now();
  const std::chrono::duration<double> sinceYield = now - g_run.lastYieldEnd;
  if (sinceYield.count() < limits.yieldIntervalSeconds) return;
  const std::chrono::duration<double> age = now - g_run.start;
  if (!g_run.window && age.count() >= limits.windowDelaySeconds) {
    g_run.window = new JSStopWindow(_("Zelt"), g_run.file, [] { ZeltRequestStop(); });
  }
  JSStopWindow::SafeYield(g_run.window);
  g_run.lastYieldEnd = Clock::now();
}

}  // namespace

ZeltStopGuard::ZeltStopGuard(const wxString& file) {
  g_run.on = true;
  g_run.file = file.utf8_string();
  g_run.start = g_run.lastYieldEnd = Clock::now();
  g_run.window = nullptr;
  ZeltSetPollHook(Poll);
  SetTicker(true);
}

ZeltStopGuard::~ZeltStopGuard() {
  SetTicker(false);
  ZeltSetPollHook(nullptr);
  g_run.on = false;
  if (g_run.window) {
    g_run.window->Destroy();
    g_run.window = nullptr;
  }
}

wxWindow* ZeltStopGuard::Window() {
  return g_run.window;
}
