// The engine's process-wide error state and settings: where evaluation is (file, line, column),
// the last run-time error, the user-error flag through which host functions and value operations
// signal failure, the debug switch and the number format.
//
// The engine never throws. Errors are recorded here, written to the standard error stream and
// added to the wxWidgets log; the expression tree reads the flags and stops the evaluation.
// Every text passes through the message-catalog translation before it is filled in, and log
// entries carry their text as plain text: a '%' in a message, a file name or a script line is
// written as it stands.
//
// These functions keep plain (C) names so that host programs and extension libraries can call
// them from inside host functions.
#pragma once

#include <wx/string.h>

#include "script/ZeltExport.h"

// Size, terminator included, of the current-file and line-text buffers, and of the buffer a
// caller hands to GetCurrentLinePos and GetCurrentFile.
constexpr int kZeltFileNameSize = 2048;
// Number format (significant digits of a Real turned into text) at start.
constexpr int kZeltDefaultFormat = 5;

extern "C" {

// Settings. SetDebug and SetFormat store the value (any integer for the format) and return it.
ZELT_API bool GetDebug();
ZELT_API bool SetDebug(bool on);
ZELT_API int GetFormat();
ZELT_API int SetFormat(int digits);

// Current position, set by each evaluated node and by the lexer. A line of 0 changes nothing.
// A null file empties the current file; a longer name than the buffer holds is cut.
ZELT_API void SetCurrentLinePos(int line, int column, const char* file);
// The same for a file text that never changes while the process runs (the interned paths of
// the expression tree): the copy of the path is skipped when it is the one set last, so that
// every evaluated node can make its position current cheaply.
ZELT_API void SetCurrentLinePosShared(int line, int column, const char* file);
// Line and column; the current file is copied into file (kZeltFileNameSize bytes) when not null.
ZELT_API void GetCurrentLinePos(int& line, int& column, char* file);
ZELT_API void SetCurrentFile(const char* name);
// Copies the current file (at most kZeltFileNameSize bytes) into buffer when not null.
ZELT_API void GetCurrentFile(char* buffer);
// True when name equals the current file ignoring letter case.
ZELT_API bool IsCurrentFile(const char* name);
// Whether name is the current file as it was set, letter case included.
bool IsCurrentFileExactly(const char* name);

// A run-time error of the engine at the current position: reported with the script line read
// back from the current file, and stored as the last error.
ZELT_API void RunTimeError(const wxString& message);
// A run-time error raised inside the host function named function (argument errors and such).
ZELT_API void RunTimeErrorFunction(const char* message, const char* function);
// A checked error of a value operation: reported, and the user-error flag set, only while the
// debug switch is on. The last-error record is not touched.
ZELT_API void ctRunTimeError(const wxString& message);
// The script's or host's request to stop: sets the user-error flag; reports text when not null.
ZELT_API void UserStop(const char* text);
// Writes a pause notice and returns the debug switch.
ZELT_API bool UserPause(const char* text);

ZELT_API bool GetRunTimeError();
ZELT_API int GetRunTimeErrorLine();
// Valid until the next error or reset.
ZELT_API const wxString& GetRunTimeErrorFile();
ZELT_API const wxString& GetRunTimeErrorType();
// Clears the last error (flag, line, file, type); the user-error flag is left as it is.
ZELT_API void ResetRunTimeError();

ZELT_API bool GetUserError();
ZELT_API bool SetUserError(bool on);
ZELT_API void ResetUserError();

}  // extern "C"
