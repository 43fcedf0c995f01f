// The guard of a C script's run: compiled native code must neither end nor freeze the program
// while trials may be unsaved.
//
// While the script's code runs, SIGSEGV, SIGBUS, SIGFPE and SIGILL of the GUI thread end the run
// (handled on an alternate signal stack, so endless recursion is caught too); outside a run, and
// for other threads or faults during a yield, the handlers that were there before act (the
// toolkit's fatal-exception report). Host calls and console writes are check points: they mark
// progress, keep the "Running <file>" window with its Stop button live (the JavaScript host's
// window and run limits) and end the run after Stop. A run that passes no check point for the
// watchdog limit is ended from the watchdog's signal, but only when the interrupted instruction
// lies in the script's own code, never inside the C library or the program: interrupted there,
// the script's code is made inaccessible until the library returns into it.
//
// Leaving a run jumps over the script's frames and host functions: a host function must pass
// its check point before it builds any object with a destructor.
#pragma once

#include <cstddef>
#include <string>

#include "interp/c/CEngine.h"

enum class CRunEnd { Returned, Exited, Fault, Watchdog, Stopped, OutOfMemory };

struct CRunOutcome {
  CRunEnd end = CRunEnd::Returned;
  int value = 0;   // main's value, exit's value, or 1
  int signal = 0;  // the fault's signal
  // Out of memory: count blocks of size bytes that the script asked for; size 0 for a host call.
  size_t count = 0, size = 0;
};

// Calls main(0, nullptr) under the guard; code is where the script's instructions lie.
CRunOutcome RunCGuarded(CMainFunction main, CCodeRange code, const std::string& file);

// A check point for host functions; leaves the run after Stop. Nothing outside a run.
void CCheckPoint();
// The check point of host work that must not be left by a jump (a folder walk, with objects to
// destroy): marks progress, lets events run, and answers whether Stop was pressed; the work
// then ends and passes CCheckPoint, which leaves the run.
bool CStopPending();
// Whether this process is a child that the running script forked (fork()), not the program.
bool InForkedChild();
// Ends the running script with value (the script's exit). Returns when no script runs.
void EndCScript(int value);
// Ends the running script because memory the machine could not give was asked for: count blocks
// of size bytes by the script itself (CScriptHeap.h), or by a host call for its work (size 0).
// Returns when no script runs, or on another thread than the run's.
void EndCScriptOutOfMemory(size_t count = 0, size_t size = 0);
// Ask the running script to stop (the Stop button).
void RequestCStop();
// The window of the running script, null before it is shown.
class wxWindow;
wxWindow* GetCStopWindow();
