// The vector methods. Every one takes its receiver with js_touserdata, which raises the
// interpreter's TypeError "not a jsVector" on any other object. Element storage belongs to the
// state's memory (JSHostRealloc), so it goes with the state in every case.
#include "interp/js/JSVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"
#include "platform/Numbers.h"

namespace {

const char kTag[] = "jsVector";

// The integer part of a value as a 64-bit number; NaN and values beyond its range give 0.
int64_t IntegerPart(double value) {
  // The negated test also catches NaN, which fails every comparison. The limit lies just below
  // 2^63, so the cast cannot overflow.
  if (!(std::fabs(value) < 9.2e18)) return 0;
  return static_cast<int64_t>(value);
}

// An index argument: its integer part when it lies below the count, else -1.
int64_t IndexArg(js_State* J, int idx, uint32_t count) {
  const double t = std::trunc(js_tonumber(J, idx));
  // NaN fails the first test and gives -1. With a count of 3, 2.9 gives 2, 3 gives -1, and -0.5
  // gives 0 because it truncates to minus zero.
  return (t >= 0 && t < count) ? static_cast<int64_t>(t) : -1;
}

// Null for a vector made without a record (see Construct), so the methods test the result before
// they use it.
JSVector* Receiver(js_State* J) { return static_cast<JSVector*>(js_touserdata(J, 0, kTag)); }

// The count comes in as 64 bits so that a sum of two counts reaches the limit check without
// wrapping. Elements gained by growing are not set here; the caller has to fill them.
void Resize(js_State* J, JSVector* v, uint64_t count) {
  if (count > kJSVectorMaxCount) js_rangeerror(J, "invalid vector size");
  v->elements = static_cast<double*>(JSHostRealloc(J, v->elements, count * sizeof(double)));
  v->count = static_cast<uint32_t>(count);
}

JSVector* NewRecord(js_State* J, int type, uint32_t count) {
  auto* v = static_cast<JSVector*>(JSHostRealloc(J, nullptr, sizeof(JSVector)));
  *v = JSVector{nullptr, 0, type};
  // A vector of size 0 has a record but no storage, so elements stays null and the methods must
  // test it apart from the record.
  if (count == 0) return v;
  Resize(J, v, count);  // on failure the record goes with the state's memory
  std::fill(v->elements, v->elements + count, 0.0);
  return v;
}

void Finalize(js_State* J, void* data) {
  auto* v = static_cast<JSVector*>(data);
  // A vector without a record hands over null here. Otherwise the elements go first, since their
  // pointer is in the record.
  if (!v) return;
  JSHostFree(J, v->elements);
  JSHostFree(J, v);
}

// The Euclidean length: 3 and 4 give 5, and an empty vector gives 0.
double Norm(const JSVector& v) {
  double sum = 0;
  for (uint32_t i = 0; i < v.count; ++i) sum += v.elements[i] * v.elements[i];
  return std::sqrt(sum);
}

// Works on the stored doubles without ConvertJSVectorValue: 3 times 0.5 is kept as 1.5 in an
// integer vector too.
void Multiply(JSVector& v, double factor) {
  for (uint32_t i = 0; i < v.count; ++i) v.elements[i] *= factor;
}

// An optional integer argument: its integer part when it is a number, else the default.
int64_t OptionalInt(js_State* J, int idx, int64_t fallback) {
  // Only a real number counts: a text such as "3" gives the default, and NaN gives 0.
  return js_isnumber(J, idx) ? IntegerPart(js_tonumber(J, idx)) : fallback;
}

void VecGet(js_State* J) {
  JSVector* v = Receiver(J);
  const int64_t i = v ? IndexArg(J, 1, v->count) : -1;
  if (i < 0 || !v->elements)
    js_pushundefined(J);
  else
    js_pushnumber(J, v->elements[i]);
}

void VecSet(js_State* J) {
  JSVector* v = Receiver(J);
  // An index out of range arrives as -1, which SetJSVectorElement ignores.
  if (v) SetJSVectorElement(v, IndexArg(J, 1, v->count), js_tonumber(J, 2));
  js_pushundefined(J);
}

// Ascending on <, equal elements in their order, as an insertion sort leaves them: nothing
// moves across a NaN (no comparison with it holds), so each run between NaNs is sorted alone.
void VecSort(js_State* J) {
  JSVector* v = Receiver(J);
  if (v && v->elements) {
    double* const end = v->elements + v->count;
    for (double* first = v->elements; first < end;) {
      // The elements 3, 1, NaN, 2, 0 become 1, 3, NaN, 0, 2: the run before the NaN and the run
      // after it are sorted separately.
      double* last = std::find_if(first, end, [](double x) { return std::isnan(x); });
      std::stable_sort(first, last);
      first = last + 1;
    }
  }
  js_pushundefined(J);
}

void VecScale(js_State* J) {
  JSVector* v = Receiver(J);
  const double factor = js_tonumber(J, 1);
  // A factor of 0 leaves the elements as they are.
  if (v && factor != 0) Multiply(*v, factor);
  js_pushundefined(J);
}

void VecNorm(js_State* J) {
  JSVector* v = Receiver(J);
  if (v)
    js_pushnumber(J, Norm(*v));
  else
    js_pushundefined(J);
}

void VecSize(js_State* J) {
  JSVector* v = Receiver(J);
  if (v)
    js_pushnumber(J, v->count);
  else
    js_pushundefined(J);
}

void VecNormalize(js_State* J) {
  JSVector* v = Receiver(J);
  if (v) {
    const double norm = Norm(*v);
    // A zero or nearly zero vector is left unchanged instead of being divided by its tiny length;
    // a NaN norm fails the test as well.
    if (norm > 1e-10) Multiply(*v, 1 / norm);
  }
  js_pushundefined(J);
}

void VecReverse(js_State* J) {
  JSVector* v = Receiver(J);
  if (v && v->elements) std::reverse(v->elements, v->elements + v->count);
  js_pushundefined(J);
}

void VecShift(js_State* J) {
  JSVector* v = Receiver(J);
  if (!v) return js_pushundefined(J);
  if (!v->elements) return js_pushnumber(J, 0);
  const double first = v->elements[0];
  if (v->count > 1) {
    // The two ranges overlap, which memmove allows and memcpy does not. The storage keeps its
    // size; only the count drops.
    std::memmove(v->elements, v->elements + 1, (v->count - 1) * sizeof(double));
    --v->count;
  }
  js_pushnumber(J, first);
}

void VecUnshift(js_State* J) {
  JSVector* v = Receiver(J);
  if (v && v->elements) {
    const int top = js_gettop(J);
    uint32_t added = 0;
    // Counts the numbers first so that the storage grows once; arguments of other types are
    // skipped here and in the loop that writes them, and the two tests must agree.
    for (int a = 1; a < top; ++a) added += js_isnumber(J, a) ? 1 : 0;
    if (added) {
      // Taken before Resize changes the count. Adding 1 and 2 to the elements 5, 6 moves these two
      // up by 2 and gives 1, 2, 5, 6.
      const uint32_t old = v->count;
      Resize(J, v, uint64_t(old) + added);
      std::memmove(v->elements + added, v->elements, old * sizeof(double));
      uint32_t at = 0;
      for (int a = 1; a < top; ++a)
        if (js_isnumber(J, a)) v->elements[at++] = js_tonumber(J, a);
    }
  }
  js_pushundefined(J);
}

// Pushes a new vector of v's type holding v's elements from first to last inclusive.
JSVector* PushCopy(js_State* J, const JSVector& v, uint32_t first, uint32_t last) {
  // The empty record gets its object before its storage is requested, so that from then on
  // Finalize is responsible for it.
  JSVector* copy = NewRecord(J, v.type, 0);
  NewJSVectorObject(J, copy);
  // For an empty source the callers pass 0 and 0; the last test then fails and the copy stays
  // empty.
  if (v.elements && first <= last && last < v.count) {
    Resize(J, copy, uint64_t(last) - first + 1);
    std::memcpy(copy->elements, v.elements + first, copy->count * sizeof(double));
  }
  return copy;
}

void VecConcat(js_State* J) {
  JSVector* v = Receiver(J);
  if (!v) return js_pushundefined(J);
  // Read before PushCopy adds the result to the stack, so that the loop covers the arguments only.
  // The copy stays on top as the return value.
  const int top = js_gettop(J);
  JSVector* copy = PushCopy(J, *v, 0, v->count ? v->count - 1 : 0);
  for (int a = 1; a < top && copy->elements; ++a) {
    if (js_isnumber(J, a)) {
      Resize(J, copy, uint64_t(copy->count) + 1);
      copy->elements[copy->count - 1] = js_tonumber(J, a);
    } else if (js_isuserdata(J, a, kTag)) {
      const auto* other = static_cast<JSVector*>(js_touserdata(J, a, kTag));
      if (!other || !other->count) continue;
      // The other vector may be the receiver itself, but it is not the copy, so resizing the copy
      // does not move the elements read here.
      const uint32_t old = copy->count;
      Resize(J, copy, uint64_t(old) + other->count);
      std::memcpy(copy->elements + old, other->elements, other->count * sizeof(double));
    }
  }
}

void VecSlice(js_State* J) {
  JSVector* v = Receiver(J);
  if (!v) return js_pushundefined(J);
  const int64_t start = std::max<int64_t>(0, OptionalInt(J, 1, 0));
  int64_t end = OptionalInt(J, 2, -1);
  if (end < 0) end = int64_t(v->count) - 1;
  // Both ends are inclusive: of 10, 20, 30, 40, slice(1, 2) gives 20, 30. A negative end means the
  // last element. When the end is out of range, or the start is not below it, the whole vector is
  // copied.
  if (end >= int64_t(v->count) || start >= end)
    PushCopy(J, *v, 0, v->count ? v->count - 1 : 0);
  else
    PushCopy(J, *v, uint32_t(start), uint32_t(end));
}

void VecFill(js_State* J) {
  JSVector* v = Receiver(J);
  if (v && v->elements) {
    const double x = js_tonumber(J, 1);
    // The range is inclusive as in VecSlice, but when it does not fit, nothing is filled. The
    // value is stored as given, without conversion to the element type.
    const int64_t start = std::max<int64_t>(0, OptionalInt(J, 2, 0));
    int64_t end = OptionalInt(J, 3, -1);
    if (end < 0) end = int64_t(v->count) - 1;
    if (end < int64_t(v->count) && start < end)
      std::fill(v->elements + start, v->elements + end + 1, x);
  }
  js_pushundefined(J);
}

void VecType(js_State* J) {
  JSVector* v = Receiver(J);
  if (v)
    js_pushstring(J, JSVectorTypeName(v->type));
  else
    js_pushundefined(J);
}

// Without an argument the vector gets no record, and its methods mostly give undefined. A size of
// 2.9 makes two zeros; any value that is not a number becomes -1 and so ends in the range error,
// as do NaN and infinity.
template <int Type>
void Construct(js_State* J) {
  if (js_isundefined(J, 1)) return NewJSVectorObject(J, nullptr);
  const double size = js_isnumber(J, 1) ? std::trunc(js_tonumber(J, 1)) : -1;
  if (!(size >= 0 && size <= kJSVectorMaxCount)) js_rangeerror(J, "invalid vector size");
  NewJSVectorObject(J, NewRecord(J, Type, static_cast<uint32_t>(size)));
}

struct Constructor {
  const char* name;
  js_CFunction function;
};
const Constructor kConstructors[] = {
    {"Float64Vector", JSGuarded<Construct<kJSFloat64>>},
    {"Float32Vector", JSGuarded<Construct<kJSFloat32>>},
    {"Int32Vector", JSGuarded<Construct<kJSInt32>>},
    {"Int16Vector", JSGuarded<Construct<kJSInt16>>},
    {"Int8Vector", JSGuarded<Construct<kJSInt8>>},
    {"UInt32Vector", JSGuarded<Construct<kJSUInt32>>},
    {"UInt16Vector", JSGuarded<Construct<kJSUInt16>>},
    {"UInt8Vector", JSGuarded<Construct<kJSUInt8>>},
};

struct Method {
  const char* name;
  js_CFunction function;
  int length;
};
const Method kMethods[] = {
    {"get", JSGuarded<VecGet>, 1},         {"set", JSGuarded<VecSet>, 2},
    {"sort", JSGuarded<VecSort>, 0},       {"scale", JSGuarded<VecScale>, 1},
    {"norm", JSGuarded<VecNorm>, 0},       {"size", JSGuarded<VecSize>, 0},
    {"normalize", JSGuarded<VecNormalize>, 0}, {"reverse", JSGuarded<VecReverse>, 0},
    {"shift", JSGuarded<VecShift>, 0},     {"unshift", JSGuarded<VecUnshift>, 1},
    {"concat", JSGuarded<VecConcat>, 1},   {"slice", JSGuarded<VecSlice>, 1},
    {"fill", JSGuarded<VecFill>, 1},       {"type", JSGuarded<VecType>, 0},
};

}  // namespace

const char* JSVectorTypeName(int type) {
  // Indexed by the values of JSVectorType, so a new type needs an entry here and in kSizes, and a
  // wider range check in both functions.
  static const char* const kNames[] = {"Uint8", "Int8",  "Uint16",  "Int16",
                                       "Uint32", "Int32", "Float32", "Float64"};
  return type >= 0 && type <= 7 ? kNames[type] : "";
}

int JSVectorElementSize(int type) {
  static const int kSizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
  return type >= 0 && type <= 7 ? kSizes[type] : 0;
}

// Integer types keep the low bits of the integer part (truncated toward zero).
double ConvertJSVectorValue(int type, double value) {
  // As UInt8, 300 becomes 44 (300 - 256); as Int8, 200 becomes -56; as UInt16, -1.7 is cut to -1
  // and becomes 65535. The two floating types use the value itself, not this integer part.
  const int64_t i = IntegerPart(value);
  switch (type) {
    case kJSUInt8: return static_cast<uint8_t>(i);
    case kJSInt8: return static_cast<int8_t>(i);
    case kJSUInt16: return static_cast<uint16_t>(i);
    case kJSInt16: return static_cast<int16_t>(i);
    case kJSUInt32: return static_cast<uint32_t>(i);
    case kJSInt32: return static_cast<int32_t>(i);
    case kJSFloat32: return static_cast<float>(value);
    default: return value;
  }
}

void RegisterJSVectorConstructors(js_State* J) {
  js_newobject(J);  // the prototype shared by all vectors
  js_setregistry(J, kTag);
  for (const Constructor& c : kConstructors) {
    // Fetched again in each round, because js_newcconstructor takes the prototype off the stack.
    // The same function serves calls with and without "new".
    js_getregistry(J, kTag);  // the constructor's prototype property
    js_newcconstructor(J, c.function, c.function, c.name, 1);
    js_defglobal(J, c.name, JS_DONTENUM);
  }
}

void NewJSVectorObject(js_State* J, JSVector* record) {
  // The prototype is in the registry only after RegisterJSVectorConstructors, which therefore has
  // to run first.
  js_getregistry(J, kTag);
  js_newuserdata(J, kTag, record, Finalize);
  // The methods are put on each vector object itself, not on the shared prototype.
  for (const Method& m : kMethods) AddJSMethod(J, m.name, m.function, m.length, false);
}

void MakeJSVector(js_State* J, const double* values, int count, int type) {
  JSVector* v = NewRecord(J, type, 0);
  // Pushed before the values are looked at, so that the caller finds a vector on the stack even
  // when there are none; it is then empty.
  NewJSVectorObject(J, v);
  if (!values || count <= 0) return;
  Resize(J, v, uint64_t(count));
  for (int i = 0; i < count; ++i) v->elements[i] = ConvertJSVectorValue(type, values[i]);
}

void SetJSVectorElement(JSVector* record, int64_t index, double value) {
  if (!record || !record->elements || index < 0 || index >= int64_t(record->count)) return;
  record->elements[index] = ConvertJSVectorValue(record->type, value);
}

namespace {

// Element i of the Array at k: 0 unless present and neither undefined nor null; a value that is
// no number is read from its text. Reading can run script code that raises: the array must not
// leak then.
void ReadNumberArray(js_State* J, int k, double* values, int n) {
  // Entered when the reading below raises: the array is freed first, because js_throw passes the
  // error on and does not return.
  if (JS_HOST_TRY(J)) {
    delete[] values;
    js_throw(J);
  }
  for (int i = 0; i < n; ++i) {
    // js_hasindex pushes the element only when it exists, so a hole has nothing to pop and keeps
    // the 0 set by the caller.
    if (!js_hasindex(J, k, i)) continue;
    if (js_isnumber(J, -1))
      values[i] = js_tonumber(J, -1);
    else if (!js_isundefined(J, -1) && !js_isnull(J, -1))
      platform::ParseDouble(js_tostring(J, -1), values[i]);
    js_pop(J, 1);
  }
  // Ends the protected section on the normal path; without it, a later error would jump back into
  // this finished function.
  js_endtry(J);
}

}  // namespace

double* GetJSNumberArray(js_State* J, int index, int* count) {
  *count = 0;
  const int k = index < 0 ? index + js_gettop(J) : index;  // elements are pushed while reading
  if (js_isuserdata(J, k, kTag)) {
    const auto* v = static_cast<JSVector*>(js_touserdata(J, k, kTag));
    if (!v || v->count == 0 || !v->elements) return nullptr;
    double* copy = new double[v->count];
    // The caller gets its own copy, so it can delete the array and is not affected by later
    // changes to the vector.
    std::memcpy(copy, v->elements, v->count * sizeof(double));
    *count = static_cast<int>(v->count);
    return copy;
  }
  if (!js_isobject(J, k)) js_typeerror(J, "not an array or vector");
  if (!js_isarray(J, k)) return nullptr;
  const int n = js_getlength(J, k);
  if (n <= 0) return nullptr;
  // The parentheses set all elements to 0, which ReadNumberArray relies on for holes, undefined
  // and null.
  double* values = new double[n]();
  ReadNumberArray(J, k, values, n);
  *count = n;
  return values;
}
