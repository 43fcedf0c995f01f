/*
 * Keeps the last setup's stack size in a file-wide variable, so it outlives the engine that got
 * it.
 */
#include "interp/c/StubCEngine.h"

namespace {
size_t g_lastStackSize = 0;
}

bool StubCEngine::Start(const CEngineSetup& setup) {
  g_lastStackSize = setup.stackSize;
  if (setup.sink) setup.sink("C scripts are not available in this build");
  return false;
}

size_t StubCEngine::LastStackSize() { return g_lastStackSize; }
