// Numbers in the scripts' file formats: the keyword table, the two writers and the two readers.
#include <wx/intl.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Numbers.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/values/NumberConvert.h"
#include "script/values/NumberText.h"
#include "script/RunTimeError.h"
#include "script/files/ScriptFiles.h"

using platform::ByteOrder;

namespace {

const char* const kKeywords[] = {"CHAR",    "UCHAR",  "SCHAR",  "INT8",   "UINT8",    "INT16",
                                 "UINT16",  "INT32",  "UINT32", "SGIINT", "SGILONG",  "FLOAT32",
                                 "FLOAT64", "STRING", "LINE",   "REAL6",  "SGIFLOAT", "DECFLOAT"};

// Longest keyword quoted in the error message.
constexpr size_t kKeywordShown = 218;
// Most characters of a number word, and of the text form of a Real.
constexpr int kWordMax = 256;
constexpr size_t kRealTextMax = 39;

int WriteBytes(FILE* file, const void* bytes, size_t n) {
  return fwrite(bytes, n, 1, file) == 1 ? 1 : 0;
}

int WriteU32(FILE* file, uint32_t v) {
  unsigned char b[4];
  platform::StoreU32(b, v, ByteOrder::Little);
  return WriteBytes(file, b, 4);
}

int WriteF64(FILE* file, double x) {
  unsigned char b[8];
  platform::StoreF64(b, x, ByteOrder::Little);
  return WriteBytes(file, b, 8);
}

int WriteF32(FILE* file, float x) {
  unsigned char b[4];
  platform::StoreF32(b, x, ByteOrder::Little);
  return WriteBytes(file, b, 4);
}

int WriteLow(FILE* file, uint64_t v, size_t n) {
  unsigned char b[8];
  for (size_t i = 0; i < n; ++i) b[i] = (unsigned char)(v >> (8 * i));
  return WriteBytes(file, b, n);
}

int WriteText(FILE* file, const char* text) {
  const size_t n = strnlen(text, kRealTextMax);
  return n > 0 ? WriteBytes(file, text, n) : 0;
}

// Reads n bytes; a short read (end of the file inside the item) leaves them all 0.
void ReadBytes(FILE* file, unsigned char* bytes, size_t n) {
  if (fread(bytes, 1, n, file) != n) memset(bytes, 0, n);
}

// A blank-delimited word of at most kWordMax characters: 1 when read whole with its ending
// blank, 0 when it was longer (cut) or the file ended first. The text is always terminated.
bool ReadWord(FILE* file, char (&word)[kWordMax + 1]) {
  int n = 0;
  word[0] = 0;
  int c = fgetc(file);
  while (c != EOF && IsWordBlank(c)) c = fgetc(file);
  while (c != EOF && !IsWordBlank(c) && n < kWordMax) {
    word[n++] = char(c);
    c = fgetc(file);
  }
  word[n] = 0;
  return c != EOF && n < kWordMax;
}

// atol with a 32-bit result: out-of-range text stops at the ends of the range.
int32_t WordToInt(const char* word) {
  const long long v = strtoll(word, nullptr, 10);
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return int32_t(v);
}

}  // namespace

int GetReadWriteSize(const char* keyword) {
  const char* key = keyword ? keyword : "";
  for (int code = 0; code < int(sizeof kKeywords / sizeof kKeywords[0]); ++code)
    if (platform::EqualNoCase(key, kKeywords[code])) return code;
  char shown[kKeywordShown + 1];
  platform::CopyBounded(shown, sizeof shown, key);
  // The keyword is quoted as given: it may hold any byte, and never becomes part of a format.
  ctRunTimeError(wxString("Bad binary format for fread/fwrite : ") + platform::ToWx(shown));
  return -1;
}

int _WriteInt(FILE* file, const char* keyword, int32_t v) {
  if (!file) return 0;
  const uint32_t bits = uint32_t(v);
  switch (GetReadWriteSize(keyword)) {
    case kFmtChar:
      return WriteText(file, platform::FormatC("%d", v).c_str());
    case kFmtInt8:
    case kFmtUInt8:
      return WriteLow(file, bits, 1);
    case kFmtInt16:
    case kFmtUInt16:
      return WriteLow(file, bits, 2);
    case kFmtFloat32:
      return WriteF32(file, float(v));
    case kFmtFloat64:
      return WriteF64(file, double(v));
    default:  // INT32, UINT32, the SGI and foreign-real codes, and unknown keywords
      return WriteU32(file, bits);
  }
}

int _WriteFloat(FILE* file, const char* keyword, double x) {
  if (!file) return 0;
  switch (GetReadWriteSize(keyword)) {
    case kFmtChar: {
      char text[64];
      FormatSignificant(x, GetFormat(), text, sizeof text);
      return WriteText(file, text);
    }
    case kFmtInt8:
      return WriteLow(file, uint32_t(TruncateToInt32(x)), 1);
    case kFmtUInt8:
      return WriteLow(file, uint64_t(TruncateToInt64(x)), 1);
    case kFmtInt16:
      return WriteLow(file, uint32_t(TruncateToInt32(x)), 2);
    case kFmtUInt16:
      return WriteLow(file, uint64_t(TruncateToInt64(x)), 2);
    case kFmtInt32:
      return WriteLow(file, uint32_t(TruncateToInt32(x)), 4);
    case kFmtUInt32:
      return WriteLow(file, uint64_t(TruncateToInt64(x)), 4);
    case kFmtFloat32:
      return WriteF32(file, float(x));
    default:  // FLOAT64, the SGI and foreign-real codes, and unknown keywords
      return WriteF64(file, x);
  }
}

bool ReadInt(int handle, int code, int32_t& v) {
  v = 0;
  FILE* file = GetFilePtr(handle);
  if (!file) return false;
  unsigned char b[4];
  switch (code) {
    case kFmtChar: {
      char word[kWordMax + 1];
      const bool whole = ReadWord(file, word);
      v = WordToInt(word);
      return whole;
    }
    case kFmtInt8:
      ReadBytes(file, b, 1);
      v = int8_t(b[0]);
      return true;
    case kFmtUInt8:
      ReadBytes(file, b, 1);
      v = b[0];
      return true;
    case kFmtInt16:
      ReadBytes(file, b, 2);
      v = platform::LoadI16(b, ByteOrder::Little);
      return true;
    case kFmtUInt16:
      ReadBytes(file, b, 2);
      v = platform::LoadU16(b, ByteOrder::Little);
      return true;
    case kFmtInt32:
    case kFmtUInt32:
      ReadBytes(file, b, 4);
      v = platform::LoadI32(b, ByteOrder::Little);
      return true;
    case kFmtSgiInt:
      ReadBytes(file, b, 2);
      v = platform::LoadU16(b, ByteOrder::Big);
      return true;
    case kFmtSgiLong:
      ReadBytes(file, b, 4);
      v = platform::LoadI32(b, ByteOrder::Big);
      return true;
    default:
      return false;
  }
}

bool ReadFloat(int handle, int code, double& x) {
  x = 0.0;
  FILE* file = GetFilePtr(handle);
  if (!file) return false;
  unsigned char b[8];
  switch (code) {
    case kFmtChar: {
      char word[kWordMax + 1];
      const bool whole = ReadWord(file, word);
      x = platform::CAtof(word);
      return whole;
    }
    case kFmtFloat32:
      ReadBytes(file, b, 4);
      x = platform::LoadF32(b, ByteOrder::Little);
      return true;
    case kFmtFloat64:
      ReadBytes(file, b, 8);
      x = platform::LoadF64(b, ByteOrder::Little);
      return true;
    case kFmtReal6:
      ReadBytes(file, b, 6);
      x = Real6ToDouble(b);
      return true;
    case kFmtSgiFloat:
      ReadBytes(file, b, 4);
      x = platform::LoadF32(b, ByteOrder::Big);
      return true;
    case kFmtDecFloat:
      ReadBytes(file, b, 4);
      x = VaxFToDouble(b);
      return true;
    default:
      return false;
  }
}

// Exponent byte (bias 129) first, then the fraction from the low byte up, the sign in the top bit
// of the last byte. Only the 23 high fraction bits survive, as in a 4-byte float.
double Real6ToDouble(const unsigned char b[6]) {
  if (b[0] == 0) return 0.0;
  const uint32_t sign = uint32_t(b[5] & 0x80) << 24;
  const uint32_t exponent = uint32_t((b[0] - 2) & 0xFF) << 23;
  const uint32_t fraction = (uint32_t(b[5] & 0x7F) << 16) | (uint32_t(b[4]) << 8) | b[3];
  unsigned char ieee[4];
  platform::StoreU32(ieee, sign | exponent | fraction, ByteOrder::Little);
  return platform::LoadF32(ieee, ByteOrder::Little);
}

// Two little-endian 16-bit words, most significant word first, with an exponent 2 above the
// IEEE one (bias 128 and a hidden bit worth one half).
double VaxFToDouble(const unsigned char b[4]) {
  if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) return 0.0;
  const unsigned char ieee[4] = {(unsigned char)(b[1] - 1), b[0], b[3], b[2]};
  return platform::LoadF32(ieee, ByteOrder::Big);
}
