// Number parsing and printing in the C locale, whatever LC_NUMERIC says: files and settings
// always use '.' as the decimal separator.
#pragma once
#include <string>

namespace platform {

// Parses a floating-point number at the start of text (leading blanks skipped). On success
// stores it in value, sets *end (when given) after the last character used and returns true.
bool ParseDouble(const char* text, double& value, const char** end = nullptr);
// Parses a decimal integer (leading blanks and sign allowed) that fits in long long.
bool ParseInteger(const char* text, long long& value, const char** end = nullptr);
// strtod/atof in the C locale: 0.0 where nothing parses.
double CStrToDouble(const char* text, char** end = nullptr);
inline double CAtof(const char* text) {
  return CStrToDouble(text, nullptr);
}

// printf-style formatting in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// snprintf in the C locale; returns what snprintf returns.
int SnprintfC(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The shortest text that reads back as the same double.
std::string DoubleToText(double value);

}  // namespace platform
