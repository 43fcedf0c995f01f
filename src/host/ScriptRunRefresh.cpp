/*
 * Holds one process-wide flag, true until a caller changes it.
 */
#include "host/ScriptRunRefresh.h"

namespace {
bool g_refreshAfterRun = true;
}

void SetScriptRefreshAfterRun(bool refresh) {
  g_refreshAfterRun = refresh;
}

bool GetScriptRefreshAfterRun() {
  return g_refreshAfterRun;
}
