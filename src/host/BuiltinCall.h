// The contract every built-in of the script host follows: arguments checked one by one, in
// order, before anything is done; exact type codes (a Number is no Real); the call's value slot
// reused when it already holds the result type, so that a call evaluated in a loop keeps one
// value object; a procedure yields Nil.
#pragma once

#include <string>

#include "script/tree/XFunction.h"
#include "script/values/CType.h"

namespace builtin {

// Argument i when it holds a value of type code; otherwise raises "Wrong number of argument"
// (fewer slots registered) or "Wrong type or number of argument" naming the built-in, and
// answers null: the callback then returns 1.
CType* Arg(XUserFunction* f, int i, int typeCode);
// Argument i of any type (its numeric value is used); null, with the error raised, when the
// slot holds nothing.
CType* AnyArg(XUserFunction* f, int i);
// The text of a String argument.
std::string Text(const CType* s);
// A procedure's value: Nil unless the slot already holds something.
void ProcedureResult(XUserFunction* f);

// The value slot made to hold a T of typeCode: reused when it does, else replaced by a fresh T.
template <typename T>
T* Result(XUserFunction* f, int typeCode) {
  if (!f->value || f->value->type() != typeCode) {
    delete f->value;
    f->value = new T();
  }
  return static_cast<T*>(f->value);
}

// Raises a built-in's own failure message (untranslated) and answers 1.
int Fail(const char* message);

}  // namespace builtin
