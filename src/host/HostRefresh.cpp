/*
 * Holds one process-wide flag behind a setter and a getter.
 */
#include "host/HostRefresh.h"

namespace {
bool g_refreshAfterRun = true;
}

void HostSetRefreshAfterRun(bool refresh) { g_refreshAfterRun = refresh; }
bool HostRefreshAfterRun() { return g_refreshAfterRun; }
