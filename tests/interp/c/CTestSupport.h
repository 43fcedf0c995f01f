// Helpers of the C script host's tests: the console captured, the record read back.
#pragma once

#include <string>

#include "JSTestSupport.h"  // ScriptFolder
#include "interp/c/CConsole.h"
#include "interp/c/CScriptError.h"
#include "interp/js/JSGuard.h"

// The stack size the program passes by default (512 KiB).
constexpr int kTestStack = 512 * 1024;

// Captures the console while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    SetCConsoleWriter([this](const char* text, size_t size) { text_.append(text, size); });
  }
  ~ConsoleCapture() { SetCConsoleWriter(nullptr); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

struct RecordCopy {
  std::string file, message;
  int line = -1, column = -1;
};
inline RecordCopy ReadRecord() {
  RecordCopy r;
  char message[CScriptError::kTextSize];
  r.file = PicocGetLastError(&r.line, &r.column, message);
  r.message = message;
  return r;
}

