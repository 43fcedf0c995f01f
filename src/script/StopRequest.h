// A request to stop the running script, made from another thread (a window's Stop command) or
// from a signal handler (Ctrl+C in a console). The engine tests it at each loop pass and each
// call, ends the run with the run-time error "Script stopped by the user" and takes the request
// back, so the engine runs the next script as usual.
#pragma once

#include <atomic>

#include "script/ZeltExport.h"

// Lock-free, so that setting it is safe in a signal handler.
extern ZELT_API std::atomic<bool> gZeltStopRequest;

extern "C" {
// Asks the running script to stop; safe from any thread and from a signal handler.
ZELT_API void ZeltRequestStop();
// Withdraws a request that no script has acted on yet.
ZELT_API void ZeltClearStop();
ZELT_API bool ZeltStopRequested();
}

// Reports the stop as a run-time error at the current position and clears the request. Only
// called by the evaluating thread after StopRequested was seen true.
void TakeStopRequest();

// The test the loops and calls make: one relaxed load, so the evaluation keeps its speed.
inline bool StopRequested() {
  return gZeltStopRequest.load(std::memory_order_relaxed);
}
