// Test extensions tell the test program what the engine made them do. The program defines
// ZeltTestEvent and exports it; a program that does not leaves the weak reference null.
#pragma once

extern "C" __attribute__((weak)) void ZeltTestEvent(const char* library, const char* what);

inline void Event(const char* library, const char* what) {
  if (ZeltTestEvent) ZeltTestEvent(library, what);
}
