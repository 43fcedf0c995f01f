// ASCII case-insensitive comparison. Labels, C3D group names and file extensions are compared
// this way whatever the user's locale: a Turkish locale must not make "pointi" differ from
// "POINTI".
#pragma once
#include <string>

namespace platform {

// <0, 0 or >0 like strcmp, with 'A'..'Z' folded onto 'a'..'z'. Null pointers sort first.
int CompareNoCase(const char* a, const char* b);
// As CompareNoCase on at most n characters.
int CompareNoCaseN(const char* a, const char* b, size_t n);
inline bool EqualNoCase(const char* a, const char* b) {
  return CompareNoCase(a, b) == 0;
}
inline bool EqualNoCase(const std::string& a, const std::string& b) {
  return CompareNoCase(a.c_str(), b.c_str()) == 0;
}
char ToLowerAscii(char c);
char ToUpperAscii(char c);
std::string ToLowerAscii(std::string s);
std::string ToUpperAscii(std::string s);

// Copies at most size - 1 characters of src into dst and always terminates it (size > 0).
// Returns true when src fitted whole. Fixed text fields of file records are filled this way.
bool CopyBounded(char* dst, size_t size, const char* src);

}  // namespace platform
