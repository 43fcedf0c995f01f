/*
 * Gives scripts a File object backed by a C stdio stream. Construct opens the stream and hangs a
 * small record on the new object; the methods fetch that record through Receiver or OpenFile, and
 * Finalize closes what a script left open. Binary reads and writes pass through eight staging
 * bytes, which StagedValue and StageValue turn into a number and back by element type, for single
 * values and vectors alike. Using a File that is not open raises nothing by itself: the methods
 * answer with a plain value such as -1, undefined or null.
 */
#include "interp/js/JSFile.h"

#include <wx/string.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "interp/js/JSFrame.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"
#include "interp/js/JSVector.h"

namespace {

// One name serves as registry key of the prototype, as type tag of the userdata and as name of the
// global, so the three uses change together.
const char kTag[] = "File";

// Plain data in the state's memory: nothing here needs a destructor when a call raises.
struct FileRecord {
  // Null after a failed open and after close(); a stream held here belongs to the record and must
  // be closed exactly once.
  FILE* file;
};

// js_touserdata raises a TypeError when the receiver is not a File, so a method borrowed by
// another object ends here; null comes back only for a File made without a name.
FileRecord* Receiver(js_State* J) { return static_cast<FileRecord*>(js_touserdata(J, 0, kTag)); }

// The open file of the receiver, null without a record or when it is not open.
FILE* OpenFile(js_State* J) {
  FileRecord* record = Receiver(J);
  return record ? record->file : nullptr;
}

// Runs when the object is collected or the state is freed. The record is null for a File made
// without a name, and close() has nulled a stream it closed, so none is closed twice.
void Finalize(js_State* J, void* data) {
  auto* record = static_cast<FileRecord*>(data);
  if (!record) return;
  if (record->file) std::fclose(record->file);
  JSHostFree(J, record);
}

// Converting an out-of-range double to int64_t is undefined, hence the limit just below 2^63
// (about 9.22e18). A missing argument arrives as NaN and gives 0; fractions are cut toward zero,
// -2.7 to -2.
int64_t Integer(js_State* J, int k) {
  const double value = js_tonumber(J, k);
  if (!std::isfinite(value)) return 0;
  if (std::fabs(value) >= 9.2e18) return 0;
  return int64_t(value);
}

void FileClose(js_State* J) {
  FileRecord* record = Receiver(J);
  if (!record) return js_pushundefined(J);
  int ok = 1;
  if (record->file) {
    ok = std::fclose(record->file) == 0;
    // fclose ends the stream even when it reports an error, so the pointer is dropped either way;
    // a second close() then answers 1.
    record->file = nullptr;
  }
  js_pushnumber(J, ok);
}

void FileSeek(js_State* J) {
  FILE* f = OpenFile(J);
  if (!f) return js_pushnumber(J, -1);
  const int64_t offset = Integer(J, 1);
  const int mode = int(Integer(J, 2));
  // A mode other than 1 and 2 counts from the start. seek(-4, 2) goes to four bytes before the
  // end; seek() has offset 0 and mode 0 and goes to the beginning.
  const int whence = mode == 1 ? SEEK_CUR : mode == 2 ? SEEK_END : SEEK_SET;
  js_pushnumber(J, fseeko(f, off_t(offset), whence) == 0);
}

void FileFlush(js_State* J) {
  FILE* f = OpenFile(J);
  js_pushnumber(J, f ? std::fflush(f) == 0 : -1);
}

void FileTell(js_State* J) {
  FILE* f = OpenFile(J);
  js_pushnumber(J, f ? double(ftello(f)) : -1);
}

void FileRewind(js_State* J) {
  FILE* f = OpenFile(J);
  js_pushnumber(J, f ? fseeko(f, 0, SEEK_SET) == 0 : -1);
}

void FileIsOpen(js_State* J) { js_pushboolean(J, OpenFile(J) != nullptr); }

void FileEof(js_State* J) {
  FILE* f = OpenFile(J);
  // The flag rises only once a read has met the end: after reading exactly the last byte a script
  // still gets false, until it tries the next read.
  js_pushboolean(J, f && std::feof(f));
}

void FileSize(js_State* J) {
  FILE* f = OpenFile(J);
  if (!f) return js_pushnumber(J, -1);
  const off_t at = ftello(f);
  off_t size = -1;
  if (at >= 0 && fseeko(f, 0, SEEK_END) == 0) {
    size = ftello(f);
    // Measuring moved the position to the end; without going back the script's next read would
    // find nothing.
    fseeko(f, at, SEEK_SET);
  }
  js_pushnumber(J, double(int32_t(size)));
}

void FileReadByte(js_State* J) {
  FILE* f = OpenFile(J);
  if (!f) return js_pushundefined(J);
  // 0 to 255 for a byte and -1 at the end of the file, so both differ from the undefined of a file
  // that is not open.
  js_pushnumber(J, std::fgetc(f));
}

// One value of the vector element type from the file into the staging bytes (left as they
// were when nothing could be read); the items read.
size_t ReadItem(FILE* f, int type, unsigned char (&staging)[8]) {
  return std::fread(staging, size_t(JSVectorElementSize(type)), 1, f);
}

double StagedValue(int type, const unsigned char (&staging)[8]) {
  // The same bits differ by type: the byte FF is 255 as kJSUInt8 and -1 as kJSInt8. The unsigned
  // 16 and 32 bit cases serve vectors only, as kMethods has no single read for them.
  switch (type) {
    case kJSUInt8: return staging[0];
    case kJSInt8: return int8_t(staging[0]);
    case kJSUInt16: { uint16_t v; std::memcpy(&v, staging, 2); return v; }
    case kJSInt16: { int16_t v; std::memcpy(&v, staging, 2); return v; }
    case kJSUInt32: { uint32_t v; std::memcpy(&v, staging, 4); return v; }
    case kJSInt32: { int32_t v; std::memcpy(&v, staging, 4); return v; }
    case kJSFloat32: { float v; std::memcpy(&v, staging, 4); return v; }
    default: { double v; std::memcpy(&v, staging, 8); return v; }
  }
}

template <int Type>
void FileRead(js_State* J) {
  FILE* f = OpenFile(J);
  if (!f) return js_pushundefined(J);
  unsigned char staging[8] = {};
  // At the end of the file the zeroed bytes stay and the result is 0, just like a stored zero;
  // eof() tells the two apart.
  ReadItem(f, Type, staging);
  js_pushnumber(J, StagedValue(Type, staging));
}

// The element in the type's width: integer types from its integer part cut to the width (the
// machine is little-endian, so the low bytes come first); floats as they are.
void StageValue(int type, double value, unsigned char (&staging)[8]) {
  const bool inRange = std::isfinite(value) && std::fabs(value) < 9.2e18;
  const auto integer = uint64_t(inRange ? int64_t(value) : 0);
  if (type == kJSFloat32) {
    const float single = float(value);
    std::memcpy(staging, &single, 4);
  } else if (type == kJSFloat64) {
    std::memcpy(staging, &value, 8);
  } else {
    // All eight bytes are staged, but the callers write only the element's width: 300 is 0x12C, so
    // a one-byte type writes 2C, which is 44. NaN, infinities and magnitudes from 9.2e18 up have
    // become 0 above.
    std::memcpy(staging, &integer, 8);
  }
}

template <int Type>
void FileWrite(js_State* J) {
  FILE* f = OpenFile(J);
  if (!f) return js_pushundefined(J);
  unsigned char staging[8] = {};
  StageValue(Type, js_tonumber(J, 1), staging);
  js_pushnumber(J, double(std::fwrite(staging, size_t(JSVectorElementSize(Type)), 1, f)));
}

// A line without its line end ("\n", and a "\r" before it); null at the end of the file.
void FileReadLine(js_State* J) {
  FILE* f = OpenFile(J);
  if (!f) return js_pushnull(J);
  int size = js_isundefined(J, 1) ? 2048 : int(Integer(J, 1) > 2048 ? 2048 : Integer(J, 1));
  if (size <= 0) size = 2048;
  char line[2048];
  // fgets keeps one place for the terminator: readLine(10) returns at most nine characters and
  // leaves the rest of a longer line for the next call.
  const int capacity = size < 2047 ? size : 2047;  // at most 2046 characters
  if (!std::fgets(line, capacity, f)) return js_pushnull(J);
  size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\n') {
    line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
  }
  js_pushstring(J, line);
}

void FileWriteLine(js_State* J) {
  FILE* f = OpenFile(J);
  if (!f) return js_pushundefined(J);
  const char* text = js_tostring(J, 1);
  const size_t length = std::strlen(text);
  const bool ok = std::fwrite(text, 1, length, f) == length && std::fputc('\n', f) != EOF;
  js_pushnumber(J, ok);
}

void FileReadVector(js_State* J) {
  auto* v = static_cast<JSVector*>(js_touserdata(J, 1, "jsVector"));
  FILE* f = OpenFile(J);
  double items = 0;
  if (f && v->elements && v->count > 0 && JSVectorElementSize(v->type) > 0) {
    unsigned char staging[8] = {};
    for (uint32_t i = 0; i < v->count; ++i) {
      items += double(ReadItem(f, v->type, staging));
      // The staging bytes live across the loop, so when the file runs out the remaining elements
      // repeat what was staged last; the returned count tells how many were really read.
      SetJSVectorElement(v, i, StagedValue(v->type, staging));
    }
  }
  js_pushnumber(J, items);
}

void FileWriteVector(js_State* J) {
  const auto* v = static_cast<JSVector*>(js_touserdata(J, 1, "jsVector"));
  FILE* f = OpenFile(J);
  double items = 0;
  const int width = JSVectorElementSize(v->type);
  if (f && v->elements && v->count > 0 && width > 0) {
    for (uint32_t i = 0; i < v->count; ++i) {
      unsigned char staging[8] = {};
      StageValue(v->type, v->elements[i], staging);
      items += double(std::fwrite(staging, size_t(width), 1, f));
    }
  }
  js_pushnumber(J, items);
}

struct Method {
  const char* name;
  js_CFunction function;
  int length;
};
const Method kMethods[] = {
    {"close", JSGuarded<FileClose>, 0},
    {"seek", JSGuarded<FileSeek>, 2},
    {"flush", JSGuarded<FileFlush>, 0},
    {"tell", JSGuarded<FileTell>, 0},
    {"rewind", JSGuarded<FileRewind>, 0},
    {"isOpen", JSGuarded<FileIsOpen>, 0},
    {"eof", JSGuarded<FileEof>, 0},
    {"size", JSGuarded<FileSize>, 0},
    {"readByte", JSGuarded<FileReadByte>, 0},
    {"readChar", JSGuarded<FileRead<kJSUInt8>>, 0},
    {"readInt8", JSGuarded<FileRead<kJSInt8>>, 0},
    {"readInt16", JSGuarded<FileRead<kJSInt16>>, 0},
    {"readInt32", JSGuarded<FileRead<kJSInt32>>, 0},
    {"readFloat", JSGuarded<FileRead<kJSFloat32>>, 0},
    {"readDouble", JSGuarded<FileRead<kJSFloat64>>, 0},
    {"readLine", JSGuarded<FileReadLine>, 1},
    {"readVector", JSGuarded<FileReadVector>, 1},
    {"writeChar", JSGuarded<FileWrite<kJSUInt8>>, 1},
    {"writeInt8", JSGuarded<FileWrite<kJSInt8>>, 1},
    {"writeInt16", JSGuarded<FileWrite<kJSInt16>>, 1},
    {"writeInt32", JSGuarded<FileWrite<kJSInt32>>, 1},
    {"writeFloat", JSGuarded<FileWrite<kJSFloat32>>, 1},
    {"writeDouble", JSGuarded<FileWrite<kJSFloat64>>, 1},
    {"writeLine", JSGuarded<FileWriteLine>, 1},
    {"writeVector", JSGuarded<FileWriteVector>, 1},
};

// Reports and returns without raising, so the script goes on with a File whose isOpen() is false.
void ReportOpenFailure(js_State* J, const char* name) {
  const std::string text = std::string("cannot open file: ") + name + "\n";
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  if (context && context->frame)
    context->frame->WriteJSErrors(wxString::FromUTF8(text.c_str()));
  else
    std::cerr << text;
}

void Construct(js_State* J) {
  FileRecord* record = nullptr;
  if (!js_isundefined(J, 1)) {
    const char* name = js_tostring(J, 1);
    // Both texts are converted before the record is allocated, since js_tostring can raise and the
    // record would then have no owner. The default mode needs an existing file.
    const char* mode = js_isundefined(J, 2) ? "r+" : js_tostring(J, 2);
    record = static_cast<FileRecord*>(JSHostRealloc(J, nullptr, sizeof(FileRecord)));
    record->file = std::fopen(name, mode);
    if (!record->file) ReportOpenFailure(J, name);
  }
  js_getregistry(J, kTag);
  // js_newuserdata takes the prototype from the top of the stack, pushed just before; from here on
  // Finalize owns the record.
  js_newuserdata(J, kTag, record, Finalize);
  for (const Method& m : kMethods) AddJSMethod(J, m.name, m.function, m.length, false);
}

}  // namespace

void RegisterJSFileConstructor(js_State* J) {
  js_newobject(J);  // the prototype shared by all files
  js_setregistry(J, kTag);
  // js_setregistry has popped the prototype, and js_newcconstructor expects it on the stack, so it
  // is fetched again.
  js_getregistry(J, kTag);
  // The same function serves call and construction, so File(name) without new also makes an
  // object.
  js_newcconstructor(J, JSGuarded<Construct>, JSGuarded<Construct>, kTag, 1);
  js_defglobal(J, kTag, JS_DONTENUM);
}
