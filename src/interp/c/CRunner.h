// Running C scripts: each run compiles its files in memory into a fresh program, links it and,
// when asked, calls its main under the guard (CGuard.h). Nothing of a run survives it but the
// error record (CScriptError.h) and the console's lines.
//
// Results: -1 for a null or empty list or a null name (the record untouched); otherwise 0
// after a normal end, main's value, the value given to exit, or 1 after any error.
#pragma once

// The least stack a run is given, in bytes; smaller sizes are raised to it.
constexpr int kMinimumCStackSize = 524288;

int PicocRunFiles(const char* const* files, int count, int stackSize, int callMain);
int PicocRunFile(const char* file, int stackSize, int callMain);
