// Helpers for nodes that keep their result value from one evaluation to the next.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/values/ValuePins.h"

// Truncates toward zero to a 32-bit integer; NaN gives 0 and values beyond the range give the
// nearest end of it (a plain conversion would be undefined there).
inline int32_t TruncToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}

// The value of a Number or Real whose type code t is known, without a virtual call.
inline double ScalarValue(const CType* v, int t) {
  return t == kTypeNumber ? double(int32_t(*static_cast<const CLong*>(v)))
                          : double(*static_cast<const CDouble*>(v));
}

// When dst and src are values of one kind and one size (Bool, Number, Real; Strings of the same
// length and mode; vectors of the same class and length), copies src's payload into dst and
// answers their type code: a variable or element that keeps its kind and size keeps its value
// object, so that a loop allocates nothing. Otherwise answers 0 and changes nothing. The caller
// gives dst the marks a copy would carry (see AssignInPlace).
//
// A pinned dst is never overwritten: a pending node still has to read the value it held, which
// a copy would leave intact (released only when the pin goes). The same holds for an object
// shared by reference with a running call, which is pinned for the call's duration.
// srcType, when the caller knows it already, saves asking src again.
inline int OverwriteInPlace(CType* dst, const CType* src, int srcType = -1) {
  if (!dst || !src || dst == src) return 0;
  const int t = dst->GetTypeCode();
  if (t != (srcType >= 0 ? srcType : src->GetTypeCode())) return 0;
  switch (t) {
    case kTypeNumber:
      if (IsPinned(dst)) return 0;
      *static_cast<CLong*>(dst) = int32_t(*static_cast<const CLong*>(src));
      return t;
    case kTypeReal:
      if (IsPinned(dst)) return 0;
      *static_cast<CDouble*>(dst) = double(*static_cast<const CDouble*>(src));
      return t;
    case kTypeBool:
      if (IsPinned(dst)) return 0;
      *static_cast<CBool*>(dst) = int(*static_cast<const CBool*>(src));
      return t;
    case kTypeString: {
      auto* to = static_cast<CString*>(dst);
      const auto* from = static_cast<const CString*>(src);
      if (to->Length() != from->Length() || to->IsTerminated() != from->IsTerminated() ||
          !to->ptr() || !from->data() || IsPinned(dst))
        return 0;
      // Length bytes, terminator included; the guard byte after them stays 0.
      memcpy(to->ptr(), from->data(), size_t(to->Length()));
      return t;
    }
    case kTypeFVector:
    case kTypeIVector: {
      const int n = dst->size();
      if (n != src->size() || IsPinned(dst)) return 0;
      const size_t bytes = size_t(n) * (t == kTypeFVector ? sizeof(double) : sizeof(int32_t));
      if (bytes > 0) memcpy(dst->ptr(), src->data(), bytes);
      return t;
    }
    default:
      return 0;
  }
}

// Whether a copy of a value of type code t carries the saved flag: vectors drop it.
inline bool CopyKeepsSaved(int t) {
  return t != kTypeFVector && t != kTypeIVector;
}

// OverwriteInPlace, and dst then carries the marks (name, saved flag) of src->copy(), so that a
// value reused in place cannot be told from a copy.
inline bool AssignInPlace(CType* dst, const CType* src) {
  const int t = OverwriteInPlace(dst, src);
  if (t == 0) return false;
  dst->TakeMarksOf(*src, CopyKeepsSaved(t));
  return true;
}

// AssignInPlace for the usual case, in fewer steps: src and dst are scalars of one kind, neither
// carries a mark and dst is not pinned. Otherwise answers false and changes nothing.
inline bool CopyScalarInPlace(CType* dst, const CType* src) {
  if (!dst || !src || dst == src) return false;
  const int t = dst->GetTypeCode();
  if (t != src->GetTypeCode() || !dst->Unmarked() || !src->Unmarked() || IsPinned(dst))
    return false;
  if (t == kTypeNumber)
    *static_cast<CLong*>(dst) = int32_t(*static_cast<const CLong*>(src));
  else if (t == kTypeReal)
    *static_cast<CDouble*>(dst) = double(*static_cast<const CDouble*>(src));
  else if (t == kTypeBool)
    *static_cast<CBool*>(dst) = int(*static_cast<const CBool*>(src));
  else
    return false;
  return true;
}

// CopyScalarInPlace of src into first and then of first into second, in one test: false, and
// nothing done, unless both copies are of that usual case.
inline bool CopyScalarInPlaceTwice(CType* first, CType* second, const CType* src) {
  if (!first || !second || !src || first == src || second == src || first == second) return false;
  const int t = src->GetTypeCode();
  if (first->GetTypeCode() != t || second->GetTypeCode() != t || !src->Unmarked() ||
      !first->Unmarked() || !second->Unmarked() || IsPinned(first) || IsPinned(second))
    return false;
  if (t == kTypeNumber) {
    const int32_t v = int32_t(*static_cast<const CLong*>(src));
    *static_cast<CLong*>(first) = v;
    *static_cast<CLong*>(second) = v;
  } else if (t == kTypeReal) {
    const double v = double(*static_cast<const CDouble*>(src));
    *static_cast<CDouble*>(first) = v;
    *static_cast<CDouble*>(second) = v;
  } else if (t == kTypeBool) {
    const int v = int(*static_cast<const CBool*>(src));
    *static_cast<CBool*>(first) = v;
    *static_cast<CBool*>(second) = v;
  } else {
    return false;
  }
  return true;
}

// Makes *slot a Bool holding b, reusing it when it is one.
inline void SetBoolResult(CType*& slot, int b) {
  if (slot && slot->GetTypeCode() == kTypeBool) {
    *static_cast<CBool*>(slot) = b;
    return;
  }
  delete slot;
  slot = new CBool(b);
}
