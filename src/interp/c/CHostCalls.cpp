#include "interp/c/CHostCalls.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

#include "interp/c/CConsole.h"
#include "interp/c/CGuard.h"

namespace {

std::vector<CHostSymbol> g_apiSymbols;

extern "C" int VarodynCPrintf(const char* format, ...) {
  CCheckPoint();  // first: leaving the run skips this frame
  if (!format) return -1;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char text[1024];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  bool noMemory = false;
  if (n >= 0 && size_t(n) < sizeof text) {
    PutConsoleBytes(text, size_t(n));
  } else if (n > 0) {
    // A width the script chose can ask for any size; no exception may cross the script's frames.
    try {
      std::vector<char> long_text(size_t(n) + 1);
      std::vsnprintf(long_text.data(), long_text.size(), format, again);
      PutConsoleBytes(long_text.data(), size_t(n));
    } catch (const std::bad_alloc&) {
      noMemory = true;
    }
  }
  va_end(again);
  va_end(args);
  if (noMemory) EndCScriptOutOfMemory();
  return n;
}

extern "C" void VarodynCExit(int value) {
  PutConsoleExitLine(value);
  EndCScript(value);
}

// A function registered with the C library's atexit would be called when the program ends,
// long after the run's code is gone: registration fails, as the C standard allows.
extern "C" int VarodynCAtExit(void (*)(void)) { return -1; }

}  // namespace

std::vector<CHostSymbol> CConsoleHostSymbols() {
  return {{"printf", reinterpret_cast<const void*>(&VarodynCPrintf)},
          {"exit", reinterpret_cast<const void*>(&VarodynCExit)},
          {"atexit", reinterpret_cast<const void*>(&VarodynCAtExit)}};
}

void SetCHostApiSymbols(const std::vector<CHostSymbol>& symbols) { g_apiSymbols = symbols; }
const std::vector<CHostSymbol>& GetCHostApiSymbols() { return g_apiSymbols; }
