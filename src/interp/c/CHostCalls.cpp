#include "interp/c/CHostCalls.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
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
  errno = 0;
  const int n = std::vsnprintf(text, sizeof text, format, args);
  // The C library's own buffer for a width the script chose could not be had.
  bool noMemory = n < 0 && errno == ENOMEM;
  if (n >= 0 && size_t(n) < sizeof text) {
    PutConsoleBytes(text, size_t(n));
  } else if (n > 0) {
    // A width the script chose can ask for any size: the text and the console's copies of it
    // are weighed before any of it is made.
    char* long_text = ConsoleCanTake(size_t(n)) ? static_cast<char*>(std::malloc(size_t(n) + 1)) : nullptr;
    if (long_text) {
      std::vsnprintf(long_text, size_t(n) + 1, format, again);
      try {  // no exception may cross the script's frames
        PutConsoleBytes(long_text, size_t(n));
      } catch (const std::bad_alloc&) {
        noMemory = true;
      }
      std::free(long_text);
    } else {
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
