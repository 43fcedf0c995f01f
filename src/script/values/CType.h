// CType: every value a Zelt script computes, stores, passes or gets back from a host function.
// A value is a heap object owned by whoever holds its pointer (an expression node, a variable,
// an Array); duplicates are made with copy(). Values never throw: misuse goes through
// ctRunTimeError (reported only while debugging) and leaves the value in a defined state.
//
// The order of the virtual operations is part of the engine's exported layout (extension
// libraries call through these slots): every value class keeps it, new slots go at the end.
#pragma once

#include <wx/variant.h>

#include <cstdint>
#include <cstdio>
#include <iosfwd>

#include "script/ZeltExport.h"

// Type codes answered by type(). No value type has code 7; 11 is the script host's automation
// object (CController), which the engine treats like any other CType.
enum ZeltTypeCode {
  kTypeNil = 0,
  kTypeBool = 1,
  kTypeNumber = 2,
  kTypeReal = 3,
  kTypeString = 4,
  kTypeArray = 5,
  kTypeDate = 6,
  kTypeIVector = 8,
  kTypeFVector = 9,
  kTypeController = 11,
};

// True for the kinds that order themselves by numeric value: Bool, Number, Real and String.
inline bool IsOrderedByValue(int typeCode) {
  return typeCode >= kTypeBool && typeCode <= kTypeString;
}

// Size of the shared text buffer that s() fills when given no buffer, terminator included.
constexpr int kValueTextSize = 512;

class ZELT_API CType {
 public:
  explicit CType(int typeCode);
  // Copies the type code only: the copy has no variable name and is not marked saved.
  CType(const CType& other);

  virtual ~CType();
  virtual const void* data() const = 0;
  virtual int size() const = 0;
  virtual void* ptr() = 0;
  // Copies size() payload bytes from a value of the same type and size; otherwise leaves this
  // one unchanged and raises "Types or sizes of objects are not the same". Never converts.
  virtual CType& operator=(const CType& other);
  virtual bool operator<(const CType& other) const;
  virtual bool operator>(const CType& other) const;
  // A new value of the same class and payload, carrying the variable name (and saved flag).
  virtual CType* copy() const = 0;
  virtual void print(std::ostream& out) const = 0;
  // The value's text into buffer (size bytes, terminator included; nothing when null).
  virtual void printstr(char* buffer, int size) const = 0;
  virtual void get(std::istream& in) = 0;
  // Parses the value from text through get.
  virtual void read(const char* text);
  // -1 when types or sizes differ, else the byte order of the payloads (0 when equal).
  virtual int compare(const CType& other) const;
  virtual const char* name() const = 0;
  virtual int type() const = 0;
  // The print form in buffer, or in a shared buffer of kValueTextSize bytes when buffer is null
  // (valid until the next such call); cut to kValueTextSize - 1 characters.
  virtual const char* s(char* buffer) const;
  // 1 when every payload byte is 0.
  virtual int empty() const;
  virtual void negate();
  virtual double value() const;
  virtual bool ToClipBoard();
  virtual void ToTxt(std::ostream& out) const;
  // Raw payload to a file; the number of items written.
  virtual int Write(FILE* file) const;
  // Payload in the form of a file-format keyword ("INT16", "FLOAT64", "CHAR", ...).
  virtual int Writeb(FILE* file, const char* format) const;
  virtual void SetVarName(const char* name);
  virtual bool Saved() const;
  virtual void SetSaved(bool saved);
  virtual wxVariant GetVariant() const;
  virtual void SetVariant(const wxVariant& v);
  // Releases the payload but keeps the value usable; here the variable name.
  virtual void clear();

  // The type code given at construction, which type() answers for every value class: read on
  // the evaluation's hot paths without a virtual call.
  int GetTypeCode() const { return typeCode_; }
  // Name of the script variable holding the value, or null.
  const char* GetVarName() const { return varName_; }
  // Whether the value carries neither a variable name nor the saved flag, as a fresh one.
  // One test of both marks: it is read several times on every call of a function.
  bool Unmarked() const { return (reinterpret_cast<uintptr_t>(varName_) | uintptr_t(saved_)) == 0; }
  // Drops the variable name and the saved flag.
  void ClearMarks() { SetMarks(nullptr, false); }
  // For a value overwritten in place by src's payload: the variable name and saved flag that
  // src->copy() would carry (CopyMarks; a vector copy takes no saved flag, withSaved false).
  void TakeMarksOf(const CType& src, bool withSaved) {
    SetMarks(src.varName_, withSaved && src.saved_);
  }
  // The same for a copy of src made after src was given the name (an assignment names the
  // value it stores): that name, and src's saved flag when withSaved.
  void TakeMarksAs(const CType& src, const char* name, bool withSaved) {
    SetMarks(name, withSaved && src.saved_);
  }
  // Whether both values carry a variable name, the same one.
  bool HasVarNameOf(const CType& other) const {
    return varName_ && other.varName_ && SameVarName(varName_, other.varName_);
  }
  // The saved flag of src, for a value that already has src's variable name (HasVarNameOf):
  // then the value has the marks of src->copy().
  void TakeSavedOf(const CType& src) { saved_ = src.saved_; }
  // Takes over other's variable name, which other loses (the saved flag stays as it was): for a
  // value that replaces other in its variable, so that the name is not copied and released
  // again on every assignment.
  void AdoptVarName(CType& other);
  // Names are short: compared inline rather than through a library call on every assignment.
  static bool SameVarName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
  }

 protected:
  // Gives copy the variable name and saved flag of this value, when it has a name.
  CType* CopyMarks(CType* copy) const;
  // Name (null: none) and saved flag, as a fresh copy of a value with these marks has them.
  void SetMarks(const char* name, bool saved) {
    if (!name) {
      if (varName_) SetVarName(nullptr);
      saved_ = false;
      return;
    }
    if (!varName_ || !SameVarName(varName_, name)) SetVarName(name);
    saved_ = saved;
  }
  // The shared text buffer of s() and of the Bool parser.
  static char* SharedText();

  int typeCode_;
  char* varName_ = nullptr;
  bool saved_ = false;
};

// Writes the value with print.
ZELT_API std::ostream& operator<<(std::ostream& out, const CType& value);
