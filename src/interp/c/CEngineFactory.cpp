/*
 * Picks the engine of a run: the factory set by a test, or else the back-end chosen at build time.
 */
#include "interp/c/CEngine.h"
#include "interp/c/StubCEngine.h"
#ifdef VARODYN_HAVE_TCC
#include "interp/c/TccEngine.h"
#endif

namespace {
CEngineFactory g_factory = nullptr;
}

std::unique_ptr<CEngine> MakeCEngine() {
  if (g_factory) return g_factory();
#ifdef VARODYN_HAVE_TCC
  return TccEngine::Make();
#else
  return StubCEngine::Make();
#endif
}

void SetCEngineFactory(CEngineFactory factory) { g_factory = factory; }
