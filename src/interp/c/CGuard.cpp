#include "interp/c/CGuard.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "interp/js/JSGuard.h"
#include "interp/js/JSStopWindow.h"

namespace {

int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
int64_t ToNs(double seconds) { return int64_t(seconds * 1e9); }

struct Run {
  std::atomic<bool> armed{false};     // the script's code may be running
  std::atomic<bool> inYield{false};  // the toolkit handles events inside a check point
  std::atomic<bool> codeLocked{false};  // the watchdog took the script's code away
  int64_t limitNs = 0;
  CCodeRange code;
  pthread_t gui{};
  sigjmp_buf escape;
  CRunOutcome outcome;
  std::atomic<int64_t> progressNs{0};
  std::atomic<bool> stop{false};
  int64_t startNs = 0;
  int64_t lastYieldNs = 0;
  std::string file;
  JSStopWindow* window = nullptr;
  pid_t runner = 0;  // the program's process: a script's fork() makes others
};
Run g_run;

// Where a child of the script's fork() comes back to: it ends at once with the script's exit
// status, as a C program's child ends when its main returns, and never goes on as a second copy
// of the program (its windows, its display connection, its trials). Only the standard streams
// are flushed; the program's exit handlers do not run.
[[noreturn]] void EndForkedChild(int status) {
  std::fflush(nullptr);
  _exit(status);
}

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kFaultCount = sizeof kFaultSignals / sizeof kFaultSignals[0];
struct sigaction g_previous[kFaultCount];
stack_t g_previousStack;
int g_watchdogSignal = 0;

[[noreturn]] void Escape(CRunEnd end, int value, int signal, size_t count = 0, size_t size = 0) {
  g_run.armed = false;
  g_run.outcome = {end, value, signal, count, size};
  siglongjmp(g_run.escape, 1);
}

bool OnGuiThread() { return pthread_equal(pthread_self(), g_run.gui) != 0; }

// Not the script's fault: what was installed before handles it.
void Chain(int signal, siginfo_t* info, void* uc) {
  for (int i = 0; i < kFaultCount; ++i) {
    if (kFaultSignals[i] != signal) continue;
    const struct sigaction& previous = g_previous[i];
    if (previous.sa_flags & SA_SIGINFO) {
      if (previous.sa_sigaction) previous.sa_sigaction(signal, info, uc);
    } else if (previous.sa_handler == SIG_IGN) {
      return;
    } else if (previous.sa_handler != SIG_DFL) {
      previous.sa_handler(signal);
    } else {
      ::signal(signal, SIG_DFL);  // re-raised when the handler returns
      raise(signal);
    }
    return;
  }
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

void LockCode(bool locked) {
  g_run.codeLocked = locked;
  const int access = locked ? PROT_NONE : PROT_READ | PROT_WRITE | PROT_EXEC;  // as tcc leaves it
  mprotect(reinterpret_cast<void*>(g_run.code.lo), g_run.code.hi - g_run.code.lo, access);
}

void OnFault(int signal, siginfo_t* info, void* uc) {
  if (g_run.armed && !g_run.inYield && OnGuiThread()) {
    if (g_run.codeLocked && g_run.code.Contains(reinterpret_cast<uintptr_t>(info->si_addr))) {
      // Touched while the watchdog holds the code: on the way back into the script, the run
      // ends; the C library reading the script's data goes on, and the watchdog tries again.
      LockCode(false);
      if (g_run.code.Contains(InterruptedPc(uc))) Escape(CRunEnd::Watchdog, 1, 0);
      return;
    }
    Escape(CRunEnd::Fault, 1, signal);
  }
  Chain(signal, info, uc);
}

// Anywhere but the script's code (the C library holding a lock, the program) the run cannot be
// left safely: the script's code is made inaccessible instead, so that the next return or jump
// into it faults, and the run ends there (OnFault).
void OnWatchdog(int, siginfo_t*, void* uc) {
  if (!g_run.armed || g_run.inYield || g_run.codeLocked) return;
  if (NowNs() - g_run.progressNs.load() <= g_run.limitNs) return;  // a check point just passed
  if (g_run.code.Contains(InterruptedPc(uc))) Escape(CRunEnd::Watchdog, 1, 0);
  LockCode(true);
}

void InstallWatchdogHandlerOnce() {
  if (g_watchdogSignal) return;
  g_watchdogSignal = SIGRTMIN + 3;  // the JavaScript host's watchdog uses SIGRTMIN + 2
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = OnWatchdog;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(g_watchdogSignal, &sa, nullptr);
}

// The handlers of a run, and its signal stack; what was there before comes back after it.
void InstallFaultHandlers() {
  constexpr size_t kStackSize = 256 * 1024;
  static void* stack = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  stack_t alternate;
  alternate.ss_sp = stack;
  alternate.ss_size = kStackSize;
  alternate.ss_flags = 0;
  if (stack != MAP_FAILED) sigaltstack(&alternate, &g_previousStack);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = OnFault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kFaultCount; ++i) sigaction(kFaultSignals[i], &sa, &g_previous[i]);
}

void RestoreFaultHandlers() {
  for (int i = 0; i < kFaultCount; ++i) sigaction(kFaultSignals[i], &g_previous[i], nullptr);
  sigaltstack(&g_previousStack, nullptr);
}

// One thread for the process, idle between runs; it signals the GUI thread every 10 ms once
// the run has passed no check point for the limit.
struct Watchdog {
  std::mutex mutex;
  std::condition_variable wake;
  bool on = false;
  int64_t limitNs = 0;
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
        if (d->on && g_run.armed && NowNs() - g_run.progressNs.load() > d->limitNs)
          pthread_kill(g_run.gui, g_watchdogSignal);
      }
    }).detach();
    return d;
  }();
  return *dog;
}

void SetWatchdog(bool on) {
  Watchdog& dog = TheWatchdog();
  {
    std::lock_guard<std::mutex> lock(dog.mutex);
    dog.on = on;
    dog.limitNs = ToNs(GetJSRunLimits().watchdogSeconds);
  }
  dog.wake.notify_one();
}

void Yield(int64_t now) {
  g_run.lastYieldNs = now;
  if (!JSStopWindow::CanShow()) return;
  g_run.inYield = true;
  if (!g_run.window && now - g_run.startNs >= ToNs(GetJSRunLimits().windowDelaySeconds)) {
    g_run.window = new JSStopWindow(_("C script"), g_run.file, [] { RequestCStop(); });
  }
  JSStopWindow::SafeYield(g_run.window);
  g_run.inYield = false;
  // The interval counts from the yield's end, so that slow yields cannot take all the time.
  g_run.lastYieldNs = NowNs();
  g_run.progressNs = g_run.lastYieldNs;
}

}  // namespace

CRunOutcome RunCGuarded(CMainFunction main, CCodeRange code, const std::string& file) {
  InstallWatchdogHandlerOnce();
  g_run.code = code;
  g_run.gui = pthread_self();
  g_run.file = file;
  g_run.stop = false;
  g_run.inYield = false;
  g_run.startNs = g_run.lastYieldNs = NowNs();
  g_run.progressNs = g_run.startNs;
  g_run.outcome = CRunOutcome();
  g_run.codeLocked = false;
  g_run.limitNs = ToNs(GetJSRunLimits().watchdogSeconds);
  g_run.runner = getpid();
  InstallFaultHandlers();
  SetWatchdog(true);
  if (sigsetjmp(g_run.escape, 1) == 0) {
    g_run.armed = true;
    const int value = main(0, nullptr);
    g_run.armed = false;
    g_run.outcome = {CRunEnd::Returned, value, 0};
  }
  if (InForkedChild()) EndForkedChild(g_run.outcome.value);
  SetWatchdog(false);
  if (g_run.codeLocked) LockCode(false);
  RestoreFaultHandlers();
  if (g_run.window) {
    g_run.window->Destroy();
    g_run.window = nullptr;
  }
  return g_run.outcome;
}

bool InForkedChild() {
  return g_run.runner != 0 && getpid() != g_run.runner;
}

void CCheckPoint() {
  // A forked child never lets the program's events run: the windows are the parent's.
  if (!g_run.armed || g_run.inYield || !OnGuiThread() || InForkedChild()) return;
  if (g_run.stop) Escape(CRunEnd::Stopped, 1, 0);
  const int64_t now = NowNs();
  g_run.progressNs.store(now, std::memory_order_relaxed);
  if (g_run.codeLocked) LockCode(false);  // progress after all
  if (now - g_run.lastYieldNs >= ToNs(GetJSRunLimits().yieldIntervalSeconds)) {
    Yield(now);
    if (g_run.stop) Escape(CRunEnd::Stopped, 1, 0);
  }
}

bool CStopPending() {
  if (!g_run.armed || g_run.inYield || !OnGuiThread() || InForkedChild()) return false;
  if (!g_run.stop) {
    const int64_t now = NowNs();
    g_run.progressNs.store(now, std::memory_order_relaxed);
    if (now - g_run.lastYieldNs >= ToNs(GetJSRunLimits().yieldIntervalSeconds)) Yield(now);
  }
  return g_run.stop;
}

void EndCScript(int value) {
  if (g_run.armed && OnGuiThread()) Escape(CRunEnd::Exited, value, 0);
}

void EndCScriptOutOfMemory(size_t count, size_t size) {
  if (g_run.armed && OnGuiThread()) Escape(CRunEnd::OutOfMemory, 1, 0, count, size);
}

void RequestCStop() { g_run.stop = true; }

wxWindow* GetCStopWindow() { return g_run.window; }
