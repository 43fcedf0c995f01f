/*
 * Implements both vector kinds once, as a template over the element type, with ElementTraits
 * supplying what differs: conversion, text form, byte layout and variant kind. Storage is replaced
 * only through reset, which frees the old elements and allocates zeroed ones, so assignment,
 * construction and SetVariant call it first and then fill length_ elements. Conversions between
 * the kinds pass through double. The exported join functions at the end build a new vector with
 * the same conversion helper.
 */
#include "script/values/CVector.h"

#include <wx/intl.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/Numbers.h"
#include "platform/TextCase.h"
#include "script/values/NumberConvert.h"
#include "script/values/NumberText.h"
#include "script/OutOfMemory.h"
#include "script/RunTimeError.h"
#include "script/files/ScriptFiles.h"

namespace {

constexpr char kVectorMemory[] = "Not enough memory to make a vector of %lld elements";
// printstr stops adding elements once the text is this close to the end of the buffer.
constexpr int kPrintMargin = 20;
// Significant digits of an FVector element in printstr.
constexpr int kVectorDigits = 5;

// What differs between the two element types.
template <typename T>
struct ElementTraits;

template <>
struct ElementTraits<double> {
  static constexpr const char* kRawKeyword = "FLOAT64";
  static constexpr const char* kIndexError = "Wrong index in Float Vector [%d]";
  static double FromDouble(double x) { return x; }
  static double Negated(double x) { return -x; }
  static std::string Text(double x) {
    char text[32];
    FormatSignificant(x, kVectorDigits, text, sizeof text);
    return text;
  }
  static void Store(unsigned char* to, double x) {
    platform::StoreF64(to, x, platform::ByteOrder::Little);
  }
  static int WriteTyped(FILE* file, const char* format, double x) {
    return _WriteFloat(file, format, x);
  }
  static wxVariant Variant(double x) { return wxVariant(x); }
  // Whole numbers are accepted too, so a list mixing long and double items fills an FVector; for
  // other kinds x stays untouched and the caller skips the item.
  static bool FromVariant(const wxVariant& item, double& x) {
    const wxString kind = item.GetType();
    if (kind == "double")
      x = item.GetDouble();
    else if (kind == "long")
      x = double(item.GetLong());
    else
      return false;
    return true;
  }
};

template <>
struct ElementTraits<int32_t> {
  static constexpr const char* kRawKeyword = "INT32";
  static constexpr const char* kIndexError = "Wrong index in Int Vector [%d]";
  static int32_t FromDouble(double x) { return TruncateToInt32(x); }
  // Subtracting as unsigned avoids signed overflow: -2147483648 has no positive counterpart in 32
  // bits and stays -2147483648.
  static int32_t Negated(int32_t v) { return int32_t(0u - uint32_t(v)); }  // wraps around
  static std::string Text(int32_t v) { return std::to_string(v); }
  static void Store(unsigned char* to, int32_t v) {
    platform::StoreI32(to, v, platform::ByteOrder::Little);
  }
  static int WriteTyped(FILE* file, const char* format, int32_t v) {
    return _WriteInt(file, format, v);
  }
  static wxVariant Variant(int32_t v) { return wxVariant(long(v)); }
  static bool FromVariant(const wxVariant& item, int32_t& v) {
    if (item.GetType() != "long") return false;
    v = int32_t(item.GetLong());
    return true;
  }
};

// Copies n elements of another type, converting each.
template <typename To, typename From>
void ConvertInto(To* to, const From* from, int n) {
  // A double holds every int32_t exactly, so integers survive the detour. Towards integers 2.9
  // becomes 2, -2.9 becomes -2, 1e10 stops at 2147483647 and NaN becomes 0.
  for (int i = 0; i < n; ++i) to[i] = ElementTraits<To>::FromDouble(double(from[i]));
}

}  // namespace

template <typename Derived, typename T>
CVectorOf<Derived, T>::CVectorOf(int typeCode, int length) : CType(typeCode) {
  reset(length);
}

template <typename Derived, typename T>
CVectorOf<Derived, T>::CVectorOf(const CVectorOf& other) : CType(other) {
  reset(other.length_);
  if (length_ > 0) memcpy(elements_, other.elements_, sizeof(T) * size_t(length_));
}

template <typename Derived, typename T>
CVectorOf<Derived, T>::~CVectorOf() {
  // Only the elements are released here; the variable name is freed by the CType destructor that
  // runs afterwards.
  clear();
}

template <typename Derived, typename T>
Derived& CVectorOf<Derived, T>::Assign(const CVectorOf& other) {
  // Without this test a self-assignment would free the elements in reset before they could be
  // copied.
  if (this != &other) {
    reset(other.length_);
    if (length_ > 0) memcpy(elements_, other.elements_, sizeof(T) * size_t(length_));
  }
  return static_cast<Derived&>(*this);
}

template <typename Derived, typename T>
CType& CVectorOf<Derived, T>::operator=(const CType& other) {
  // The same class is tried first because its elements can be copied as bytes. It also catches
  // self-assignment, so the conversions below always read from a different object than the one
  // they reset.
  if (const Derived* same = dynamic_cast<const Derived*>(&other)) return Assign(*same);
  if (const CFVector* f = dynamic_cast<const CFVector*>(&other)) {
    reset(f->Length());
    ConvertInto(elements_, f->Elements(), length_);
    return *this;
  }
  if (const CIVector* v = dynamic_cast<const CIVector*>(&other)) {
    reset(v->Length());
    ConvertInto(elements_, v->Elements(), length_);
    return *this;
  }
  // The type codes differ here, so the base class reports the error and leaves this vector as it
  // was.
  return CType::operator=(other);
}

template <typename Derived, typename T>
CType* CVectorOf<Derived, T>::copy() const {
  Derived* c = new Derived(static_cast<const Derived&>(*this));
  // CopyMarks is not used because it would pass on the saved flag as well.
  if (varName_) c->SetVarName(varName_);
  return c;
}

template <typename Derived, typename T>
void CVectorOf<Derived, T>::print(std::ostream& out) const {
  out << '[';
  for (int i = 0; i < length_; ++i) {
    if (i > 0) out << ", ";
    out << elements_[i];
  }
  out << "] ";
}

template <typename Derived, typename T>
void CVectorOf<Derived, T>::printstr(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  std::string text = "[";
  for (int i = 0; i < length_; ++i) {
    // The margin leaves room for one more element, its separator and the closing "...]". With size
    // 64 elements are added while the text is shorter than 44 characters; with size 21 or less a
    // non-empty vector gives just "[...]" before the final cut.
    if (int(text.size()) >= size - kPrintMargin) {
      text += "...";
      break;
    }
    text += ElementTraits<T>::Text(elements_[i]);
    if (i != length_ - 1) text += ", ";
  }
  text += ']';
  platform::CopyBounded(buffer, size_t(size), text.c_str());
}

template <typename Derived, typename T>
int CVectorOf<Derived, T>::compare(const CType& other) const {
  const Derived* same = dynamic_cast<const Derived*>(&other);
  // Differences give 1, not the -1 of CType::compare, and the result says nothing about order.
  if (!same || same->length_ != length_) return 1;
  for (int i = 0; i < length_; ++i)
    if (!(elements_[i] == same->elements_[i])) return 1;
  return 0;
}

template <typename Derived, typename T>
void CVectorOf<Derived, T>::negate() {
  for (int i = 0; i < length_; ++i) elements_[i] = ElementTraits<T>::Negated(elements_[i]);
}

template <typename Derived, typename T>
int CVectorOf<Derived, T>::Write(FILE* file) const {
  if (!file) return 0;
  int written = 0;
  unsigned char bytes[sizeof(T)];
  for (int i = 0; i < length_; ++i) {
    ElementTraits<T>::Store(bytes, elements_[i]);
    // fwrite returns 1 for an element written whole and 0 otherwise, so the sum counts elements,
    // not bytes.
    written += int(fwrite(bytes, sizeof bytes, 1, file));
  }
  return written;
}

template <typename Derived, typename T>
int CVectorOf<Derived, T>::Writeb(FILE* file, const char* format) const {
  if (!file || length_ == 0) return 0;
  // The elements are encoded into one block first, so that a single fwrite stores them and its
  // return value is already the element count.
  if (format && platform::EqualNoCase(format, ElementTraits<T>::kRawKeyword)) {
    std::vector<unsigned char> bytes(sizeof(T) * size_t(length_));
    for (int i = 0; i < length_; ++i) ElementTraits<T>::Store(&bytes[sizeof(T) * i], elements_[i]);
    return int(fwrite(bytes.data(), sizeof(T), size_t(length_), file));
  }
  const bool text = format && platform::EqualNoCase(format, "CHAR");
  int written = 0;
  for (int i = 0; i < length_; ++i) {
    written += ElementTraits<T>::WriteTyped(file, format, elements_[i]);
    // The line feed separates elements and is not counted in the result: three elements give two
    // line feeds and none at the end.
    if (text && i != length_ - 1) fputc('\n', file);
  }
  return written;
}

template <typename Derived, typename T>
wxVariant CVectorOf<Derived, T>::GetVariant() const {
  wxVariant list;
  // Append needs a list variant; this also makes an empty vector come out as an empty list instead
  // of a null variant.
  list.NullList();
  for (int i = 0; i < length_; ++i) list.Append(ElementTraits<T>::Variant(elements_[i]));
  return list;
}

template <typename Derived, typename T>
void CVectorOf<Derived, T>::SetVariant(const wxVariant& v) {
  if (v.GetType() != "list") return;
  reset(int(v.GetCount()));
  int next = 0;
  // An item that does not fit leaves next where it is, so accepted items close up and the tail
  // keeps the zeros from reset. For an IVector the list 1.5, "a", 2 gives [2, 0, 0]; for an
  // FVector it gives [1.5, 2, 0].
  for (size_t k = 0; k < v.GetCount() && next < length_; ++k)
    if (ElementTraits<T>::FromVariant(v[k], elements_[next])) ++next;
}

template <typename Derived, typename T>
void CVectorOf<Derived, T>::clear() {
  // Unlike CType::clear this keeps the variable name, so a vector that is resized or assigned
  // through reset stays attached to its variable. Null pointer and zero length make a repeated
  // call harmless.
  delete[] elements_;
  elements_ = nullptr;
  length_ = 0;
}

template <typename Derived, typename T>
void CVectorOf<Derived, T>::reset(int n) {
  clear();
  if (n <= 0) return;
  RequireMemory(sizeof(T) * size_t(n), kVectorMemory, n);
  // The trailing parentheses zero the elements. length_ is set only after the allocation
  // succeeded, so a failure leaves an empty vector; the previous elements are already gone by
  // then.
  elements_ = new (std::nothrow) T[size_t(n)]();
  if (!elements_) ThrowOutOfMemory(kVectorMemory, n);
  length_ = n;
}

template <typename Derived, typename T>
void CVectorOf<Derived, T>::Init(T start, T step) {
  if (!elements_) return;
  // The sum is kept as a double so that an IVector stops at the end of its range rather than
  // overflowing: start 2147483646 with step 1 gives 2147483646, 2147483647, 2147483647. In an
  // FVector the rounding errors of the additions accumulate.
  double running = double(start);
  for (int i = 0; i < length_; ++i) {
    elements_[i] = ElementTraits<T>::FromDouble(running);
    running += double(step);
  }
}

template <typename Derived, typename T>
T& CVectorOf<Derived, T>::operator[](int i) const {
  if (i >= 0 && i < length_) return elements_[i];
  ctRunTimeError(wxString::Format(wxGetTranslation(ElementTraits<T>::kIndexError), i));
  if (length_ > 0) return elements_[0];
  static T spare;
  // The spare is shared by all empty vectors of this element type and handed out by reference, so
  // a value written to it earlier must be wiped.
  spare = 0;
  return spare;
}

// The member bodies are visible only here and the header declares these instantiations extern, so
// other sources link against the two generated below.
template class CVectorOf<CFVector, double>;
template class CVectorOf<CIVector, int32_t>;

namespace {

template <typename Result, typename A, typename B>
Result* Join(const A* first, const B* second) {
  const int n1 = first ? first->Length() : 0;
  const int n2 = second ? second->Length() : 0;
  // A vector counts its elements in 32 bits: a longer one cannot be made at all.
  if (int64_t(n1) + n2 > INT32_MAX)
    ThrowOutOfMemory(kVectorMemory, int64_t(n1) + n2);
  Result* joined = new Result(n1 + n2);
  using E = typename Result::Element;
  // Joining [1, 2] and [3] writes the first part at offset 0 and the second at offset n1 = 2. An
  // empty part is skipped, which also keeps a null argument from being dereferenced.
  if (n1 > 0) ConvertInto<E>(joined->Elements(), first->Elements(), n1);
  if (n2 > 0) ConvertInto<E>(joined->Elements() + n1, second->Elements(), n2);
  return joined;
}

}  // namespace

extern "C" {

CFVector* AddFVector(const CFVector* first, const CFVector* second) {
  return Join<CFVector>(first, second);
}

CIVector* AddIVector(const CIVector* first, const CIVector* second) {
  return Join<CIVector>(first, second);
}

CFVector* AddFIVector(const CFVector* first, const CIVector* second) {
  return Join<CFVector>(first, second);
}

}  // extern "C"
