// CArray: the Array value, an ordered list of owned values of any kinds (Arrays included).
// With a field-name array (Strings, one per field) it is a structure record whose element i is
// the field named by entry i. Indexes are 0-based here.
#pragma once

#include <cstddef>

#include "script/values/CType.h"

class ZELT_API CArray : public CType {
 public:
  // What a new Array takes for each element: its place in the table and the Nil it starts as.
  static const std::size_t kElementBytes;

  CArray() : CType(kTypeArray) {}
  // Deep copy of the elements and of the field names.
  CArray(const CArray& other);
  explicit CArray(const wxVariant& v);
  // Replaces the elements by copies of the other's; the field names of this Array stay.
  CArray& operator=(const CArray& other);
  ~CArray() override;

  const void* data() const override { return nullptr; }
  int size() const override { return count_; }
  void* ptr() override { return nullptr; }
  // From an Array as the Array assignment above; other kinds fail as in CType.
  CType& operator=(const CType& other) override;
  CType* copy() const override;
  // {a,b,c} with each element's print.
  void print(std::ostream& out) const override;
  // The same with each element's printstr, stopping with "..." once size - 20 characters are
  // used, and never longer than size bytes with its terminator.
  void printstr(char* buffer, int size) const override;
  void get(std::istream&) override {}
  // 0 when the other is an Array of as many elements, equal one by one; else 1.
  int compare(const CType& other) const override;
  const char* name() const override { return "Array"; }
  int type() const override { return kTypeArray; }
  int empty() const override { return count_ == 0; }
  void negate() override;
  // The elements one after the other, nothing of the Array's own; the sum of their results.
  int Write(FILE* file) const override;
  int Writeb(FILE* file, const char* format) const override;
  // Null for no element, the element's own variant for one, else a list.
  wxVariant GetVariant() const override;
  // Clears the Array (field names too) and appends the variant's values.
  void SetVariant(const wxVariant& v) override;
  // Deletes the elements; the field names stay.
  void clear() override;

  // Clears the Array, drops its field names and fills it with n Nil values.
  void reset(int n);
  // Appends v and takes ownership of it.
  void add(CType* v);
  // The element at i; out of range "Wrong index in array [%d]", a null element
  // "Element not defined [%d]", and then the Array itself.
  CType& operator[](int i);
  // The element of the named field (the Array itself when there is none).
  CType& operator[](const char* field);
  // Position of the field; -1 after "No structure in array [%s]" or "Field not found ".
  int index(const char* field) const;
  // Puts v (owned from now on) at 0 <= i < size() and hands back the element that was there,
  // which the caller releases; out of range nothing changes and v itself comes back.
  CType* Replace(int i, CType* v);
  // Deletes the element at i: 0, or 1 after "Wrong index in array [%d]".
  int remove(int i);
  // Every element is a float vector (true for an empty Array).
  bool IsMatrix() const;
  // Every element is a float vector as long as the Array (true for an empty Array).
  bool IsSquareMatrix() const;
  // Whether every element of the row (an Array) has the type of its first, which goes to type.
  bool CheckSameType(int row, int& type) const;
  // Whether every element of every non-empty row has one type, which goes to type (-1 if none).
  bool CheckAllSameType(int& type) const;
  // Appends the values of a variant: bool, char, double, long, string, datetime (as its text),
  // arrstring (one String per entry), and the items of a list, flattened.
  void AddVariant(const wxVariant& v);

  // The element pointer at i, or null (no message).
  CType* At(int i) const { return i >= 0 && i < count_ ? elements_[i] : nullptr; }
  // The field-name array, or null for a plain Array.
  CArray* FieldNames() const { return fieldNames_; }
  // Makes the Array a record with these field names (owned; null makes it a plain Array).
  void SetFieldNames(CArray* names);

 private:
  int32_t count_ = 0;
  CArray* fieldNames_ = nullptr;
  CType** elements_ = nullptr;
  // Room of elements_: appending grows it geometrically so that building an Array one element
  // at a time stays linear.
  int32_t capacity_ = 0;
};
