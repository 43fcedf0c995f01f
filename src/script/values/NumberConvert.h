// Conversions from double to the engine's integers with a defined result for every input:
// rounding toward zero, out-of-range values stopping at the ends of the range, NaN giving 0
// (where a plain conversion would be undefined behaviour).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

template <typename T>
T TruncateTo(double x) {
  if (std::isnan(x)) return 0;
  if (x <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (x >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return T(x);
}

inline int32_t TruncateToInt32(double x) {
  return TruncateTo<int32_t>(x);
}
inline int64_t TruncateToInt64(double x) {
  return TruncateTo<int64_t>(x);
}
