/*
 * Carries stop and poll requests to the evaluating thread as bits of one atomic word.
 * StopRequested calls ZeltAttend only when the word is not zero; ZeltAttend serves the poll and
 * answers whether a stop is wanted.
 */
#include "script/StopRequest.h"

#include <wx/intl.h>

#include "script/RunTimeError.h"

std::atomic<unsigned> gZeltAttention{0};
static_assert(std::atomic<unsigned>::is_always_lock_free,
              "the request is set from signal handlers");

namespace {
std::atomic<ZeltPollHook> g_pollHook{nullptr};
bool g_polling = false;  // evaluating thread only
}  // namespace

void ZeltRequestStop() {
  gZeltAttention.fetch_or(kZeltStopBit, std::memory_order_relaxed);
}

void ZeltClearStop() {
  gZeltAttention.fetch_and(~kZeltStopBit, std::memory_order_relaxed);
}

bool ZeltStopRequested() {
  return (gZeltAttention.load(std::memory_order_relaxed) & kZeltStopBit) != 0;
}

void ZeltSetPollHook(ZeltPollHook hook) {
  g_pollHook.store(hook);
}

void ZeltRequestPoll() {
  gZeltAttention.fetch_or(kZeltPollBit, std::memory_order_relaxed);
}

bool ZeltAttend() {
  // Takes back the poll bit alone: a word of 3 becomes 1, so a stop asked for at the same time is
  // kept.
  const unsigned seen = gZeltAttention.fetch_and(~kZeltPollBit, std::memory_order_relaxed);
  // Not from inside the hook: whatever its events evaluate must not poll again.
  if ((seen & kZeltPollBit) && !g_polling) {
    if (const ZeltPollHook hook = g_pollHook.load()) {
      g_polling = true;
      hook();
      g_polling = false;
    }
  }
  // Loaded again instead of using seen, because the hook may just have let a stop be requested.
  return ZeltStopRequested();
}

bool HostFunctionStopped() {
  if (!StopRequested()) return false;
  TakeStopRequest();
  return true;
}

void TakeStopRequest() {
  ZeltClearStop();
  RunTimeError(wxGetTranslation("Script stopped by the user"));
}
