// The errors of the last JavaScript run as rows of the error list: one entry per level of the
// uncaught error's trace that carries a line, innermost first, and the last error message.
// Texts are cut at 1023 characters; at most 128 entries are kept.
#pragma once

#include <string>
#include <vector>

struct JSErrorEntry {
  std::string message;
  std::string function;  // empty for the script's top level
  std::string file;
  int line = 0;
};

constexpr int kJSErrorCapacity = 128;
constexpr size_t kJSErrorTextMax = 1023;

void ResetJSErrors();
void AddJSError(const char* message, const char* file, const char* function, int line);
const std::vector<JSErrorEntry>& GetJSErrorList();
const std::string& GetJSLastErrorMessage();
void SetJSLastErrorMessage(const char* message);

// Takes an uncaught Error apart: its message becomes the last message and each
// "at name (file:line)" level of its trace text an entry.
void CaptureJSError(const char* message, const char* trace);

int GetJSErrorCount();
bool GetJSError(int index, std::string& message, std::string& file, std::string& function,
                int* line);
