// The console of C scripts: the program's standard output stream (std::cout), which the main
// frame shows in its "Log" page. Tests put a writer of their own in its place.
#pragma once

#include <cstddef>
#include <functional>

using CConsoleWriter = std::function<void(const char* text, size_t size)>;
void SetCConsoleWriter(CConsoleWriter writer);

// Whether the console can take a text of bytes, weighed (platform::MemoryCanHold) with what the
// "Log" page makes of it: its text control lays a line out in about a hundred bytes for each of
// its bytes (a line of 10 MB took 1 GB), on top of the stream's and the toolkit's copies.
bool ConsoleCanTake(size_t bytes);

void PutConsoleChar(char c);
void PutConsoleText(const char* text);
void PutConsoleBytes(const char* text, size_t size);

// "\nProgram exits with return value =  <value>\n", written when a run ends by exit or error.
void PutConsoleExitLine(int value);
