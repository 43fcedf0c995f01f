// The core built-ins that create, inspect and change values as such: Arrays, vectors, type
// names, sizes, and the script's own functions and structure declarations.
#include <algorithm>
#include <memory>

#include "host/ArgumentChecking.h"
#include "host/BuiltinCall.h"
#include "host/CoreBuiltins.h"
#include "script/OutOfMemory.h"
#include "script/RunTimeError.h"
#include "script/tree/Var.h"
#include "script/values/Values.h"

namespace core_builtins {

namespace {

// The value slot replaced by a fresh value, whatever it held.
void Replace(XUserFunction* f, CType* v) {
  delete f->value;
  f->value = v;
}

// The blocks seen from the call: the call's own, then the block around each parent expression,
// which leads through the active calls to the script's top-level block.
template <typename Visit>
LexObj* FindInBlocks(XUserFunction* f, Visit list) {
  const std::string name = builtin::Text(f->Arg(0));
  for (XBlock* block = f->xblock(); block;) {
    if (LexObj* found = list(*block)(name.c_str())) return found;
    Expression* parent = block->parent;
    block = parent ? parent->xblock() : nullptr;
  }
  return nullptr;
}

// start and step read as numbers, the count as a Number that must not be negative.
template <typename Vector>
Vector* VectorOfCount(XUserFunction* f, int typeCode, double& start, double& step) {
  CType* n = builtin::Arg(f, 0, kTypeNumber);
  if (!n) return nullptr;
  CType* a = builtin::AnyArg(f, 1);
  if (!a) return nullptr;
  CType* b = builtin::AnyArg(f, 2);
  if (!b) return nullptr;
  start = a->value();
  step = b->value();
  const int count = std::max(0, int(static_cast<CLong&>(*n)));
  RequireMemory(kCopiesOfANewValue * sizeof(typename Vector::Element) * size_t(count),
                "Not enough memory to make a vector of %lld elements", count);
  auto* v = builtin::Result<Vector>(f, typeCode);
  v->reset(count);
  return v;
}

}  // namespace

int Array(XUserFunction* f) {
  CType* n = builtin::Arg(f, 0, kTypeNumber);
  if (!n) return 1;
  const int count = std::max(0, int(static_cast<CLong&>(*n)));
  RequireMemory(kCopiesOfANewValue * CArray::kElementBytes * size_t(count),
                "Not enough memory to make an Array of %lld elements", count);
  auto a = std::make_unique<CArray>();  // not leaked when the elements cannot all be made
  a->reset(count);
  Replace(f, a.release());
  return 0;
}

int FVector(XUserFunction* f) {
  double start = 0, step = 0;
  CFVector* v = VectorOfCount<CFVector>(f, kTypeFVector, start, step);
  if (!v) return 1;
  if (start != 0 || step != 0) v->Init(start, step);
  return 0;
}

int IVector(XUserFunction* f) {
  double start = 0, step = 0;
  CIVector* v = VectorOfCount<CIVector>(f, kTypeIVector, start, step);
  if (!v) return 1;
  const int first = ToInt32(start), increment = ToInt32(step);
  if (first != 0 || increment != 0) v->Init(first, increment);
  return 0;
}

int SizeOf(XUserFunction* f) {
  CType* v = builtin::AnyArg(f, 0);
  if (!v) return 1;
  *builtin::Result<CLong>(f, kTypeNumber) = v->type() == kTypeNil ? 0 : v->size();
  return 0;
}

int TypeOf(XUserFunction* f) {
  CType* v = builtin::AnyArg(f, 0);
  if (!v) return 1;
  *builtin::Result<CString>(f, kTypeString) = v->name();
  return 0;
}

int Empty(XUserFunction* f) {
  CType* v = builtin::AnyArg(f, 0);
  if (!v) return 1;
  *builtin::Result<CBool>(f, kTypeBool) = v->empty() ? 1 : 0;
  return 0;
}

int Defined(XUserFunction* f) {
  if (!builtin::Arg(f, 0, kTypeString)) return 1;
  CBool* result = builtin::Result<CBool>(f, kTypeBool);
  *result = FindInBlocks(f, [](XBlock& b) -> LexList& { return b.funcs; }) ? 1 : 0;
  return 0;
}

int Structure(XUserFunction* f) {
  if (!builtin::Arg(f, 0, kTypeString)) return 1;
  auto* found =
      static_cast<LexStruct*>(FindInBlocks(f, [](XBlock& b) -> LexList& { return b.structs; }));
  if (!found || !found->fields) return builtin::Fail("Structure not found");
  Replace(f, found->fields->copy());
  return 0;
}

int AAdd(XUserFunction* f) {
  builtin::ProcedureResult(f);
  auto* a = static_cast<CArray*>(builtin::Arg(f, 0, kTypeArray));
  if (!a) return 1;
  CType* v = builtin::AnyArg(f, 1);
  if (!v) return 1;
  // Reported, but the script goes on: adding nothing loses nothing.
  if (v->type() == kTypeNil) {
    RunTimeError("Aadd : Nothing to add!");
    return 0;
  }
  a->add(v->copy());
  return 0;
}

int ADel(XUserFunction* f) {
  auto* a = static_cast<CArray*>(builtin::Arg(f, 0, kTypeArray));
  if (!a) return 1;
  CType* k = builtin::AnyArg(f, 1);
  if (!k) return 1;
  CBool* result = builtin::Result<CBool>(f, kTypeBool);
  *result = 0;
  int position;
  if (k->type() == kTypeString) {
    position = a->index(builtin::Text(k).c_str());
    if (position < 0) return 0;  // index has reported what was missing
  } else if (k->type() == kTypeNumber) {
    position = static_cast<CLong&>(*k);
  } else {
    // Another type names no element: nothing is removed.
    return GetHostCheckArguments() ? builtin::Fail("Wrong type in calling ADEL") : 0;
  }
  *result = a->remove(position) == 0 ? 1 : 0;
  return 0;
}

int VAdd(XUserFunction* f) {
  CType* a = builtin::AnyArg(f, 0);
  if (!a) return 1;
  CType* b = builtin::AnyArg(f, 1);
  if (!b) return 1;
  *builtin::Result<CLong>(f, kTypeNumber) = 0;
  const int ta = a->type(), tb = b->type();
  CType* joined = nullptr;
  if (ta == kTypeFVector && tb == kTypeFVector)
    joined = AddFVector(static_cast<CFVector*>(a), static_cast<CFVector*>(b));
  else if (ta == kTypeIVector && tb == kTypeIVector)
    joined = AddIVector(static_cast<CIVector*>(a), static_cast<CIVector*>(b));
  else if (ta == kTypeFVector && tb == kTypeIVector)
    joined = AddFIVector(static_cast<CFVector*>(a), static_cast<CIVector*>(b));
  else if (ta == kTypeIVector && tb == kTypeFVector)
    joined = AddFIVector(static_cast<CFVector*>(b), static_cast<CIVector*>(a));
  if (!joined) return GetHostCheckArguments() ? builtin::Fail("Wrong type in calling VAdd") : 0;
  Replace(f, joined);
  return 0;
}

}  // namespace core_builtins
