// What the data built-ins share to read their arguments and leave their results: the call's
// value slot made to hold the result type (reused when it does), and the payload of a checked
// argument.
#pragma once

#include <cstdint>

#include "host/BuiltinCall.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"

namespace data_builtins {

inline int SetNumber(XUserFunction* f, int value) {
  *builtin::Result<CLong>(f, kTypeNumber) = int32_t(value);
  return 0;
}

inline int SetReal(XUserFunction* f, double value) {
  *builtin::Result<CDouble>(f, kTypeReal) = value;
  return 0;
}

inline int SetBool(XUserFunction* f, bool value) {
  *builtin::Result<CBool>(f, kTypeBool) = value ? 1 : 0;
  return 0;
}

inline int SetText(XUserFunction* f, const char* text) {
  *builtin::Result<CString>(f, kTypeString) = text;
  return 0;
}

// The integer of a checked Number argument.
inline int Number(const CType* v) {
  return *static_cast<const int32_t*>(v->data());
}

// The double of a checked Real argument.
inline double Real(const CType* v) {
  return *static_cast<const double*>(v->data());
}

// A frame given as any value: its numeric value truncated toward zero (-1 when it does not
// fit an int, a frame no trial holds).
inline int TruncatedFrame(const CType* v) {
  const double x = v->value();
  if (!(x > INT32_MIN && x < INT32_MAX)) return -1;
  return int(x);
}

}  // namespace data_builtins
