// The record of the last C script error, for the whole program: it outlives the run, so the
// script runner reads it after a failed run. A run empties it when it starts.
#pragma once

#include <string>

struct CScriptError {
  static constexpr int kTextSize = 1024;  // texts are cut at kTextSize - 1 characters
  char file[kTextSize] = "";
  char message[kTextSize] = "";
  int line = 0;
  int column = 0;
};

CScriptError& LastCScriptError();
void ClearLastCScriptError();
// Fills the whole record (texts cut to fit).
void SetLastCScriptError(const std::string& file, int line, const std::string& message);

// Stores the record's line and column, copies its message into message (room for
// CScriptError::kTextSize characters) and returns its file name, valid until the next run.
const char* PicocGetLastError(int* line, int* column, char* message);

// A compiler diagnostic taken apart. Warnings are not errors; an error without a position
// (the linker's) has an empty file and line 0.
struct CDiagnostic {
  bool error = false;
  std::string file;
  int line = 0;
  std::string text;  // without the final newline
};
CDiagnostic ParseCDiagnostic(const std::string& text);
