/*
 * Fetches and checks a built-in's arguments and readies its value slot; a failure is raised as a
 * run-time error at once and comes back as null, or as 1 from Fail, for the callback to pass on.
 */
#include "host/BuiltinCall.h"

#include <wx/intl.h>

#include "script/RunTimeError.h"
#include "script/values/CScalars.h"

namespace builtin {

namespace {

CType* WrongArgument(XUserFunction* f) {
  const wxString message = wxGetTranslation("Wrong type or number of argument");
  RunTimeErrorFunction(message.utf8_str(), f->GetName() ? f->GetName() : "");
  return nullptr;
}

}  // namespace

CType* AnyArg(XUserFunction* f, int i) {
  if (f->Args() <= i) {
    RunTimeError("Wrong number of argument");
    return nullptr;
  }
  CType* v = f->Arg(i);
  return v ? v : WrongArgument(f);
}

CType* Arg(XUserFunction* f, int i, int typeCode) {
  if (f->Args() <= i) {
    RunTimeError("Wrong number of argument");
    return nullptr;
  }
  CType* v = f->Arg(i);
  // An empty slot and a value of another type raise the same error.
  return v && v->type() == typeCode ? v : WrongArgument(f);
}

std::string Text(const CType* s) {
  const char* text = static_cast<const char*>(s->data());
  if (!text) return std::string();
  // A negative size counts as 0, since the cast to size_t would turn it into a huge length.
  const std::string bytes(text, size_t(s->size() > 0 ? s->size() : 0));
  // A counted String may hold zero bytes: the name ends at the first one, as a C text would.
  return bytes.substr(0, bytes.find('\0'));
}

void ProcedureResult(XUserFunction* f) {
  if (!f->value) f->value = new CNil();
}

int Fail(const char* message) {
  RunTimeError(message);
  return 1;
}

}  // namespace builtin
