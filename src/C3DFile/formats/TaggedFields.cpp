/*
 * Reads tagged binary fields from an open file and converts number text to numeric types. Each tag
 * reader checks a little-endian tag word, then takes its payload, with a count word before it in
 * all but the word-pair form. A result of 0 means a wrong tag, a bad count or a short read; the
 * output is then unchanged, but bytes already read are not put back, so a caller that wants to
 * retry must restore the file position itself. The text half measures the number at the start of a
 * string and clamps integers to the target type.
 */
#include "C3DFile/formats/TaggedFields.h"

#include <cctype>
#include <limits>
#include <type_traits>

#include "platform/ByteOrder.h"
#include "platform/Numbers.h"

using platform::ByteOrder;

bool ReadWord(FILE* file, uint16_t& out) {
  unsigned char b[2];
  if (fread(b, 1, 2, file) != 2) return false;
  out = platform::LoadU16(b, ByteOrder::Little);
  return true;
}

namespace {

bool TagMatches(FILE* file, int tag) {
  uint16_t word;
  return ReadWord(file, word) && word == tag;
}

// The high word comes first although each word is little-endian: bytes 01 00 02 00 give
// 0x00010002, or 65538.
bool ReadPair(FILE* file, int& out) {
  uint16_t high, low;
  if (!ReadWord(file, high) || !ReadWord(file, low)) return false;
  out = int((uint32_t(high) << 16) | low);
  return true;
}

// The signed count word of the variable-length fields; false when missing or negative.
bool ReadCount(FILE* file, int& count) {
  uint16_t word;
  // Read as signed, so 0xFFFF is -1 and refused. The largest count, 32767, also bounds the buffers
  // the callers allocate.
  if (!ReadWord(file, word) || int16_t(word) < 0) return false;
  count = int16_t(word);
  return true;
}

}  // namespace

// The result counts four-byte units: tag and count words make one, the value the other.
int ReadIntTag(int& out, FILE* file, int tag) {
  uint16_t count;
  if (!TagMatches(file, tag) || !ReadWord(file, count) || count != 1) return 0;
  return ReadPair(file, out) ? 2 : 0;
}

int ReadFloatTag(float& out, FILE* file, int tag) {
  uint16_t count;
  unsigned char b[4];
  if (!TagMatches(file, tag) || !ReadWord(file, count) || count != 1) return 0;
  if (fread(b, 1, 4, file) != 4) return 0;
  out = platform::LoadF32(b, ByteOrder::Little);
  return 2;
}

int ReadWordPairTag(int& out, FILE* file, int tag) {
  if (!TagMatches(file, tag)) return 0;
  return ReadPair(file, out) ? 2 : 0;
}

// The count is in four-byte units. NULs are stripped at both ends but kept inside; a count of 0
// gives an empty string and returns 1.
int ReadStringTag(std::string& out, FILE* file, int tag) {
  int n;
  if (!TagMatches(file, tag) || !ReadCount(file, n)) return 0;
  std::string text = ReadFixedString(file, size_t(n) * 4);
  if (text.size() != size_t(n) * 4) return 0;
  const size_t first = text.find_first_not_of('\0');
  if (first == std::string::npos) {
    out.clear();
  } else {
    out = text.substr(first, text.find_last_not_of('\0') - first + 1);
  }
  return n + 1;
}

int ReadShortArrayTag(std::vector<uint16_t>& out, FILE* file, int tag) {
  int n;
  if (!TagMatches(file, tag) || !ReadCount(file, n)) return 0;
  std::vector<uint16_t> values(size_t(n) * 2);
  for (uint16_t& v : values)
    if (!ReadWord(file, v)) return 0;
  // Swapped in after the last word was read, so a short file leaves the caller's vector as it was.
  out.swap(values);
  return n + 1;
}

int ReadByteArrayTag(std::vector<uint8_t>& out, FILE* file, int tag) {
  int n;
  if (!TagMatches(file, tag) || !ReadCount(file, n)) return 0;
  std::vector<uint8_t> bytes(size_t(n) * 4);
  if (!bytes.empty() && fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 0;
  out.swap(bytes);
  return n + 1;
}

// Returns fewer than length bytes when the file ends early; callers detect this by the size.
std::string ReadFixedString(FILE* file, size_t length) {
  std::string text(length, '\0');
  const size_t got = length ? fread(&text[0], 1, length, file) : 0;
  text.resize(got);
  return text;
}

namespace {

bool IsBlank(char c) {
  // The cast matters: isspace is undefined for negative char values other than EOF.
  return isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(const char* p, const char* end) {
  return p < end && *p >= '0' && *p <= '9';
}

}  // namespace

// Length of the number at p, or 0 when there are no digits. "12abc" gives 2; "-1.5" gives 4 as
// real and 2 as integer.
size_t NumberLength(const char* p, const char* end, bool real) {
  const char* q = p;
  if (q < end && (*q == '+' || *q == '-')) ++q;
  int digits = 0;
  while (IsDigit(q, end)) ++q, ++digits;
  if (real && q < end && *q == '.') {
    ++q;
    while (IsDigit(q, end)) ++q, ++digits;
  }
  if (digits == 0) return 0;
  if (real && q < end && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e < end && (*e == '+' || *e == '-')) ++e;
    // An exponent counts when a digit follows, so "2e+" has length 1.
    if (IsDigit(e, end)) {
      while (IsDigit(e, end)) ++e;
      q = e;
    }
  }
  return size_t(q - p);
}

// Blank text leaves out untouched, whereas text that does not start with a number sets it to 0.
// Anything after the number is ignored.
template <typename T>
void FromString(const char* begin, const char* end, T& out) {
  while (begin < end && IsBlank(*begin)) ++begin;
  if (begin == end) return;
  constexpr bool real = std::is_floating_point<T>::value;
  const size_t length = NumberLength(begin, end, real);
  if (length == 0) {
    out = T(0);
    return;
  }
  // The range need not end in a NUL, which the parsers' C strings require.
  const std::string number(begin, length);
  if constexpr (real) {
    double value = 0;
    platform::ParseDouble(number.c_str(), value);
    out = T(value);
  } else {
    long long value = 0;
    // Digits are known to be present, so a failed parse is taken as overflow and saturates by
    // sign.
    if (!platform::ParseInteger(number.c_str(), value))
      value = number[0] == '-' ? std::numeric_limits<long long>::min()
                               : std::numeric_limits<long long>::max();
    using Limits = std::numeric_limits<T>;
    if (value < 0) {
      out = value < (long long)(Limits::min()) ? Limits::min() : T(value);
    } else {
      // Compared as unsigned because the maximum of size_t may not fit in long long; the value is
      // not negative here. For uint16_t, 70000 becomes 65535 and, in the branch above, -5 becomes
      // 0.
      out = (unsigned long long)(value) > (unsigned long long)(Limits::max()) ? Limits::max()
                                                                              : T(value);
    }
  }
}

template <typename T>
void FromString(const std::string& text, T& out) {
  FromString(text.data(), text.data() + text.size(), out);
}

// The template bodies live in this source file, so other files can link just the types
// instantiated here; a new type needs a line for both overloads.
template void FromString(const std::string&, uint16_t&);
template void FromString(const std::string&, int&);
template void FromString(const std::string&, unsigned&);
template void FromString(const std::string&, size_t&);
template void FromString(const std::string&, float&);
template void FromString(const std::string&, double&);
template void FromString(const char*, const char*, uint16_t&);
template void FromString(const char*, const char*, int&);
template void FromString(const char*, const char*, unsigned&);
template void FromString(const char*, const char*, size_t&);
template void FromString(const char*, const char*, float&);
template void FromString(const char*, const char*, double&);
