// The packed numeric vectors: CIVector (32-bit integers, type code 8) and CFVector (doubles,
// type code 9). They hold sampled data cheaply; an Array of FVectors serves as a matrix.
// size() is the element count. Both share their code through CVectorOf, which holds the
// length and the owned element array after the CType part.
#pragma once

#include <cstdint>

#include "script/values/CType.h"

template <typename Derived, typename T>
class ZELT_API CVectorOf : public CType {
 public:
  using Element = T;

  ~CVectorOf() override;

  const void* data() const override { return elements_; }
  int size() const override { return length_; }
  void* ptr() override { return elements_; }
  // From a vector of the same class: its length and elements. From the other vector kind:
  // its length and every element converted (a double is truncated toward zero). Other kinds
  // fail as in CType.
  CType& operator=(const CType& other) override;
  // Keeps the variable name; the copy is not marked saved.
  CType* copy() const override;
  // [a, b, c] followed by one blank.
  void print(std::ostream& out) const override;
  // [a, b, c] stopping with "..." once size - 20 characters are used.
  void printstr(char* buffer, int size) const override;
  // Reading a vector from text does nothing.
  void get(std::istream&) override {}
  // 0 when the other is a vector of this class with equal elements (a NaN equals nothing).
  int compare(const CType& other) const override;
  int empty() const override { return length_ == 0; }
  void negate() override;
  // Each element in its own little-endian layout; the number of elements written.
  int Write(FILE* file) const override;
  // The vector's own type ("FLOAT64" / "INT32") in one write; any other keyword element by
  // element through the number writer, "CHAR" with a line feed between elements.
  int Writeb(FILE* file, const char* format) const override;
  // A list variant of one double (long) variant per element.
  wxVariant GetVariant() const override;
  // From a list variant: as many elements as items, filled from the items that fit in order.
  void SetVariant(const wxVariant& v) override;
  void clear() override;

  // n zero elements (none for n <= 0).
  void reset(int n);
  // Element 0 = start, each next one the running sum of step (kept as a double).
  void Init(T start, T step);
  // The element at i; out of range an error and element 0 (a spare zero for an empty vector).
  T& operator[](int i) const;

  int Length() const { return length_; }
  T* Elements() const { return elements_; }

 protected:
  explicit CVectorOf(int typeCode, int length);
  CVectorOf(const CVectorOf& other);
  Derived& Assign(const CVectorOf& other);

  int32_t length_ = 0;
  T* elements_ = nullptr;
};

class ZELT_API CFVector : public CVectorOf<CFVector, double> {
 public:
  explicit CFVector(int length = 1) : CVectorOf(kTypeFVector, length) {}
  CFVector(const CFVector& other) : CVectorOf(other) {}
  CFVector& operator=(const CFVector& other) { return Assign(other); }
  using CVectorOf::operator=;

  const char* name() const override { return "FVector"; }
  int type() const override { return kTypeFVector; }
};

class ZELT_API CIVector : public CVectorOf<CIVector, int32_t> {
 public:
  explicit CIVector(int length = 1) : CVectorOf(kTypeIVector, length) {}
  CIVector(const CIVector& other) : CVectorOf(other) {}
  CIVector& operator=(const CIVector& other) { return Assign(other); }
  using CVectorOf::operator=;

  const char* name() const override { return "IVector"; }
  int type() const override { return kTypeIVector; }
};

extern template class CVectorOf<CFVector, double>;
extern template class CVectorOf<CIVector, int32_t>;

// Joins two vectors into a new one that the caller owns: the first one's elements, then the
// second one's (null counts as empty). AddFIVector converts the integers to doubles.
extern "C" {
ZELT_API CFVector* AddFVector(const CFVector* first, const CFVector* second);
ZELT_API CIVector* AddIVector(const CIVector* first, const CIVector* second);
ZELT_API CFVector* AddFIVector(const CFVector* first, const CIVector* second);
}
