// The scripts' files: a process-wide table of open stdio streams addressed by numbered handles,
// the readers of characters, lines, words and numbers, and the writers of numbers in the binary
// and text formats named by the format keywords ("INT16", "FLOAT64", "CHAR" for text, ...).
// The script host turns the scripts' open/read/write/seek calls into calls of these; the value
// classes use the two number writers for their typed binary output.
#pragma once

#include <cstdint>
#include <cstdio>

#include "script/ZeltExport.h"

constexpr int kMaxScriptFiles = 256;

// Format codes answered by GetReadWriteSize.
enum ZeltFileFormat {
  kFmtChar = 0,  // text form for numbers
  kFmtUChar = 1,
  kFmtSChar = 2,
  kFmtInt8 = 3,
  kFmtUInt8 = 4,
  kFmtInt16 = 5,
  kFmtUInt16 = 6,
  kFmtInt32 = 7,
  kFmtUInt32 = 8,
  kFmtSgiInt = 9,
  kFmtSgiLong = 10,
  kFmtFloat32 = 11,
  kFmtFloat64 = 12,
  kFmtString = 13,
  kFmtLine = 14,
  kFmtReal6 = 15,
  kFmtSgiFloat = 16,
  kFmtDecFloat = 17,
};

// --- File table. A handle is a slot index 0..255; slots are taken lowest first.
// Empties every slot without closing anything (start-up).
ZELT_API void InitFileTable();
// Opens path with the stdio mode text in the lowest free slot and returns it; -1 when the open
// fails, or when every slot is taken (debug error "Too much opened files").
ZELT_API int MyOpen(const char* path, const char* mode);
ZELT_API void MyClose(int handle);
ZELT_API void CloseAll();
ZELT_API FILE* GetFilePtr(int handle);
// Length of the file on disk as the system reports it for the open stream; 0 for an empty slot.
ZELT_API long MyFileSize(int handle);
// Current position; -1 for an empty slot.
ZELT_API long MyFilePos(int handle);
// True when the size is 0 or less (an empty slot too) or the position is at or past the size.
ZELT_API bool MyEof(int handle);
// From the current position for origin "COF", from the end for "EOF" (any case), else from the
// start. 0 on success, non-zero when the stream refuses, -1 for an empty slot.
ZELT_API int MySeek(int handle, long offset, const char* origin);

// --- Files by name (overwriting the target where there is one).
ZELT_API bool MyDeleteFile(const char* path);
ZELT_API bool MyCopyFile(const char* from, const char* to);
ZELT_API bool MyMoveFile(const char* from, const char* to);

// --- Readers; each clears its output and returns false for an empty slot. ReadLine and
// ReadString also end, with false and what they have read, when the script is asked to stop
// (they look now and then): the caller then ends the run (HostFunctionStopped).
// One byte (0 at the end of the file, still answered true: callers test MyEof).
ZELT_API bool ReadChar(int handle, int size, char& c);
// The next non-empty line without its line break (CR, LF or both), cut to size - 1 characters.
// False when the file ends before the line break; the buffer then holds what was read.
ZELT_API bool ReadLine(int handle, int size, char* buffer);
// The next word ended by a blank or the delimiter, into buffer (size bytes, always terminated).
// False at the end of the file before the ending byte, or when the word does not fit: then the
// first size - 1 characters are stored and the rest of the word stays unread.
ZELT_API bool ReadString(int handle, int size, char* buffer, char delimiter);
// A number in the form of the format code; false (value 0) for a code the reader has no form
// for. Binary items at the end of the file read as 0 and still answer true.
ZELT_API bool ReadInt(int handle, int code, int32_t& v);
ZELT_API bool ReadFloat(int handle, int code, double& x);

// --- Writers: one item in the form of the keyword's code; 1 when written, else 0. A keyword
// outside the table writes the raw value (4 bytes for an integer, 8 for a double).
ZELT_API int _WriteInt(FILE* file, const char* keyword, int32_t v);
ZELT_API int _WriteFloat(FILE* file, const char* keyword, double x);
// The format code of a keyword (any case); -1 after the debug error
// "Bad binary format for fread/fwrite : %s" for any other.
ZELT_API int GetReadWriteSize(const char* keyword);

// A byte that ends a word: control characters, the space and, read as a signed byte, every
// byte from 128 up.
inline bool IsWordBlank(int byte) {
  return static_cast<signed char>(byte) <= 32;
}

// Decoders of the two foreign real formats (bytes as stored in the file).
ZELT_API double Real6ToDouble(const unsigned char bytes[6]);
ZELT_API double VaxFToDouble(const unsigned char bytes[4]);
