// The file built-ins of the core set: files by name (delete, copy, move) and the scripts' open
// files, thin callbacks over the engine's file table, readers and writers. Slots and offsets
// are Numbers, texts Strings; a slot that holds no file reads as empty, writes nothing and
// seeks nowhere. The table outlives the runs: a file left open stays open for the next run.
#include <wx/log.h>

#include <cstdint>
#include <vector>

#include "host/BuiltinCall.h"
#include "host/CoreBuiltins.h"
#include "script/StopRequest.h"
#include "script/files/ScriptFiles.h"
#include "script/values/Values.h"

namespace core_builtins {

namespace {

// Buffers of the word and line readers, the terminating zero included.
constexpr int kWordSize = 1024;
constexpr int kLineSize = 32767;

CType* TextArg(XUserFunction* f, int i) {
  return builtin::Arg(f, i, kTypeString);
}

// The slot named by argument i, false (reported) when it is no Number.
bool SlotArg(XUserFunction* f, int i, int& slot) {
  CType* n = builtin::Arg(f, i, kTypeNumber);
  if (!n) return false;
  slot = int(static_cast<CLong&>(*n));
  return true;
}

void SetNumber(XUserFunction* f, int v) {
  *builtin::Result<CLong>(f, kTypeNumber) = v;
}

void SetBool(XUserFunction* f, bool v) {
  *builtin::Result<CBool>(f, kTypeBool) = v ? 1 : 0;
}

// fread builds a fresh value on every read.
void Replace(XUserFunction* f, CType* v) {
  delete f->value;
  f->value = v;
}

// source and target of fcopy and fmove, then the operation with the toolkit's messages off:
// a failure is only the call's FALSE.
template <typename Operation>
int ByName(XUserFunction* f, Operation operation) {
  CType* from = TextArg(f, 0);
  if (!from) return 1;
  CType* to = TextArg(f, 1);
  if (!to) return 1;
  wxLogNull quiet;
  SetBool(f, operation(builtin::Text(from).c_str(), builtin::Text(to).c_str()));
  return 0;
}

}  // namespace

int FDelete(XUserFunction* f) {
  CType* path = TextArg(f, 0);
  if (!path) return 1;
  SetBool(f, MyDeleteFile(builtin::Text(path).c_str()));
  return 0;
}

int FCopy(XUserFunction* f) {
  return ByName(f, MyCopyFile);
}

int FMove(XUserFunction* f) {
  return ByName(f, MyMoveFile);
}

int FOpen(XUserFunction* f) {
  CType* path = TextArg(f, 0);
  if (!path) return 1;
  CType* mode = TextArg(f, 1);
  if (!mode) return 1;
  SetNumber(f, MyOpen(builtin::Text(path).c_str(), builtin::Text(mode).c_str()));
  return 0;
}

int FClose(XUserFunction* f) {
  builtin::ProcedureResult(f);
  int slot;
  if (!SlotArg(f, 0, slot)) return 1;
  MyClose(slot);  // an empty slot or one outside the table is left alone
  return 0;
}

int FRead(XUserFunction* f) {
  int slot;
  if (!SlotArg(f, 0, slot)) return 1;
  CType* format = TextArg(f, 1);
  if (!format) return 1;
  CType* delimiter = builtin::AnyArg(f, 2);
  if (!delimiter) return 1;
  // An unknown keyword is the engine's checked error: the script ends only with checking on.
  const int code = GetReadWriteSize(builtin::Text(format).c_str());
  switch (code) {
    case kFmtString: {
      const std::string d = delimiter->type() == kTypeString ? builtin::Text(delimiter) : "";
      std::vector<char> word(kWordSize, '\0');
      ReadString(slot, kWordSize, word.data(), d.empty() ? '\0' : d[0]);
      Replace(f, new CString(word.data()));
      return HostFunctionStopped() ? 1 : 0;
    }
    case kFmtLine: {
      std::vector<char> line(kLineSize, '\0');
      ReadLine(slot, kLineSize, line.data());
      Replace(f, new CString(line.data()));
      return HostFunctionStopped() ? 1 : 0;
    }
    case kFmtChar:
    case kFmtUChar:
    case kFmtSChar: {
      char c = 0;
      ReadChar(slot, 1, c);
      const char text[2] = {c, '\0'};
      Replace(f, new CString(text));
      return 0;
    }
    case kFmtFloat32:
    case kFmtFloat64:
    case kFmtReal6:
    case kFmtSgiFloat:
    case kFmtDecFloat: {
      double x = 0;
      ReadFloat(slot, code, x);
      Replace(f, new CDouble(x));
      return 0;
    }
    case -1:
      Replace(f, new CNil());
      return 0;
    default: {
      int32_t v = 0;
      ReadInt(slot, code, v);
      Replace(f, new CLong(v));
      return 0;
    }
  }
}

int FWrite(XUserFunction* f) {
  int slot;
  if (!SlotArg(f, 0, slot)) return 1;
  CType* value = builtin::AnyArg(f, 1);
  if (!value) return 1;
  CType* format = TextArg(f, 2);
  if (!format) return 1;
  FILE* file = GetFilePtr(slot);
  const std::string keyword = builtin::Text(format);
  int written = 0;
  if (file) written = keyword.empty() ? value->Write(file) : value->Writeb(file, keyword.c_str());
  SetNumber(f, written);
  return 0;
}

int Eof(XUserFunction* f) {
  int slot;
  if (!SlotArg(f, 0, slot)) return 1;
  SetBool(f, MyEof(slot));
  return 0;
}

int FTell(XUserFunction* f) {
  int slot;
  if (!SlotArg(f, 0, slot)) return 1;
  SetNumber(f, int(MyFilePos(slot)));
  return 0;
}

int FSize(XUserFunction* f) {
  int slot;
  if (!SlotArg(f, 0, slot)) return 1;
  SetNumber(f, int(MyFileSize(slot)));
  return 0;
}

int FSeek(XUserFunction* f) {
  int slot, offset;
  if (!SlotArg(f, 0, slot) || !SlotArg(f, 1, offset)) return 1;
  CType* origin = TextArg(f, 2);
  if (!origin) return 1;
  SetNumber(f, MySeek(slot, offset, builtin::Text(origin).c_str()));
  return 0;
}

}  // namespace core_builtins
