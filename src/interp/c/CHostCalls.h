// The C library functions that a script's program takes from the host instead: printf writes
// to the console (the "Log" page) and exit ends the run, each through the guard; atexit fails
// (the program would call the function after the run's code is gone).
#pragma once

#include <vector>

#include "interp/c/CEngine.h"

std::vector<CHostSymbol> CConsoleHostSymbols();
