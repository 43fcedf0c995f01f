#include "interp/js/JSGuard.h"

#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <ucontext.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "interp/js/JSStopWindow.h"
#include "platform/MemoryRoom.h"

namespace jsguard {
std::atomic<int> hostDepth{0};
}

namespace {

JSRunLimits g_limits;

// The coarse clock (a few ms of resolution) is enough for yields every 100 ms and a watchdog
// limit in seconds, and costs a check point almost nothing.
int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
int64_t ToNs(double seconds) { return int64_t(seconds * 1e9); }

// One run at a time: the values the check points, the watchdog and the handler share.
struct Run {
  js_State* J = nullptr;  // set while check points are live
  std::atomic<int64_t> progressNs{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> stopSeen{false};
  std::atomic<int64_t> stopSeenNs{0};
  bool raising = false;
  int64_t startNs = 0;
  int64_t lastYieldNs = 0;
  std::string file;
  JSStopWindow* window = nullptr;
  sigjmp_buf escape;
  // Read by the watchdog thread and the signal handler (lock-free, so safe in a handler).
  std::atomic<bool> armed{false};
  std::atomic<bool> escaped{false};
};
Run g_run;

// The executable segments of the interpreter's library, found once before any signal.
struct Range {
  uintptr_t lo, hi;
};
std::vector<Range> g_mujsCode;
int g_signal = 0;

int CollectMujs(dl_phdr_info* info, size_t, void*) {
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libmujs")) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
      g_mujsCode.push_back({info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz});
  }
  return 1;
}

bool InMujs(uintptr_t pc) {
  for (const Range& r : g_mujsCode)
    if (pc >= r.lo && pc < r.hi) return true;
  return false;
}

uintptr_t InterruptedPc(void* uc) {
  const auto* ctx = static_cast<ucontext_t*>(uc);
#if defined(__x86_64__)
  return uintptr_t(ctx->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return uintptr_t(ctx->uc_mcontext.pc);
#else
  (void)ctx;
  return 0;
#endif
}

void OnWatchdogSignal(int, siginfo_t*, void* uc) {
  if (!g_run.armed || jsguard::hostDepth.load() != 0) return;
  if (!InMujs(InterruptedPc(uc))) return;
  g_run.armed = false;
  g_run.escaped = true;
  siglongjmp(g_run.escape, 1);
}

// The handler stays installed: a late signal finds the run disarmed and returns.
void InstallHandlerOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  dl_iterate_phdr(CollectMujs, nullptr);
  g_signal = SIGRTMIN + 2;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = OnWatchdogSignal;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(g_signal, &sa, nullptr);
}

// One watchdog thread for the process, idle between runs (a thread per run cost an empty run
// more than the rest of it). It signals only while a run is on, under its lock.
struct Watchdog {
  std::mutex mutex;
  std::condition_variable wake;
  bool on = false;
  int64_t limitNs = 0;
  pthread_t gui{};
};

Watchdog& TheWatchdog() {
  static Watchdog* dog = [] {
    auto* d = new Watchdog;
    std::thread([d] {
      std::unique_lock<std::mutex> lock(d->mutex);
      for (;;) {
        if (!d->on) {
          d->wake.wait(lock);
          continue;
        }
        d->wake.wait_for(lock, std::chrono::milliseconds(10));
        if (!d->on || !g_run.armed) continue;
        // After Stop, passing check points that raise is no progress.
        const int64_t since = g_run.stopSeen ? g_run.stopSeenNs.load() : g_run.progressNs.load();
        if (NowNs() - since > d->limitNs) pthread_kill(d->gui, g_signal);
      }
    }).detach();
    return d;
  }();
  return *dog;
}

void Yield(int64_t now) {
  g_run.lastYieldNs = now;
  if (!JSStopWindow::CanShow()) return;
  if (!g_run.window && now - g_run.startNs >= ToNs(g_limits.windowDelaySeconds))
    g_run.window = new JSStopWindow(_("JavaScript"), g_run.file, [] { RequestJSStop(); });
  JSStopWindow::SafeYield(g_run.window);
  // The interval counts from the yield's end, so that slow yields cannot take all the time.
  g_run.lastYieldNs = NowNs();
  g_run.progressNs = g_run.lastYieldNs;
}

[[noreturn]] void RaiseStopped(js_State* J) {
  g_run.raising = true;
  js_newerror(J, "Script stopped by the user");
  g_run.raising = false;
  js_throw(J);
}

// Returns normally when the caller may go on.
void CheckPoint(js_State* J) {
  if (g_run.raising) return;
  if (g_run.stop) {
    if (!g_run.stopSeen) {
      g_run.stopSeenNs = NowNs();
      g_run.stopSeen = true;
    }
    RaiseStopped(J);
  }
  const int64_t now = NowNs();
  g_run.progressNs.store(now, std::memory_order_relaxed);
  if (now - g_run.lastYieldNs >= ToNs(g_limits.yieldIntervalSeconds)) {
    Yield(now);
    if (g_run.stop) RaiseStopped(J);
  }
}

}  // namespace

void SetJSRunLimits(const JSRunLimits& limits) { g_limits = limits; }
JSRunLimits GetJSRunLimits() { return g_limits; }

void* JSArena::Allocate(void* old, size_t size) {
  Block* block = old ? static_cast<Block*>(old) - 1 : nullptr;
  if (block) {  // unlink: realloc may move it
    (block->prev ? block->prev->next : m_head) = block->next;
    if (block->next) block->next->prev = block->prev;
  }
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  // A size the machine cannot give fails here, before the system grants it and the filling of
  // its pages brings the out-of-memory killer.
  Block* moved = platform::MemoryCanHold(sizeof(Block) + size)
                     ? static_cast<Block*>(std::realloc(block, sizeof(Block) + size))
                     : nullptr;
  if (!moved) {
    if (!block) return nullptr;
    moved = block;  // the old block stays valid: link it back
    size = 0;
  }
  moved->prev = nullptr;
  moved->next = m_head;
  if (m_head) m_head->prev = moved;
  m_head = moved;
  return size ? moved + 1 : nullptr;
}

void JSArena::ReleaseAll() {
  while (m_head) {
    Block* next = m_head->next;
    std::free(m_head);
    m_head = next;
  }
}

void* JSGuardedAlloc(void* context, void* old, int size) {
  if (size > 0 && g_run.J) CheckPoint(g_run.J);
  return static_cast<JSRunContext*>(context)->arena.Allocate(old, size > 0 ? size_t(size) : 0);
}

void* JSHostRealloc(js_State* J, void* old, size_t size) {
  if (size == 0) size = 1;
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  void* block = context ? context->arena.Allocate(old, size) : std::realloc(old, size);
  if (!block) js_error(J, "Not enough memory to allocate %zu bytes", size);
  return block;
}

void JSRaiseOutOfMemory(js_State* J) {
  js_error(J, "Not enough memory to complete the call");
}

void JSHostFree(js_State* J, void* block) {
  if (!block) return;
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  if (context)
    context->arena.Allocate(block, 0);
  else
    std::free(block);
}

void JSCheckPoint(js_State* J) {
  if (g_run.J == J) CheckPoint(J);
}

void JSYieldNow(js_State* J) {
  if (g_run.J != J || g_run.raising) return;
  if (g_run.stop) RaiseStopped(J);
  Yield(NowNs());
  if (g_run.stop) RaiseStopped(J);
}

bool JSStopPending(js_State* J) {
  if (g_run.J != J || g_run.raising) return false;
  if (!g_run.stop) {
    const int64_t now = NowNs();
    g_run.progressNs.store(now, std::memory_order_relaxed);
    if (now - g_run.lastYieldNs >= ToNs(g_limits.yieldIntervalSeconds)) Yield(now);
  }
  return g_run.stop;
}

void JSEndCheckPoints(js_State* J) {
  if (g_run.J == J) g_run.raising = true;
}

void RequestJSStop() { g_run.stop = true; }

wxWindow* GetJSStopWindow() { return g_run.window; }

JSGuardOutcome RunJSGuarded(js_State* J, const std::string& file, void (*body)(js_State*, void*),
                            void* data) {
  InstallHandlerOnce();
  const pthread_t gui = pthread_self();
  g_run.file = file;
  g_run.stop = false;
  g_run.stopSeen = false;
  g_run.raising = false;
  g_run.startNs = g_run.lastYieldNs = NowNs();
  g_run.progressNs = g_run.startNs;
  g_run.escaped = false;
  jsguard::hostDepth = 0;

  Watchdog& dog = TheWatchdog();
  {
    std::lock_guard<std::mutex> lock(dog.mutex);
    dog.on = true;
    dog.limitNs = ToNs(g_limits.watchdogSeconds);
    dog.gui = gui;
  }
  dog.wake.notify_one();

  if (sigsetjmp(g_run.escape, 1) == 0) {
    g_run.J = J;
    g_run.armed = true;
    body(J, data);
  }
  g_run.armed = false;
  g_run.J = nullptr;
  {
    std::lock_guard<std::mutex> lock(dog.mutex);
    dog.on = false;
  }
  if (g_run.window) {
    g_run.window->Destroy();
    g_run.window = nullptr;
  }
  return g_run.escaped ? JSGuardOutcome::Abandoned : JSGuardOutcome::Finished;
}
