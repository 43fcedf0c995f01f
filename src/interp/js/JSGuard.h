// The guard of a JavaScript run: one endless script must not freeze the program.
//
// Every call of the state's allocator and every host function is a check point. A check point
// marks progress, and at most every yield interval lets the toolkit run pending events with
// input to all other windows disabled, keeping the "Running <file>" window with its Stop
// button live (shown once the run is older than the window delay). After Stop, every check
// point raises "Script stopped by the user".
//
// A run that passes no check point for the watchdog limit (while (true) {}) is ended by a
// watchdog thread: it signals the GUI thread, whose handler jumps back to the run's start only
// when the interrupted instruction lies in the interpreter's library and no host function is
// active (else the watchdog tries again 10 ms later). The interrupted state is abandoned: it
// is never touched again, its memory is released block by block from the run's own list.
#pragma once

#include <mujs.h>

#include <atomic>
#include <csetjmp>
#include <new>
#include <string>

class JSFrame;

struct JSRunLimits {
  double watchdogSeconds = 10;
  double windowDelaySeconds = 1;
  double yieldIntervalSeconds = 0.1;
};
void SetJSRunLimits(const JSRunLimits& limits);
JSRunLimits GetJSRunLimits();

// Every block the state allocates, in one list, so that an abandoned state can be released
// without touching it.
class JSArena {
 public:
  JSArena() = default;
  JSArena(const JSArena&) = delete;
  JSArena& operator=(const JSArena&) = delete;
  ~JSArena() { ReleaseAll(); }
  void* Allocate(void* old, size_t size);  // realloc semantics; size 0 frees
  void ReleaseAll();

 private:
  struct Block {
    Block* prev;
    Block* next;
  };
  Block* m_head = nullptr;
};

// The context of one state (its js_getcontext): its memory, the frame, the script's name.
struct JSRunContext {
  JSArena arena;
  JSFrame* frame = nullptr;
  std::string file;
};

// The state's allocator (memory context: the JSRunContext).
void* JSGuardedAlloc(void* context, void* old, int size);
// Memory owned by host objects of the state, released with it (realloc semantics; raises
// "Not enough memory to allocate <size> bytes" on failure).
void* JSHostRealloc(js_State* J, void* old, size_t size);
void JSHostFree(js_State* J, void* block);

// A check point for host functions; may raise.
void JSCheckPoint(js_State* J);
// The check point of host work that must not be left by a jump (a folder walk, with objects to
// destroy): marks progress and lets events run as a check point does, and answers whether Stop
// was pressed. The work then ends and passes JSCheckPoint, which raises.
bool JSStopPending(js_State* J);
// A check point that lets pending events run now (after console output); may raise.
void JSYieldNow(js_State* J);
// The script has ended and its error is being turned into text: from here on the check points
// raise no more (a Stop left standing would make that text "(value)"); the watchdog still ends
// a conversion that hangs.
void JSEndCheckPoints(js_State* J);
// Ask the running script to stop (the Stop button).
void RequestJSStop();
// The window of the running script, null before it is shown.
class wxWindow;
wxWindow* GetJSStopWindow();

// The interpreter's js_try for C++: its jump buffer comes back as void*. As with js_try, no C++
// object with a destructor may live across the calls it protects.
#define JS_HOST_TRY(J) setjmp(*static_cast<jmp_buf*>(js_savetry(J)))

namespace jsguard {
extern std::atomic<int> hostDepth;
}

// Raises the script's error for host work that needed memory the machine could not give.
[[noreturn]] void JSRaiseOutOfMemory(js_State* J);

// A host function behind a check point, counted as active while it runs, also when it raises.
// Memory its work cannot have raises an error in the script: no C++ exception may cross the
// interpreter's frames.
template <void (*F)(js_State*)>
void JSGuarded(js_State* J) {
  JSCheckPoint(J);
  if (JS_HOST_TRY(J)) {
    --jsguard::hostDepth;
    js_throw(J);
  }
  ++jsguard::hostDepth;
  bool noMemory = false;
  try {
    F(J);
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  js_endtry(J);
  --jsguard::hostDepth;
  if (noMemory) JSRaiseOutOfMemory(J);
}

enum class JSGuardOutcome { Finished, Abandoned };

// Runs body(J, data) under the guard: check points live, the stop window and the watchdog.
// Abandoned means the watchdog ended it and J must not be used again.
JSGuardOutcome RunJSGuarded(js_State* J, const std::string& file, void (*body)(js_State*, void*),
                            void* data);
