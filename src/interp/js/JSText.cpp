/*
 * Turns the interpreter's bytes into a toolkit string, one character at a time. Next decodes a
 * character and moves the pointer on; JSTextToWx joins surrogate pairs and replaces lone halves.
 */
#include "interp/js/JSText.h"

#include <string>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One encoded character at s; advances s. Surrogates are returned as they are.
char32_t Next(const unsigned char*& s) {
  const unsigned char c = *s++;
  if (c < 0x80) return c;
  int more = 0;
  char32_t value = 0;
  if ((c & 0xE0) == 0xC0) {
    more = 1;
    value = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    more = 2;
    value = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    more = 3;
    value = c & 0x07;
  } else {
    return kReplacement;
  }
  // A character cut off by the end of the text stops at the terminating zero, which is no
  // continuation byte.
  for (int i = 0; i < more; ++i) {
    if ((*s & 0xC0) != 0x80) return kReplacement;  // stops before the byte that does not fit
    value = (value << 6) | (*s++ & 0x3F);
  }
  return value > 0x10FFFF ? kReplacement : value;
}

}  // namespace

wxString JSTextToWx(const char* text) {
  if (!text) return wxString();
  std::u32string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    char32_t c = Next(s);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // Looks ahead on a copy of the pointer: what is not a low half is decoded again in the next
      // round.
      const unsigned char* after = s;
      const char32_t low = *after ? Next(after) : 0;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        s = after;
      } else {
        c = kReplacement;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = kReplacement;
    }
    out += c;
  }
  return wxString(std::wstring(out.begin(), out.end()));
}
