/*
 * Folds and compares by the ASCII ranges alone, so bytes from 0x80 up keep their value, and fills
 * fixed buffers with terminated text. CompareNoCase is the bounded compare with the largest size_t
 * as its bound.
 */
#include "platform/TextCase.h"

#include <cstring>

namespace platform {

char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string ToLowerAscii(std::string s) {
  for (char& c : s) c = ToLowerAscii(c);
  return s;
}

std::string ToUpperAscii(std::string s) {
  for (char& c : s) c = ToUpperAscii(c);
  return s;
}

int CompareNoCaseN(const char* a, const char* b, size_t n) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    const unsigned char ca = static_cast<unsigned char>(ToLowerAscii(a[i]));
    const unsigned char cb = static_cast<unsigned char>(ToLowerAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both texts end here; going on would read past their terminators.
    if (ca == 0) return 0;
  }
  return 0;
}

int CompareNoCase(const char* a, const char* b) {
  return CompareNoCaseN(a, b, size_t(-1));
}

bool CopyBounded(char* dst, size_t size, const char* src) {
  if (!dst || size == 0) return false;
  if (!src) {
    dst[0] = 0;
    return true;
  }
  // strnlen looks at no more than size bytes of src. With size 4, "abc" gives 3 and fits; "abcd"
  // gives 4, so three characters are copied and the answer is false.
  const size_t len = strnlen(src, size);
  const size_t n = len < size ? len : size - 1;
  memcpy(dst, src, n);
  dst[n] = 0;
  return len < size;
}

}  // namespace platform
