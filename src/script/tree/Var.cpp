/*
 * Manages the memory behind declared names: variables and functions keep heap copies of their
 * text, and each symbol-table entry deletes the variable, function node or field template it
 * points to.
 */
#include "script/tree/Var.h"

#include <cstring>
#include <ostream>

#include "platform/Text8.h"
#include "script/values/CArray.h"
#include "script/values/CScalars.h"
#include "script/tree/XFunction.h"

namespace {

char* CopyName(const char* name) {
  const char* text = name ? name : "";
  const size_t n = strlen(text);
  char* copy = new char[n + 1];
  memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

Var::Var(const char* name, int isConst)
    : name(CopyName(name)), value(new CNil()), isConst(isConst) {}

void Var::print(std::ostream& out) const {
  out << name;
}

// Deletes the value too, so a caller's object bound by reference must be detached first, as
// XCall::Tie does when it unbinds.
Var::~Var() {
  delete[] name;
  delete value;
}

wxString Var::getstring() const {
  return platform::ToWx(name);
}

LexVar::~LexVar() {
  delete var;
}

LexFunc::~LexFunc() {
  delete func;
}

LexStruct::~LexStruct() {
  delete fields;
}

XFunction::XFunction(int isProc, const char* name) : isProc(isProc) {
  nodeType = kNodeFunction;
  SetName(name);
}

XFunction::~XFunction() {
  delete[] name;
}

void XFunction::SetName(const char* text) {
  if (!text) return;
  delete[] name;
  name = CopyName(text);
}
