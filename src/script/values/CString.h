// CString: a String value. In null-terminated mode (the usual one) the buffer holds the
// characters and a 0 byte and length counts both; in binary mode it holds exactly length bytes,
// 0 bytes included, and no terminator. size() is the number of characters in both modes.
//
// Whatever the mode, the buffer is allocated one byte longer than length and that byte is kept
// 0, so the text operations that stop at the first 0 byte never read past the buffer.
#pragma once

#include "script/values/CType.h"

class ZELT_API CString : public CType {
 public:
  // With length 0: null-terminated copy of text. With length > 0: binary, exactly that many
  // bytes of text. A null text, or a negative length, gives an empty null-terminated String.
  CString(const char* text = "", int length = 0);
  // Null-terminated, with room for length - 1 characters and the terminator, all 0.
  explicit CString(int length);
  CString(const CString& other);
  CString& operator=(const CString& other);
  ~CString() override;

  const void* data() const override { return buffer_; }
  int size() const override;
  void* ptr() override { return buffer_; }
  // From a String of another size: takes its length, mode and bytes. Of the same size: copies
  // the characters (a terminator stays). Other kinds fail as in CType.
  CType& operator=(const CType& other) override;
  // Compared as numbers: the text read as a decimal number.
  bool operator<(const CType& other) const override;
  bool operator>(const CType& other) const override;
  CType* copy() const override;
  // The characters up to the first 0 byte.
  void print(std::ostream& out) const override;
  void printstr(char* buffer, int size) const override;
  // Up to size() raw bytes into the existing buffer; length and mode do not change.
  void get(std::istream& in) override;
  const char* name() const override { return "String"; }
  int type() const override { return kTypeString; }
  // With no buffer: the own buffer of a null-terminated String, else the shared text buffer
  // (a binary String cut to kValueTextSize - 1 bytes) with a terminator added. With a buffer:
  // all length bytes are copied into it, so it must hold them.
  const char* s(char* buffer) const override;
  int empty() const override;
  // Reverses the characters up to the first 0 byte.
  void negate() override;
  double value() const override;
  // The characters up to the first 0 byte, no terminator.
  int Write(FILE* file) const override;
  int Writeb(FILE* file, const char* format) const override;
  wxVariant GetVariant() const override;
  void SetVariant(const wxVariant& v) override;
  // Frees the buffer: no buffer, length 0.
  void clear() override;

  operator const char*() const { return buffer_; }
  // Replaces the text (the buffer becomes strlen + 1 bytes); the mode flag stays as it is.
  CString& operator=(const char* text);
  // 1 when size() equals strlen(text) and those bytes are equal.
  int operator==(const char* text) const;
  // Index of c in the text up to its first 0 byte, -1 when absent or without buffer.
  int CharPos(char c) const;
  // The byte at i for 0 <= i < length (a terminator included); otherwise a shared spare byte
  // set to 0, after "Error in string index : %d".
  char& operator[](int i);
  // Left-justifies: leading blanks removed, the tail filled with pad.
  CString& left(char pad);
  // Right-justifies: trailing blanks removed, the head filled with pad. The terminator of a
  // null-terminated String is its last byte, so such a String does not move.
  CString& right(char pad);

  int Length() const { return length_; }
  int IsTerminated() const { return terminated_; }

 private:
  // Replaces the buffer by n bytes copied from bytes (zeros when null) plus the guard byte.
  void Assign(const char* bytes, int n);
  // The bytes that the justification and text operations work on.
  int TextBytes() const;

  char* buffer_ = nullptr;
  int32_t length_ = 0;
  int32_t terminated_ = 1;
};

// The length (characters and terminator) of a null-terminated String holding na and then nb
// characters, or -1 when it exceeds what a String's length can count.
inline int JoinedStringLength(size_t na, size_t nb) {
  constexpr size_t kMax = 2147483647;
  if (na >= kMax || nb >= kMax - na) return -1;
  return int(na + nb + 1);
}
