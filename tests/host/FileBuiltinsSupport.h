// What the tests of the file, folder, system and extension built-ins share: readers of probed
// Strings and Arrays of Strings, and the node a name is registered under.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "script/tree/Var.h"
#include "script/values/Values.h"

namespace files_test {

inline std::string Text(const CType& v) {
  return v.type() == kTypeString ? static_cast<const char*>(v.data()) : "<not a String>";
}

// The Strings of an Array, in order.
inline std::vector<std::string> Strings(const CType& v) {
  if (v.type() != kTypeArray) return {"<not an Array>"};
  auto& a = const_cast<CArray&>(static_cast<const CArray&>(v));
  std::vector<std::string> out;
  for (int i = 0; i < a.size(); ++i) out.push_back(Text(a[i]));
  return out;
}

// The same, sorted: a folder listing comes in the file system's order.
inline std::vector<std::string> Sorted(const CType& v) {
  std::vector<std::string> out = Strings(v);
  std::sort(out.begin(), out.end());
  return out;
}

inline XUserFunction* FileSetNode(const std::string& name) {
  auto* entry = static_cast<LexFunc*>(XUserFunction::funcs(name.c_str()));
  return entry ? static_cast<XUserFunction*>(entry->func) : nullptr;
}

}  // namespace files_test
