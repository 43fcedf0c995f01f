// The text built-ins of the core set: searching, cutting and trimming, case, and conversions
// between texts, numbers and byte codes. Texts are bytes read up to their first zero.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include <wx/intl.h>

#include "host/BuiltinCall.h"
#include "host/CoreBuiltins.h"
#include "script/RunTimeError.h"
#include "script/StopRequest.h"
#include "script/values/Values.h"

namespace core_builtins {

namespace {

CString* Text(XUserFunction* f, int i) {
  return static_cast<CString*>(builtin::Arg(f, i, kTypeString));
}

// The slot replaced by a fresh String of text.
void NewString(XUserFunction* f, const char* text) {
  delete f->value;
  f->value = new CString(text);
}

// Hexadecimal digits after the prefix, wrapping into 32 bits.
int32_t ReadHex(const char* digits) {
  uint32_t v = 0;
  for (; *digits; ++digits) {
    const char c = *digits;
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = v * 16 + uint32_t(d);
  }
  return int32_t(v);
}

// The longest leading number of text, read with the point as decimal separator whatever the
// locale.
double LeadingNumber(const char* text) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(text, nullptr, c);
}

template <typename Map>
int ChangeCase(XUserFunction* f, Map map) {
  CString* s = Text(f, 0);
  if (!s) return 1;
  // In place, as the argument's own text: a variable passed by reference takes the result.
  char* text = static_cast<char*>(s->ptr());
  for (char* c = text; c && *c && !StopRequestedAt(c - text); ++c) *c = map(*c);
  if (HostFunctionStopped()) return 1;
  *builtin::Result<CString>(f, kTypeString) = text ? text : "";
  return 0;
}

// left and right: the engine's justification with the zero pad on the argument's own text.
int Justify(XUserFunction* f, CString& (CString::*justify)(char)) {
  CString* s = Text(f, 0);
  if (!s) return 1;
  (s->*justify)('\0');
  NewString(f, builtin::Text(s).c_str());
  return 0;
}

}  // namespace

int Contains(XUserFunction* f) {
  CString* s = Text(f, 0);
  if (!s) return 1;
  CString* t = Text(f, 1);
  if (!t) return 1;
  const bool found = builtin::Text(s).find(builtin::Text(t)) != std::string::npos;
  *builtin::Result<CBool>(f, kTypeBool) = found ? 1 : 0;
  return 0;
}

int CharPos(XUserFunction* f) {
  CString* s = Text(f, 0);
  if (!s) return 1;
  const CType* c = f->Arg(1);
  char wanted = 0;
  if (c && c->type() == kTypeNil) {
    wanted = ' ';
  } else if (c && c->type() == kTypeNumber) {
    wanted = char(ToInt32(c->value()) & 0xFF);
  } else if (c && c->type() == kTypeString) {
    const char* text = static_cast<const char*>(c->data());
    wanted = text ? text[0] : 0;
  }
  *builtin::Result<CLong>(f, kTypeNumber) = wanted ? s->CharPos(wanted) : -1;
  return 0;
}

int Str(XUserFunction* f) {
  CType* v = builtin::AnyArg(f, 0);
  if (!v) return 1;
  const std::string text = v->s(nullptr);
  *builtin::Result<CString>(f, kTypeString) = text.c_str();
  return 0;
}

int Left(XUserFunction* f) {
  return Justify(f, &CString::left);
}

int Right(XUserFunction* f) {
  return Justify(f, &CString::right);
}

// Kept inside the text: a start past the end (or negative) gives the empty String, a length
// reaching past the end is cut there.
int Substring(XUserFunction* f) {
  CString* s = Text(f, 0);
  if (!s) return 1;
  CType* start = builtin::Arg(f, 1, kTypeNumber);
  if (!start) return 1;
  CType* length = builtin::Arg(f, 2, kTypeNumber);
  if (!length) return 1;
  const std::string text = builtin::Text(s);
  const int from = static_cast<CLong&>(*start), n = static_cast<CLong&>(*length);
  const bool inside = from >= 0 && n > 0 && size_t(from) < text.size();
  NewString(f, inside ? text.substr(size_t(from), size_t(n)).c_str() : "");
  return 0;
}

int AtoL(XUserFunction* f) {
  CLong* result = builtin::Result<CLong>(f, kTypeNumber);
  *result = 0;
  CType* s = f->Arg(0);
  if (!s || s->type() != kTypeString) return builtin::Fail("Wrong type in calling AtoL");
  const std::string text = builtin::Text(s);
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    *result = ReadHex(text.c_str() + 2);
  else
    *result = int32_t(std::strtoll(text.c_str(), nullptr, 10));
  return 0;
}

int AtoF(XUserFunction* f) {
  CDouble* result = builtin::Result<CDouble>(f, kTypeReal);
  *result = 0.0;
  CType* s = f->Arg(0);
  if (!s || s->type() != kTypeString) return builtin::Fail("Wrong type in calling AtoF");
  const std::string text = builtin::Text(s);
  // A whole number in either notation is read in the locale's; anything else by its leading
  // number in the point notation.
  wxString local = wxString::FromUTF8(text);
  local.Replace(".", wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER));
  double v = 0;
  if (!local.ToDouble(&v)) v = LeadingNumber(text.c_str());
  *result = v;
  return 0;
}

int Chr(XUserFunction* f) {
  CString* result = builtin::Result<CString>(f, kTypeString);
  CType* n = f->Arg(0);
  if (!n || n->type() != kTypeNumber) return builtin::Fail("Wrong type in calling Chr");
  const int32_t code = static_cast<CLong&>(*n);
  const char text[2] = {code >= 1 && code <= 254 ? char(code) : '\0', '\0'};
  *result = text;
  return 0;
}

// ASCII letters only: script text is UTF-8, whose other bytes must stay as they are.
int StrUpr(XUserFunction* f) {
  return ChangeCase(f, [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
}

int StrLwr(XUserFunction* f) {
  return ChangeCase(f, [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
}

int AsciiToByte(XUserFunction* f) {
  CString* s = Text(f, 0);
  if (!s) return 1;
  const std::string text = builtin::Text(s);
  CIVector* v = builtin::Result<CIVector>(f, kTypeIVector);
  v->reset(int(text.size()));
  for (size_t i = 0; i < text.size() && !StopRequestedAt(i); ++i) v->Elements()[i] = int8_t(text[i]);
  return HostFunctionStopped() ? 1 : 0;
}

int ByteToAscii(XUserFunction* f) {
  auto* v = static_cast<CIVector*>(builtin::Arg(f, 0, kTypeIVector));
  if (!v) return 1;
  std::string text;
  for (int i = 0; i < v->Length() && (v->Elements()[i] & 0xFF) != 0 && !StopRequestedAt(i); ++i)
    text += char(v->Elements()[i] & 0xFF);
  if (HostFunctionStopped()) return 1;
  *builtin::Result<CString>(f, kTypeString) = text.c_str();
  return 0;
}

}  // namespace core_builtins
