/*
 * Holds a text in a heap buffer that the object owns and that Assign replaces. length_ counts the
 * stored bytes, including the closing zero when terminated_ is set; Assign adds one more zero
 * beyond them, so that C string calls also stop on fixed-length text. Printing, searching,
 * reversing, number conversion and file output end at the first zero byte, while size(), the
 * comparison with a C string and the padding methods go by the stored length. After clear() there
 * is no buffer at all, which is why the methods test for null.
 */
#include "script/values/CString.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "platform/Numbers.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/OutOfMemory.h"
#include "script/RunTimeError.h"

CString::CString(const char* text, int length) : CType(kTypeString) {
  // A length of 0 means that text is zero-terminated and gets measured: "abc" is stored as 4
  // bytes. A positive length takes exactly that many bytes and counts no terminator, so "abc" with
  // 3 is stored as 3 bytes.
  if (!text || length < 0) {
    Assign("", 1);
  } else if (length == 0) {
    Assign(text, int(strlen(text)) + 1);
  } else {
    Assign(text, length);
    terminated_ = 0;
  }
}

CString::CString(int length) : CType(kTypeString) {
  // Without a source, Assign fills the requested bytes with zeros.
  Assign(nullptr, std::max(length, 0));
}

CString::CString(const CString& other) : CType(other), terminated_(other.terminated_) {
  if (other.buffer_) Assign(other.buffer_, other.length_);
}

CString& CString::operator=(const CString& other) {
  if (this == &other) return *this;
  if (other.buffer_) {
    Assign(other.buffer_, other.length_);
  } else {
    delete[] buffer_;
    buffer_ = nullptr;
    length_ = 0;
  }
  // Assign does not touch this flag, so it has to be copied along with the length.
  terminated_ = other.terminated_;
  return *this;
}

CString::~CString() {
  delete[] buffer_;
}

// The new block is filled before the old one is deleted, so bytes may point into the current
// buffer. The final zero at fresh[n] is not part of length_.
void CString::Assign(const char* bytes, int n) {
  n = std::max(n, 0);
  RequireMemory(size_t(n) + 1, "Not enough memory to make a text of %lld characters", n);
  char* fresh = new (std::nothrow) char[size_t(n) + 1];
  if (!fresh) ThrowOutOfMemory("Not enough memory to make a text of %lld characters", n);
  if (bytes)
    memcpy(fresh, bytes, size_t(n));
  else
    memset(fresh, 0, size_t(n));
  fresh[n] = 0;
  delete[] buffer_;
  buffer_ = fresh;
  length_ = n;
}

int CString::size() const {
  // After clear() length_ is 0 while terminated_ can still be set; the lower bound then gives 0
  // instead of -1.
  return std::max(length_ - terminated_, 0);
}

int CString::TextBytes() const {
  return std::max(length_ - terminated_, 0);
}

CType& CString::operator=(const CType& other) {
  const CString* text = dynamic_cast<const CString*>(&other);
  // A text of another size needs a new buffer, so it takes the CString assignment, which also
  // copies terminated_. Equal sizes, self-assignment and other kinds go to the base class.
  if (text && text != this && text->size() != size()) {
    *this = *text;
    return *this;
  }
  return CType::operator=(other);
}

bool CString::operator<(const CType& other) const {
  // Texts are ordered as numbers, so "10" is greater than "9".
  return IsOrderedByValue(other.type()) && value() < other.value();
}

bool CString::operator>(const CType& other) const {
  return IsOrderedByValue(other.type()) && value() > other.value();
}

CType* CString::copy() const {
  return CopyMarks(new CString(*this));
}

void CString::print(std::ostream& out) const {
  if (buffer_) out << buffer_;
}

void CString::printstr(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  platform::CopyBounded(buffer, size_t(size), buffer_ ? buffer_ : "");
}

void CString::get(std::istream& in) {
  // Reads at most as many bytes as the text already has, so the size must be set beforehand. Short
  // input leaves the remaining old bytes in place.
  if (buffer_) in.read(buffer_, size());
}

const char* CString::s(char* buffer) const {
  // Hands out the object's own buffer, so the pointer lasts only until the text is reassigned,
  // cleared or destroyed.
  if (!buffer && terminated_ && buffer_) return buffer_;
  char* to = buffer ? buffer : SharedText();
  if (!buffer_) {
    to[0] = 0;
    return to;
  }
  // A caller's buffer gets the full text and needs room for length_ + 1 bytes. The shared one is
  // cut to kValueTextSize - 1, which leaves space for the zero that is added when the copied bytes
  // do not end in the terminator.
  int n = length_;
  if (!buffer) n = std::min(n, kValueTextSize - 1);
  memcpy(to, buffer_, size_t(n));
  if (!terminated_ || n < length_) to[n] = 0;
  return to;
}

int CString::empty() const {
  // A zero first byte is enough, so a text made with only a length is empty although its size is
  // not 0.
  return !buffer_ || buffer_[0] == 0;
}

void CString::negate() {
  if (!buffer_) return;
  // Reverses the characters before the first zero byte, so "abc" becomes "cba". An empty text
  // returns early and keeps its stored length.
  const size_t chars = strlen(buffer_);
  if (chars == 0) return;
  std::string reversed(buffer_, chars);
  std::reverse(reversed.begin(), reversed.end());
  Assign(reversed.c_str(), int(chars) + 1);
}

double CString::value() const {
  return buffer_ ? platform::CAtof(buffer_) : 0.0;
}

int CString::Write(FILE* file) const {
  if (!file || !buffer_) return 0;
  const size_t chars = strlen(buffer_);
  // The terminator is not written, and an empty text writes nothing and returns 0.
  return chars > 0 && fwrite(buffer_, chars, 1, file) == 1 ? 1 : 0;
}

int CString::Writeb(FILE* file, const char*) const {
  return Write(file);
}

wxVariant CString::GetVariant() const {
  return wxVariant(platform::ToWx(buffer_ ? buffer_ : ""));
}

void CString::SetVariant(const wxVariant& v) {
  const std::string text = platform::FromWx(v.MakeString());
  Assign(text.c_str(), int(text.size()) + 1);
}

void CString::clear() {
  delete[] buffer_;
  buffer_ = nullptr;
  length_ = 0;
}

CString& CString::operator=(const char* text) {
  if (!text) text = "";
  const int n = int(strlen(text)) + 1;
  // With an equal length the buffer is reused, and memmove copes with a text that points into it.
  if (buffer_ && n == length_)
    memmove(buffer_, text, size_t(n));
  else
    Assign(text, n);
  return *this;
}

int CString::operator==(const char* text) const {
  if (!text) return 0;
  const size_t n = strlen(text);
  if (size_t(size()) != n) return 0;
  // The test for 0 comes first because a cleared text has no buffer to compare; it equals "".
  return n == 0 || memcmp(buffer_, text, n) == 0 ? 1 : 0;
}

int CString::CharPos(char c) const {
  if (!buffer_) return -1;
  // strchr also finds the closing zero, so looking for 0 in "abc" gives 3.
  const char* at = strchr(buffer_, c);
  return at ? int(at - buffer_) : -1;
}

char& CString::operator[](int i) {
  if (buffer_ && i >= 0 && i < length_) return buffer_[i];
  static char spare;
  // All bad indexes share this one character; resetting it hides whatever an earlier caller wrote
  // through the reference.
  spare = 0;
  ctRunTimeError(wxString::Format(wxGetTranslation("Error in string index : %d"), i));
  return spare;
}

CString& CString::left(char pad) {
  const int n = TextBytes();  // a terminator stays where it is
  if (!buffer_ || n == 0) return *this;
  int blanks = 0;
  while (blanks < n && buffer_[blanks] == ' ') ++blanks;
  if (blanks < n) {
    // The ranges overlap, hence memmove. With the pad '*', a fixed-length "  ab" becomes "ab**".
    memmove(buffer_, buffer_ + blanks, size_t(n - blanks));
    memset(buffer_ + n - blanks, pad, size_t(blanks));
  }
  // Also pads trailing blanks and zero bytes, so an all-blank text, which skips the shift above,
  // is filled completely.
  for (int i = n - 1; i >= 0 && (buffer_[i] == ' ' || buffer_[i] == 0); --i) buffer_[i] = pad;
  return *this;
}

CString& CString::right(char pad) {
  const int n = length_;
  if (!buffer_ || n == 0) return *this;
  int blanks = 0;
  while (blanks < n && buffer_[n - 1 - blanks] == ' ') ++blanks;
  if (blanks < n) {
    // Shifts the text over its trailing blanks and pads the front: a fixed-length "ab  " with '*'
    // becomes "**ab".
    memmove(buffer_ + blanks, buffer_, size_t(n - blanks));
    memset(buffer_, pad, size_t(blanks));
  }
  return *this;
}
