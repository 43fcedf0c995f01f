// The C library functions that a script's program takes from the host instead: printf writes
// to the console (the "Log" page) and exit ends the run, each through the guard; atexit fails
// (the program would call the function after the run's code is gone).
#pragma once

#include <vector>

#include "interp/c/CEngine.h"

std::vector<CHostSymbol> CConsoleHostSymbols();

// The host's further functions (its API for scripts), given to every later run. A host function
// passes CCheckPoint (CGuard.h) before it builds any object with a destructor.
void SetCHostApiSymbols(const std::vector<CHostSymbol>& symbols);
const std::vector<CHostSymbol>& GetCHostApiSymbols();
