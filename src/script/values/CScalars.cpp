/*
 * Gives Nil, Bool, Number and Real their text, stream input, ordering, file output and wxVariant
 * conversion. The four follow one pattern: ordering first checks the other value's kind and then
 * compares both as doubles, and Write builds a fixed byte layout that WriteRaw sends out as a
 * single item. Stream input replaces the old value even when parsing fails, whereas a variant that
 * cannot be converted leaves it as it was.
 */
#include "script/values/CScalars.h"

#include <wx/intl.h>

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "platform/ByteOrder.h"
#include "platform/Numbers.h"
#include "platform/TextCase.h"
#include "script/values/NumberConvert.h"
#include "script/values/NumberText.h"
#include "script/RunTimeError.h"
#include "script/files/ScriptFiles.h"

namespace {

void PrintBounded(char* buffer, int size, const char* text) {
  // The size is tested while still signed, because a negative one would turn into a huge size_t.
  if (buffer && size > 0) platform::CopyBounded(buffer, size_t(size), text);
}

int WriteRaw(FILE* file, const void* bytes, size_t n) {
  // The bytes go out as one item, so the result is 1 for a complete write and 0 for a partial one
  // or a null file.
  return file && fwrite(bytes, n, 1, file) == 1 ? 1 : 0;
}

// The variant's long as a 32-bit integer; a double variant is truncated here because wx's own
// conversion of an out-of-range double is undefined.
int32_t VariantLong(const wxVariant& v, int32_t fallback) {
  if (v.GetType() == "double") return TruncateToInt32(v.GetDouble());
  long l = 0;
  // SetVariant passes the current value as fallback, so a failed conversion changes nothing.
  return v.Convert(&l) ? int32_t(l) : fallback;
}

}  // namespace

// --- Nil

CType* CNil::copy() const {
  return CopyMarks(new CNil(*this));
}
void CNil::print(std::ostream& out) const {
  out << "NIL";
}
void CNil::printstr(char* buffer, int size) const {
  PrintBounded(buffer, size, "NIL");
}

// --- Bool

bool CBool::operator<(const CType& other) const {
  // The kind is checked first, so value() is not asked of a kind that has no order, and both < and
  // > are then false. The stored integer is compared, not its truth: a Bool holding 2 is greater
  // than one holding 1.
  return IsOrderedByValue(other.type()) && double(v_) < other.value();
}

bool CBool::operator>(const CType& other) const {
  return IsOrderedByValue(other.type()) && double(v_) > other.value();
}

CType* CBool::copy() const {
  return CopyMarks(new CBool(*this));
}
void CBool::print(std::ostream& out) const {
  out << (v_ ? "TRUE" : "FALSE");
}

void CBool::printstr(char* buffer, int size) const {
  PrintBounded(buffer, size, v_ ? "TRUE" : "FALSE");
}

void CBool::get(std::istream& in) {
  std::string word;
  in >> word;
  // Only the first kValueTextSize - 1 characters of the word count, folded to upper case for the
  // comparison.
  word = platform::ToUpperAscii(word.substr(0, kValueTextSize - 1));
  if (word == "FALSE") {
    v_ = 0;
  } else if (word == "TRUE") {
    v_ = 1;
  } else {
    // Stored before the error is raised, so the 2 is in place however that call ends. Being
    // non-zero, it prints as TRUE.
    v_ = 2;
    ctRunTimeError(wxGetTranslation("Bad initializer for boolean"));
  }
}

int CBool::Write(FILE* file) const {
  // Reduces the value to 0 or 1, unlike Writeb, which passes on the integer as stored: a Bool
  // holding 2 gives the byte 1 here and the number 2 there.
  const unsigned char byte = v_ ? 1 : 0;
  return WriteRaw(file, &byte, 1);
}

int CBool::Writeb(FILE* file, const char* format) const {
  return _WriteInt(file, format, v_);
}
wxVariant CBool::GetVariant() const {
  return wxVariant(v_ != 0);
}

void CBool::SetVariant(const wxVariant& v) {
  bool b = false;
  if (v.Convert(&b)) v_ = b ? 1 : 0;
}

// --- Number

CType& CLong::operator=(const CType& other) {
  // Goes by the reported kind, not by the class, so anything that calls itself a Number must have
  // data() point to four bytes in the machine's own order. A null pointer takes the base class
  // path.
  const void* integer = other.type() == kTypeNumber ? other.data() : nullptr;
  if (integer) {
    memcpy(&v_, integer, sizeof v_);
    return *this;
  }
  return CType::operator=(other);
}

bool CLong::operator<(const CType& other) const {
  // A double holds every 32-bit integer exactly, so no precision is lost on this side.
  return IsOrderedByValue(other.type()) && double(v_) < other.value();
}

bool CLong::operator>(const CType& other) const {
  return IsOrderedByValue(other.type()) && double(v_) > other.value();
}

CType* CLong::copy() const {
  return CopyMarks(new CLong(*this));
}
void CLong::print(std::ostream& out) const {
  out << v_;
}

void CLong::printstr(char* buffer, int size) const {
  if (buffer && size > 0) platform::SnprintfC(buffer, size_t(size), "%d", v_);
}

void CLong::get(std::istream& in) {
  // Text that is no number gives 0, and one out of range gives the nearest limit: 3000000000 is
  // stored as 2147483647.
  int32_t v = 0;
  in >> v;
  v_ = v;
}

int CLong::Write(FILE* file) const {
  unsigned char bytes[4];
  // Fixes the byte order whatever the machine: 258 is written as 2, 1, 0, 0.
  platform::StoreI32(bytes, v_, platform::ByteOrder::Little);
  return WriteRaw(file, bytes, 4);
}

int CLong::Writeb(FILE* file, const char* format) const {
  return _WriteInt(file, format, v_);
}
wxVariant CLong::GetVariant() const {
  return wxVariant(long(v_));
}
void CLong::SetVariant(const wxVariant& v) {
  v_ = VariantLong(v, v_);
}

// --- Real

bool CDouble::operator<(const CType& other) const {
  // A NaN on either side makes both < and > false.
  return IsOrderedByValue(other.type()) && v_ < other.value();
}

bool CDouble::operator>(const CType& other) const {
  return IsOrderedByValue(other.type()) && v_ > other.value();
}

CType* CDouble::copy() const {
  return CopyMarks(new CDouble(*this));
}
void CDouble::print(std::ostream& out) const {
  out << v_;
}

void CDouble::printstr(char* buffer, int size) const {
  if (buffer && size > 0) FormatSignificant(v_, GetFormat(), buffer, size_t(size));
}

void CDouble::get(std::istream& in) {
  double v = 0.0;
  in >> v;
  v_ = v;
}

int CDouble::Write(FILE* file) const {
  unsigned char bytes[8];
  platform::StoreF64(bytes, v_, platform::ByteOrder::Little);
  return WriteRaw(file, bytes, 8);
}

int CDouble::Writeb(FILE* file, const char* format) const {
  return _WriteFloat(file, format, v_);
}
wxVariant CDouble::GetVariant() const {
  return wxVariant(v_);
}

void CDouble::SetVariant(const wxVariant& v) {
  double d = 0.0;
  // d is only taken over after a successful conversion, so the 0.0 never replaces the value by
  // itself.
  if (v.Convert(&d)) v_ = d;
}
