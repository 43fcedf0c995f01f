// Helpers for nodes that keep their result value from one evaluation to the next.
#pragma once

#include <cmath>
#include <cstdint>

#include "script/CScalars.h"

// Truncates toward zero to a 32-bit integer; NaN gives 0 and values beyond the range give the
// nearest end of it (a plain conversion would be undefined there).
inline int32_t TruncToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}

// When dst and src are scalars of one kind (Bool, Number, Real), copies src's payload into dst
// and answers true: a variable or element that keeps its kind keeps its value object, so that
// a counting loop allocates nothing. Otherwise answers false and changes nothing.
inline bool AssignScalarInPlace(CType* dst, const CType* src) {
  if (!dst || !src || dst == src) return false;
  const int t = dst->type();
  if (t != src->type()) return false;
  switch (t) {
    case kTypeNumber:
      *static_cast<CLong*>(dst) = int32_t(*static_cast<const CLong*>(src));
      return true;
    case kTypeReal:
      *static_cast<CDouble*>(dst) = double(*static_cast<const CDouble*>(src));
      return true;
    case kTypeBool:
      *static_cast<CBool*>(dst) = int(*static_cast<const CBool*>(src));
      return true;
    default:
      return false;
  }
}

// Makes *slot a Bool holding b, reusing it when it is one.
inline void SetBoolResult(CType*& slot, int b) {
  if (slot && slot->type() == kTypeBool) {
    *static_cast<CBool*>(slot) = b;
    return;
  }
  delete slot;
  slot = new CBool(b);
}
