/*
 * Sends console output to one of three places, with PutConsoleBytes as the single way out for the
 * other Put functions. A forked child writes straight to standard output, even when a writer is
 * set; otherwise the writer gets the bytes, and without one they go to std::cout.
 */
#include "interp/c/CConsole.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <iostream>

#include "interp/c/CGuard.h"
#include "platform/MemoryRoom.h"

namespace {
CConsoleWriter g_writer;
}

void SetCConsoleWriter(CConsoleWriter writer) { g_writer = std::move(writer); }

void PutConsoleBytes(const char* text, size_t size) {
  if (size == 0) return;
  if (InForkedChild()) {  // the windows showing the console are the program's, not the child's
    for (size_t done = 0; done < size;) {
      // write may take only part of the bytes, so the loop continues behind them; on an error the
      // rest is dropped.
      const ssize_t n = write(STDOUT_FILENO, text + done, size - done);
      if (n <= 0) return;
      done += size_t(n);
    }
    return;
  }
  if (g_writer) {
    g_writer(text, size);
    return;
  }
  std::cout.write(text, std::streamsize(size)).flush();  // the frame shows std::cout in "Log"
}

bool ConsoleCanTake(size_t bytes) {
  constexpr size_t kLogBytesPerByte = 100;
  // The division comes first so that the multiplication cannot overflow.
  return bytes <= SIZE_MAX / kLogBytesPerByte && platform::MemoryCanHold(bytes * kLogBytesPerByte);
}

void PutConsoleChar(char c) { PutConsoleBytes(&c, 1); }

void PutConsoleText(const char* text) {
  if (text) PutConsoleBytes(text, std::strlen(text));
}

void PutConsoleExitLine(int value) {
  // The longest line, for -2147483648, has 48 characters, so it fits and n is its true length.
  char line[64];
  const int n = std::snprintf(line, sizeof line, "\nProgram exits with return value =  %d\n", value);
  PutConsoleBytes(line, size_t(n));
}
