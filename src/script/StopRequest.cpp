#include "script/StopRequest.h"

#include <wx/intl.h>

#include "script/RunTimeError.h"

std::atomic<bool> gZeltStopRequest{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the request is set from signal handlers");

void ZeltRequestStop() {
  gZeltStopRequest.store(true, std::memory_order_relaxed);
}

void ZeltClearStop() {
  gZeltStopRequest.store(false, std::memory_order_relaxed);
}

bool ZeltStopRequested() {
  return StopRequested();
}

void TakeStopRequest() {
  gZeltStopRequest.store(false, std::memory_order_relaxed);
  RunTimeError(wxGetTranslation("Script stopped by the user"));
}
