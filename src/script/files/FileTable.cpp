// The scripts' file table and its character, line and word readers.
#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstring>

#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/RunTimeError.h"
#include "script/StopRequest.h"
#include "script/files/ScriptFiles.h"

namespace {

// A script's file handle is the index of its slot here; a null slot is free.
struct FileTable {
  FILE* slots[kMaxScriptFiles] = {};
  int open = 0;
};

FileTable& Table() {
  static FileTable table;
  return table;
}

bool IsLineBreak(int c) {
  return c == '\r' || c == '\n';
}

// The readers look at the stop request at every byte (one load beside the stream's own lock): a
// source without end (a device, a pipe written without pause or slowly) ends at Stop as a loop
// does, and the window's polls go on.
bool StopWhileReading() {
  return StopRequested();
}

}  // namespace

// Forgets the entries without closing their streams; closing is CloseAll's part.
void InitFileTable() {
  FileTable& t = Table();
  for (FILE*& slot : t.slots) slot = nullptr;
  t.open = 0;
}

int MyOpen(const char* path, const char* mode) {
  if (!path || !mode) return -1;
  FileTable& t = Table();
  // The lowest free slot wins, so handle numbers come back: with 0, 1 and 2 open, closing 1 makes
  // the next open answer 1.
  int slot = 0;
  while (slot < kMaxScriptFiles && t.slots[slot]) ++slot;
  // Checked before fopen, so a full table neither creates nor truncates a file. Only this case
  // raises a run-time error; a failed fopen just answers -1.
  if (slot == kMaxScriptFiles) {
    ctRunTimeError(wxGetTranslation("Too much opened files"));
    return -1;
  }
  FILE* file = fopen(path, mode);
  if (!file) return -1;
  t.slots[slot] = file;
  ++t.open;
  return slot;
}

FILE* GetFilePtr(int handle) {
  if (handle < 0 || handle >= kMaxScriptFiles) return nullptr;
  return Table().slots[handle];
}

void MyClose(int handle) {
  FILE* file = GetFilePtr(handle);
  if (!file) return;
  fclose(file);
  Table().slots[handle] = nullptr;
  --Table().open;
}

void CloseAll() {
  for (int i = 0; i < kMaxScriptFiles; ++i) MyClose(i);
  Table().open = 0;
}

// Asks the system through the descriptor, so the read position stays put and bytes still in the
// stream's write buffer are not counted.
long MyFileSize(int handle) {
  FILE* file = GetFilePtr(handle);
  struct stat info;
  if (!file || fstat(fileno(file), &info) != 0) return 0;
  return long(info.st_size);
}

long MyFilePos(int handle) {
  FILE* file = GetFilePtr(handle);
  return file ? ftell(file) : -1;
}

// Compares position with size instead of using feof, so it turns true right after the last byte is
// read. A handle that is not open has size 0 and counts as ended.
bool MyEof(int handle) {
  const long size = MyFileSize(handle);
  return size <= 0 || MyFilePos(handle) >= size;
}

// A null or unknown origin counts from the start of the file. Success is 0, as with fseek.
int MySeek(int handle, long offset, const char* origin) {
  FILE* file = GetFilePtr(handle);
  if (!file) return -1;
  int whence = SEEK_SET;
  if (origin && platform::EqualNoCase(origin, "COF"))
    whence = SEEK_CUR;
  else if (origin && platform::EqualNoCase(origin, "EOF"))
    whence = SEEK_END;
  return fseek(file, offset, whence);
}

bool MyDeleteFile(const char* path) {
  if (!path) return false;
  // Silences wxWidgets' own log messages while in scope; a failure shows only in the result.
  wxLogNull quiet;
  return wxRemoveFile(platform::ToWx(path));
}

bool MyCopyFile(const char* from, const char* to) {
  if (!from || !to) return false;
  return wxCopyFile(platform::ToWx(from), platform::ToWx(to), true);
}

bool MyMoveFile(const char* from, const char* to) {
  if (!from || !to) return false;
  return wxRenameFile(platform::ToWx(from), platform::ToWx(to), true);
}

// False means only that the handle is not open: at the end of the file c is 0 and the answer is
// still true.
bool ReadChar(int handle, int /*size*/, char& c) {
  c = 0;
  FILE* file = GetFilePtr(handle);
  if (!file) return false;
  const int byte = fgetc(file);
  if (byte != EOF) c = char(byte);
  return true;
}

bool ReadLine(int handle, int size, char* buffer) {
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  FILE* file = GetFilePtr(handle);
  if (!file) return false;
  int c = fgetc(file);
  // Skipping leading breaks drops blank lines and the second half of a "\r\n" pair. "ab\r\n\r\ncd"
  // gives "ab" with true, then "cd" with false, because the end of the file stopped it: a false
  // answer can still carry text.
  while (c != EOF && IsLineBreak(c)) {
    if (StopWhileReading()) return false;
    c = fgetc(file);
  }
  int n = 0;
  for (; c != EOF && !IsLineBreak(c); c = fgetc(file)) {
    if (StopWhileReading()) break;  // the line so far, as a line cut at its bound
    // The rest of an overlong line is read and dropped: with size 4, "abcdef" gives "abc" and the
    // next call starts on the following line.
    if (n < size - 1) buffer[n++] = char(c);
  }
  buffer[n] = 0;
  return c != EOF;
}

bool ReadString(int handle, int size, char* buffer, char delimiter) {
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  FILE* file = GetFilePtr(handle);
  if (!file) return false;
  // fgetc gives bytes as 0 to 255, so the delimiter is made unsigned to match above 127.
  auto ends = [delimiter](int c) { return IsWordBlank(c) || c == (unsigned char)delimiter; };
  int c = fgetc(file);
  while (c != EOF && ends(c)) {
    if (StopWhileReading()) return false;
    c = fgetc(file);
  }
  int n = 0;
  while (c != EOF && !ends(c)) {
    if (n == size - 1) {  // no room left for this byte and the terminator
      // Unlike ReadLine, nothing is lost: with size 4, "abcdef" gives "abc" and false, and the
      // next call goes on with "def".
      ungetc(c, file);
      buffer[n] = 0;
      return false;
    }
    buffer[n++] = char(c);
    c = fgetc(file);
  }
  buffer[n] = 0;
  return c != EOF;
}
