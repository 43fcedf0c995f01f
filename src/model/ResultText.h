// Titles, row labels and small vector helpers shared by the model's result getters.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/TextCase.h"

namespace result_text {

constexpr int kTextSize = 256;  // caller buffers of titles and labels

inline void Title(char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void Title(char* title, const char* format, ...) {
  if (!title) return;
  va_list args;
  va_start(args, format);
  vsnprintf(title, kTextSize, format, args);
  va_end(args);
}

inline void Labels(char** labels, const char* a, const char* b, const char* c, const char* d) {
  if (!labels) return;
  const char* texts[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i)
    if (labels[i]) platform::CopyBounded(labels[i], kTextSize, texts[i]);
}

inline double Magnitude(double x, double y, double z) {
  return std::sqrt(x * x + y * y + z * z);
}

}  // namespace result_text
