// The one allocator pair of the texts a trial and a data file own (C3DData.h lists them):
// copies made with malloc (strdup) and released with free. Nothing else allocates or frees
// those fields.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>

namespace owned_text {

// A copy of text; null for null.
inline char* NewText(const char* text) {
  return text ? strdup(text) : nullptr;
}

inline char* NewText(const std::string& text) {
  return strdup(text.c_str());
}

// A copy of at most maxLength characters of text; null for null.
inline char* NewText(const char* text, size_t maxLength) {
  return text ? strndup(text, maxLength) : nullptr;
}

inline void FreeText(char*& text) {
  free(text);
  text = nullptr;
}

// The copy is made before the old text goes, so a field may be replaced by its own text.
inline void ReplaceText(char*& field, const char* text) {
  char* copy = NewText(text);
  free(field);
  field = copy;
}

inline void ReplaceText(char*& field, const std::string& text) {
  ReplaceText(field, text.c_str());
}

}  // namespace owned_text
