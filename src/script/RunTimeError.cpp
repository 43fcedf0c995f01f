/*
 * Keeps the process's single ErrorState: the position of the evaluation, the last run-time error
 * and the settings. The C functions reach it through State(), which first takes over a node
 * waiting in gPendingPosition, so a node's line and file are read only when something needs them.
 * The two run-time error functions read the script line back from the file, send the text to the
 * standard error stream and the wxWidgets log, and store the record that the getters answer until
 * ResetRunTimeError.
 */
#include "script/RunTimeError.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/FileHandle.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/CurrentPosition.h"
#include "script/tree/Expression.h"

PendingPosition gPendingPosition;

namespace {

struct ErrorState {
  int currentLine = 0;
  int currentColumn = 0;
  char currentFile[kZeltFileNameSize] = {};
  char lineText[kZeltFileNameSize] = {};
  bool runTimeError = false;
  int errorLine = 0;
  wxString errorFile;
  wxString errorType;
  bool userError = false;
  bool debug = true;
  int format = kZeltDefaultFormat;
  // The unchanging file text that currentFile was last copied from, when sharedValid.
  const char* sharedFile = nullptr;
  bool sharedValid = false;
};

// Takes over the position a node left pending: as SetCurrentLinePosShared.
void TakePendingPosition(ErrorState& s) {
  // The node is read only now, possibly well after it was left here, so it must still be alive.
  const Expression* node = gPendingPosition.node;
  gPendingPosition.node = nullptr;
  s.currentLine = node->line;
  s.currentColumn = node->pos;
  // Compares addresses, not text: nodes of one file share its interned path, so after the first
  // copy only line and column change.
  if (s.sharedValid && node->file == s.sharedFile) return;
  platform::CopyBounded(s.currentFile, sizeof s.currentFile, node->file);
  s.sharedFile = node->file;
  s.sharedValid = true;
}

ErrorState& State() {
  static ErrorState state;
  if (gPendingPosition.node) TakePendingPosition(state);
  return state;
}

const wxString& Tr(const char* text) {
  return wxGetTranslation(text);
}

// Fills the line text with the current line of the current file, or leaves it empty when the
// file cannot be read or is shorter. Each line is cut to what the buffer holds; a CR before the
// line feed belongs to the line break (scripts are often written on Windows).
void ReadLineText() {
  ErrorState& s = State();
  s.lineText[0] = 0;
  if (s.currentLine <= 0 || s.currentFile[0] == 0) return;
  const platform::FileHandle handle = platform::OpenFile(s.currentFile, "r");
  if (!handle) return;
  FILE* file = handle.get();
  char line[kZeltFileNameSize];
  int linesRead = 0;
  bool done = false;
  while (!done && linesRead < s.currentLine) {
    size_t n = 0;
    // An int, so that EOF stays distinct from a byte of value 0xFF.
    int c = 0;
    bool any = false;
    while ((c = fgetc(file)) != EOF && c != '\n') {
      any = true;
      // Characters beyond the first 2047 are read and dropped, so an overlong line still counts as
      // one line.
      if (n < sizeof line - 1) line[n++] = char(c);
    }
    if (c == EOF) {
      done = true;
      if (!any) break;  // the file ended after the previous line break
    }
    if (n > 0 && line[n - 1] == '\r') --n;
    line[n] = 0;
    ++linesRead;
  }
  if (linesRead == s.currentLine) platform::CopyBounded(s.lineText, sizeof s.lineText, line);
}

void WriteStderr(const wxString& prefix, const wxString& text) {
  std::cerr << platform::FromWx(prefix) << platform::FromWx(text) << '\n' << std::flush;
}

// The text is handed over as an argument, never as the format.
void LogErrorText(const wxString& text) {
  wxLogError("%s", text);
}

}  // namespace

void TakePendingPosition() {
  State();
}

extern "C" {

bool GetDebug() {
  return State().debug;
}
bool SetDebug(bool on) {
  return State().debug = on;
}
int GetFormat() {
  return State().format;
}
int SetFormat(int digits) {
  return State().format = digits;
}

void SetCurrentLinePos(int line, int column, const char* file) {
  if (line == 0) return;
  State().currentLine = line;
  State().currentColumn = column;
  SetCurrentFile(file);
}

void SetCurrentLinePosShared(int line, int column, const char* file) {
  if (line == 0) return;
  ErrorState& s = State();
  s.currentLine = line;
  s.currentColumn = column;
  if (s.sharedValid && file == s.sharedFile) return;
  SetCurrentFile(file);
  // Recorded after SetCurrentFile, which clears sharedValid; in the other order the next node of
  // this file would copy the path again.
  s.sharedFile = file;
  s.sharedValid = true;
}

void GetCurrentLinePos(int& line, int& column, char* file) {
  line = State().currentLine;
  column = State().currentColumn;
  GetCurrentFile(file);
}

void SetCurrentFile(const char* name) {
  platform::CopyBounded(State().currentFile, sizeof State().currentFile, name);
  // The buffer may now differ from the text at sharedFile. If the flag stayed set, the next node
  // of that earlier file would skip its copy and errors would name the wrong file.
  State().sharedValid = false;
}

void GetCurrentFile(char* buffer) {
  if (buffer) platform::CopyBounded(buffer, kZeltFileNameSize, State().currentFile);
}

bool IsCurrentFileExactly(const char* name) {
  return name && std::strcmp(name, State().currentFile) == 0;
}

bool IsCurrentFile(const char* name) {
  return name && platform::EqualNoCase(name, State().currentFile);
}

void RunTimeError(const wxString& message) {
  ErrorState& s = State();
  ReadLineText();
  wxString stripped = message;
  if (!stripped.empty()) stripped.Trim(true).Trim(false);
  const wxString file = platform::ToWx(s.currentFile);
  const wxString line = platform::ToWx(s.lineText);
  wxString text;
  if (s.currentLine != 0)
    text = wxString::Format(Tr("%s\nLine %d : %s\nFile : %s"), stripped, s.currentLine, line, file);
  else
    text = wxString::Format(Tr("%s\nFile : %s"), stripped, file);
  WriteStderr(Tr("Runtime Error : "), text);
  s.errorFile = file;
  // The record joins the script line and the untrimmed message: line "y = f(x)" and message "bad
  // value" give "y = f(x) // bad value".
  s.errorType = line + " // " + message;
  s.errorLine = s.currentLine;
  s.runTimeError = true;
  LogErrorText(Tr("Runtime Error"));
  LogErrorText(text);
}

void RunTimeErrorFunction(const char* message, const char* function) {
  ErrorState& s = State();
  ReadLineText();
  const wxString msg = platform::ToWx(message ? message : "");
  const wxString func = platform::ToWx(function ? function : "");
  const wxString file = platform::ToWx(s.currentFile);
  const wxString line = platform::ToWx(s.lineText);
  wxString text;
  if (s.currentLine > 0)
    text = wxString::Format(Tr("%s\nError in function : %s - line %d : %s\nFile : %s"), msg, func,
                            s.currentLine, line, file);
  else
    text = wxString::Format(Tr("%s\nError in function : %s\nFile : %s"), msg, func, file);
  LogErrorText(Tr("Runtime Error"));
  LogErrorText(text);
  WriteStderr(Tr("Runtime Error : "), text);
  s.errorFile = file;
  // Unlike in RunTimeError, only the script line is stored here; the message and the function name
  // go just to the log and the standard error stream.
  s.errorType = line;
  s.errorLine = s.currentLine;
  s.runTimeError = true;
}

void ctRunTimeError(const wxString& message) {
  if (!State().debug) return;
  WriteStderr(Tr("Run Time Error : "), message);
  LogErrorText(Tr("Run Time Error : ") + message);
  State().userError = true;
}

void UserStop(const char* text) {
  State().userError = true;
  if (!text) return;
  const wxString out = wxString::Format(Tr("User stop : %s"), platform::ToWx(text));
  WriteStderr(wxString(), out);
  // With debug off the text still reaches the standard error stream, and the flag is set either
  // way.
  if (State().debug) LogErrorText(out);
}

bool UserPause(const char* text) {
  WriteStderr(Tr("User Pause"), text ? platform::ToWx(text) : wxString());
  return State().debug;
}

bool GetRunTimeError() {
  return State().runTimeError;
}
int GetRunTimeErrorLine() {
  return State().errorLine;
}
const wxString& GetRunTimeErrorFile() {
  return State().errorFile;
}
const wxString& GetRunTimeErrorType() {
  return State().errorType;
}

void ResetRunTimeError() {
  ErrorState& s = State();
  // The current position, the debug switch and the number format keep their values.
  s.runTimeError = false;
  s.errorLine = 0;
  s.errorFile.clear();
  s.errorType.clear();
}

bool GetUserError() {
  return State().userError;
}
bool SetUserError(bool on) {
  return State().userError = on;
}
void ResetUserError() {
  State().userError = false;
}

}  // extern "C"
