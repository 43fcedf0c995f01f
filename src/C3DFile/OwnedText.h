// The text fields a data file owns (format text, paths of side files) are new[] copies that
// its destructor frees with delete[]; every reader fills them through these helpers.
#pragma once
#include <cstring>
#include <string>

namespace owned_text {

inline char* NewText(const char* text) {
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  char* copy = new char[n];
  memcpy(copy, text, n);
  return copy;
}

inline char* NewText(const std::string& text) {
  return NewText(text.c_str());
}

inline void FreeText(char*& text) {
  delete[] text;
  text = nullptr;
}

inline void ReplaceText(char*& field, const std::string& text) {
  delete[] field;
  field = NewText(text);
}

}  // namespace owned_text
