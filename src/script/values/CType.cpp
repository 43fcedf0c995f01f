/*
 * Gives value classes their default behaviour, built on the virtuals that each class supplies:
 * assignment and comparison work on the raw bytes behind ptr and data, while text output and
 * parsing go through print and get on string streams. The variable name is a heap string owned by
 * the value, and the functions at the end replace, move, copy or release it together with its
 * saved flag.
 */
#include "script/values/CType.h"

#include <wx/intl.h>

#include <cstring>
#include <locale>
#include <sstream>

#include "platform/TextCase.h"
#include "script/RunTimeError.h"

CType::CType(int typeCode) : typeCode_(typeCode) {}

CType::CType(const CType& other) : typeCode_(other.typeCode_) {}

CType::~CType() {
  delete[] varName_;
  varName_ = nullptr;
  typeCode_ = 0;
}

CType& CType::operator=(const CType& other) {
  if (this == &other) return *this;
  const int n = size();
  if (type() != other.type() || n != other.size()) {
    ctRunTimeError(wxGetTranslation("Types or sizes of objects are not the same"));
    return *this;
  }
  void* to = ptr();
  const void* from = other.data();
  if (n > 0 && to && from) memmove(to, from, size_t(n));
  return *this;
}

bool CType::operator<(const CType&) const {
  return false;
}
bool CType::operator>(const CType&) const {
  return false;
}

void CType::read(const char* text) {
  if (!text) return;
  std::istringstream in(text);
  // The classic locale keeps the decimal separator a point whatever the user's regional settings;
  // s() does the same for output, so text written there reads back.
  in.imbue(std::locale::classic());
  get(in);
}

int CType::compare(const CType& other) const {
  const int n = size();
  if (type() != other.type() || n != other.size()) return -1;
  const void* a = data();
  const void* b = other.data();
  if (n <= 0 || !a || !b) return 0;
  return memcmp(a, b, size_t(n));
}

char* CType::SharedText() {
  static char text[kValueTextSize];
  return text;
}

const char* CType::s(char* buffer) const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  print(out);
  char* to = buffer ? buffer : SharedText();
  platform::CopyBounded(to, kValueTextSize, out.str().c_str());
  return to;
}

int CType::empty() const {
  const unsigned char* bytes = static_cast<const unsigned char*>(data());
  const int n = size();
  for (int i = 0; bytes && i < n; ++i)
    if (bytes[i] != 0) return 0;
  return 1;
}

void CType::negate() {}
double CType::value() const {
  return 0.0;
}
bool CType::ToClipBoard() {
  return false;
}
void CType::ToTxt(std::ostream& out) const {
  print(out);
}
int CType::Write(FILE*) const {
  return 0;
}
int CType::Writeb(FILE*, const char*) const {
  return 0;
}

namespace {

// Every name buffer has room for at least this many bytes, terminator included, so that the
// short names of a script's variables replace each other in place.
constexpr size_t kNameRoom = 16;

}  // namespace

void CType::SetVarName(const char* name) {
  if (name == varName_) return;
  const size_t n = name ? strlen(name) : 0;
  // Assignments rename values pass after pass (x := y names y's value x, the next assignment
  // of y names it y again): a name that fits reuses the buffer.
  if (name && varName_ && (n < kNameRoom || n <= strlen(varName_))) {
    // The name may be a tail of varName_ itself, so the ranges can overlap and memcpy would not
    // do.
    memmove(varName_, name, n + 1);
    return;
  }
  // A name that points into the old buffer is never longer than the old name and was handled
  // above, so this delete cannot free the text copied below.
  delete[] varName_;
  varName_ = nullptr;
  if (!name) return;
  varName_ = new char[n < kNameRoom ? kNameRoom : n + 1];
  memcpy(varName_, name, n + 1);
}

void CType::AdoptVarName(CType& other) {
  // Adopting from itself would free the name and then keep the dangling pointer.
  if (&other == this) return;
  delete[] varName_;
  varName_ = other.varName_;
  other.varName_ = nullptr;
}

bool CType::Saved() const {
  return saved_;
}
void CType::SetSaved(bool saved) {
  saved_ = saved;
}
wxVariant CType::GetVariant() const {
  return wxVariant(0L);
}
void CType::SetVariant(const wxVariant&) {}

void CType::clear() {
  delete[] varName_;
  varName_ = nullptr;
}

CType* CType::CopyMarks(CType* copy) const {
  // The saved flag travels only with a name: an unnamed value marked saved yields an unmarked
  // copy.
  if (copy && varName_) {
    copy->SetVarName(varName_);
    copy->saved_ = saved_;
  }
  return copy;
}

std::ostream& operator<<(std::ostream& out, const CType& value) {
  value.print(out);
  return out;
}
