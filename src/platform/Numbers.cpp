/*
 * Turns doubles into text and back with "." as the decimal point, whatever the process locale.
 * Parsing hands strtod_l one shared C locale; formatting switches only the calling thread's locale
 * during the call. DoubleToText uses both, reading its own text back.
 */
#include "platform/Numbers.h"

#include <locale.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches this thread to the C locale for the life of the object.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

double CStrToDouble(const char* text, char** end) {
  if (!text) {
    if (end) *end = nullptr;
    return 0.0;
  }
  return strtod_l(text, end, CLocale());
}

bool ParseDouble(const char* text, double& value, const char** end) {
  if (!text) return false;
  char* stop = nullptr;
  const double v = strtod_l(text, &stop, CLocale());
  // A leading number is enough: "12abc" gives 12 with end at "abc".
  if (stop == text) return false;
  value = v;
  if (end) *end = stop;
  return true;
}

bool ParseInteger(const char* text, long long& value, const char** end) {
  if (!text) return false;
  char* stop = nullptr;
  // strtoll never clears errno, so an old ERANGE would reject a good number.
  errno = 0;
  const long long v = strtoll(text, &stop, 10);
  if (stop == text || errno == ERANGE) return false;
  value = v;
  if (end) *end = stop;
  return true;
}

int SnprintfC(char* buffer, size_t size, const char* format, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

std::string FormatC(const char* format, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  va_list copy;
  // The first vsnprintf uses args up; a second pass needs its own copy.
  va_copy(copy, args);
  char small[256];
  const int n = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(copy);
    return out;
  }
  // n leaves out the closing NUL: 255 characters fit, 256 take the second pass.
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    vsnprintf(big.data(), big.size(), format, copy);
    out.assign(big.data(), static_cast<size_t>(n));
  }
  va_end(copy);
  return out;
}

std::string DoubleToText(double value) {
  // Takes the fewest digits that read back equal: 0.1 stops at 15, 0.1 + 0.2 needs 17
  // (0.30000000000000004).
  for (int precision = 15; precision <= 17; ++precision) {
    std::string text = FormatC("%.*g", precision, value);
    if (CStrToDouble(text.c_str()) == value) return text;
  }
  // A NaN ends here, since it never equals itself.
  return FormatC("%.17g", value);
}

}  // namespace platform
