// The scalar values Nil, Bool, Number (32-bit integer) and Real (double).
//
// Bool, Number and Real order themselves against any Bool, Number, Real or String by numeric
// value (a String by its text read as a number); equality (compare) is byte-wise and needs the
// same type, so Bool 1 and Number 1 are not equal.
#pragma once

#include <cstdint>

#include "script/values/CType.h"
#include "script/values/ScalarSlots.h"

class ZELT_API CNil : public CType {
 public:
  static void* operator new(size_t size) { return scalar_slots::Take(size); }
  static void operator delete(void* p, size_t size) { scalar_slots::Give(p, size); }
  CNil() : CType(kTypeNil) {}
  CNil(const CNil& other) : CType(other) {}
  CNil& operator=(const CNil&) { return *this; }
  using CType::operator=;

  const void* data() const override { return &payload_; }
  int size() const override { return 1; }
  void* ptr() override { return &payload_; }
  CType* copy() const override;
  void print(std::ostream& out) const override;
  void printstr(char* buffer, int size) const override;
  void get(std::istream&) override {}
  const char* name() const override { return "Nil"; }
  int type() const override { return kTypeNil; }
  int empty() const override { return 1; }

 private:
  char payload_ = 0;
};

class ZELT_API CBool : public CType {
 public:
  static void* operator new(size_t size) { return scalar_slots::Take(size); }
  static void operator delete(void* p, size_t size) { scalar_slots::Give(p, size); }
  // Any integer is kept as given; every non-zero value is true.
  CBool(int v = 0) : CType(kTypeBool), v_(v) {}
  CBool(const CBool& other) : CType(other), v_(other.v_) {}
  CBool& operator=(const CBool& other) {
    v_ = other.v_;
    return *this;
  }
  CBool& operator=(int v) {
    v_ = v;
    return *this;
  }
  using CType::operator=;
  operator int() const { return v_; }

  const void* data() const override { return &v_; }
  int size() const override { return 4; }
  void* ptr() override { return &v_; }
  bool operator<(const CType& other) const override;
  bool operator>(const CType& other) const override;
  CType* copy() const override;
  void print(std::ostream& out) const override;
  void printstr(char* buffer, int size) const override;
  // A word: TRUE gives 1, FALSE 0 (any case); anything else 2 and "Bad initializer for boolean".
  void get(std::istream& in) override;
  const char* name() const override { return "Bool"; }
  int type() const override { return kTypeBool; }
  int empty() const override { return v_ == 0; }
  void negate() override { v_ = v_ == 0 ? 1 : 0; }
  double value() const override { return v_; }
  int Write(FILE* file) const override;
  int Writeb(FILE* file, const char* format) const override;
  wxVariant GetVariant() const override;
  void SetVariant(const wxVariant& v) override;

 private:
  int32_t v_;
};

class ZELT_API CLong : public CType {
 public:
  static void* operator new(size_t size) { return scalar_slots::Take(size); }
  static void operator delete(void* p, size_t size) { scalar_slots::Give(p, size); }
  CLong(int32_t v = 0) : CType(kTypeNumber), v_(v) {}
  CLong(const CLong& other) : CType(other), v_(other.v_) {}
  CLong& operator=(const CLong& other) {
    v_ = other.v_;
    return *this;
  }
  CLong& operator=(int32_t v) {
    v_ = v;
    return *this;
  }
  operator int32_t() const { return v_; }

  const void* data() const override { return &v_; }
  int size() const override { return 4; }
  void* ptr() override { return &v_; }
  // Takes the integer of a Number; any other kind fails as in CType.
  CType& operator=(const CType& other) override;
  bool operator<(const CType& other) const override;
  bool operator>(const CType& other) const override;
  CType* copy() const override;
  void print(std::ostream& out) const override;
  void printstr(char* buffer, int size) const override;
  void get(std::istream& in) override;
  const char* name() const override { return "Number"; }
  int type() const override { return kTypeNumber; }
  int empty() const override { return v_ == 0; }
  // Wraps around: the most negative integer stays as it is.
  void negate() override { v_ = int32_t(0u - uint32_t(v_)); }
  double value() const override { return v_; }
  int Write(FILE* file) const override;
  int Writeb(FILE* file, const char* format) const override;
  wxVariant GetVariant() const override;
  void SetVariant(const wxVariant& v) override;

 private:
  int32_t v_;
};

class ZELT_API CDouble : public CType {
 public:
  static void* operator new(size_t size) { return scalar_slots::Take(size); }
  static void operator delete(void* p, size_t size) { scalar_slots::Give(p, size); }
  CDouble(double v = 0.0) : CType(kTypeReal), v_(v) {}
  CDouble(const CDouble& other) : CType(other), v_(other.v_) {}
  CDouble& operator=(const CDouble& other) {
    v_ = other.v_;
    return *this;
  }
  CDouble& operator=(double v) {
    v_ = v;
    return *this;
  }
  using CType::operator=;
  operator double() const { return v_; }

  const void* data() const override { return &v_; }
  int size() const override { return 8; }
  void* ptr() override { return &v_; }
  bool operator<(const CType& other) const override;
  bool operator>(const CType& other) const override;
  CType* copy() const override;
  // With the stream's own settings (6 significant digits on a fresh stream).
  void print(std::ostream& out) const override;
  // With as many significant digits as the engine's number format.
  void printstr(char* buffer, int size) const override;
  void get(std::istream& in) override;
  const char* name() const override { return "Real"; }
  int type() const override { return kTypeReal; }
  int empty() const override { return v_ == 0.0; }
  void negate() override { v_ = -v_; }
  double value() const override { return v_; }
  int Write(FILE* file) const override;
  int Writeb(FILE* file, const char* format) const override;
  wxVariant GetVariant() const override;
  void SetVariant(const wxVariant& v) override;

 private:
  double v_;
};

static_assert(sizeof(CNil) <= scalar_slots::kSlotSize && sizeof(CBool) <= scalar_slots::kSlotSize &&
                  sizeof(CLong) <= scalar_slots::kSlotSize &&
                  sizeof(CDouble) <= scalar_slots::kSlotSize,
              "every scalar value fits in one slot");
