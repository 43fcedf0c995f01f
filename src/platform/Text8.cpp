/*
 * Decides for a whole text whether its bytes are UTF-8 and converts between such texts and
 * wxString. ToWx asks IsValidUtf8 first and, if a single sequence is malformed, reads the entire
 * text as one character per byte instead of mixing both readings.
 */
#include "platform/Text8.h"

#include <cstring>

namespace platform {

bool IsValidUtf8(const char* text, size_t length) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    const unsigned char c = s[i];
    size_t extra;
    unsigned int cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // With a lead byte at i = 4 and extra = 2, a length of 7 passes, as the last byte read is
    // s[6].
    if (i + extra >= length) return false;  // fewer continuation bytes than announced
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

wxString ToWx(const char* text) {
  if (!text || !*text) return wxString();
  const size_t length = strlen(text);
  if (IsValidUtf8(text, length)) return wxString::FromUTF8(text, length);
  wxString out;
  out.reserve(length);
  // The step through unsigned char keeps byte 0xE9 at U+00E9; a signed char would widen to a huge
  // code point.
  for (size_t i = 0; i < length; ++i)
    out += wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(text[i])));
  return out;
}

wxString ToWx(const std::string& text) {
  // Passing c_str() ends the text at its first zero byte.
  return ToWx(text.c_str());
}

std::string FromWx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

std::string CutUtf8(std::string text, size_t max) {
  if (text.size() <= max) return text;
  size_t cut = max;
  // text[cut] is the first byte dropped; while it is a continuation byte, the cut would split a
  // sequence. For the bytes 61 E2 82 AC and max 3, cut moves from 3 to 1 and only 61 stays.
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
       ++back)
    --cut;
  text.resize(cut);
  return text;
}

}  // namespace platform
