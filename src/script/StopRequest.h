// A request to stop the running script, made from another thread (a window's Stop command) or
// from a signal handler (Ctrl+C in a console). The engine tests it at each loop pass and each
// call, ends the run with the run-time error "Script stopped by the user" and takes the request
// back, so the engine runs the next script as usual.
//
// The same test also serves a host that must look at its windows now and then while a script
// runs (to let a Stop button be pressed): it asks for a poll from another thread, and the
// evaluating thread calls the host's poll hook at its next loop pass or call.
#pragma once

#include <atomic>

#include "script/ZeltExport.h"

// What the engine must attend to: kZeltStopBit, kZeltPollBit. Lock-free, so that setting it is
// safe in a signal handler.
extern ZELT_API std::atomic<unsigned> gZeltAttention;
constexpr unsigned kZeltStopBit = 1;
constexpr unsigned kZeltPollBit = 2;

extern "C" {
// Asks the running script to stop; safe from any thread and from a signal handler.
ZELT_API void ZeltRequestStop();
// Withdraws a request that no script has acted on yet.
ZELT_API void ZeltClearStop();
ZELT_API bool ZeltStopRequested();

// The host's poll, called on the evaluating thread; null for none. It may let the host's events
// run; it must not run a script itself.
typedef void (*ZeltPollHook)();
ZELT_API void ZeltSetPollHook(ZeltPollHook hook);
// Asks for one call of the poll hook at the next loop pass or call; safe from any thread.
ZELT_API void ZeltRequestPoll();
}

// The attention's slow path: calls the poll hook when a poll was asked for, then answers
// whether a stop is requested.
ZELT_API bool ZeltAttend();

// Reports the stop as a run-time error at the current position and clears the request. Only
// called by the evaluating thread after StopRequested was seen true.
void TakeStopRequest();

// The test of a host function inside a long loop over outside data (a file, a folder tree, a
// long text): when a stop is requested, reports it as TakeStopRequest does and returns true;
// the host function then returns 1 and the run ends as it does at a loop pass.
ZELT_API bool HostFunctionStopped();

// The test the loops and calls make: one relaxed load, so the evaluation keeps its speed.
inline bool StopRequested() {
  return gZeltAttention.load(std::memory_order_relaxed) != 0 && ZeltAttend();
}

// The same test for the inner loop of a host function over outside data (bytes of a file,
// characters of a long text), made at every 65536th pass only.
inline bool StopRequestedAt(unsigned long pass) {
  return (pass & 0xFFFF) == 0xFFFF && StopRequested();
}
