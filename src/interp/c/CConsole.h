// The console of C scripts: the program's standard output stream (std::cout), which the main
// frame shows in its "Log" page. Tests put a writer of their own in its place.
#pragma once

#include <cstddef>
#include <functional>

using CConsoleWriter = std::function<void(const char* text, size_t size)>;
void SetCConsoleWriter(CConsoleWriter writer);

void PutConsoleChar(char c);
void PutConsoleText(const char* text);
void PutConsoleBytes(const char* text, size_t size);

// "\nProgram exits with return value =  <value>\n", written when a run ends by exit or error.
void PutConsoleExitLine(int value);
