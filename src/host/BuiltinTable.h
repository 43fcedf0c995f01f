// A row of a built-in set's registration table, and the registration of a whole table: every
// name in its fixed order, with its argument count and whether it is a procedure.
#pragma once

#include <cstddef>

#include "script/tree/FunctionRegistry.h"

struct BuiltinRow {
  const char* name;
  ZeltCallback callback;
  int arguments;
  bool procedure;
};

namespace builtin_kind {
constexpr bool F = false;  // a function: it gives a value
constexpr bool P = true;   // a procedure
}  // namespace builtin_kind

template <std::size_t N>
void RegisterBuiltinRows(const BuiltinRow (&rows)[N]) {
  for (const BuiltinRow& b : rows) RegFunc(b.name, b.callback, b.arguments, b.procedure);
}
