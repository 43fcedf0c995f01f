// Typed vectors of the JavaScript host: interpreter userdata (tag "jsVector") holding numbers
// as doubles with an element type that decides how set() and file reads convert a value.
#pragma once

#include <mujs.h>

#include <cstdint>

enum JSVectorType {
  kJSUInt8 = 0,
  kJSInt8,
  kJSUInt16,
  kJSInt16,
  kJSUInt32,
  kJSInt32,
  kJSFloat32,
  kJSFloat64,
};

struct JSVector {
  double* elements = nullptr;  // null when the vector has no storage
  uint32_t count = 0;
  int type = kJSFloat64;
};

constexpr uint32_t kJSVectorMaxCount = 1u << 28;

// The type() text ("Uint8", ..., "Float64"), "" outside 0..7.
const char* JSVectorTypeName(int type);
// Bytes of one element in a file, 0 outside 0..7.
int JSVectorElementSize(int type);
// A value converted as an element of that type is stored.
double ConvertJSVectorValue(int type, double value);

// The eight global constructors, in their order, not enumerable.
void RegisterJSVectorConstructors(js_State* J);
// Pushes a new vector object carrying the record (null: a vector without a record).
void NewJSVectorObject(js_State* J, JSVector* record);
// Pushes a vector of that type holding the values converted.
void MakeJSVector(js_State* J, const double* values, int count, int type);
void SetJSVectorElement(JSVector* record, int64_t index, double value);
// Argument k as a new array of doubles (the caller delete[]s it), null when empty or not an
// Array or vector; raises TypeError "not an array or vector" for a value that is no object.
double* GetJSNumberArray(js_State* J, int k, int* count);
