// The functions a script defines at its top level (not inside another function's body), found
// by scanning its text: strings, comments and regular-expression literals are skipped.
#pragma once

#include <string>
#include <vector>

struct JSTopFunction {
  std::string name;  // empty for an anonymous function expression
  int parameters = 0;
  int line = 0;  // of the function keyword
};

// In the order the interpreter compiles them: the declarations of the top-level statement list
// first, then the function expressions, each group in source order.
std::vector<JSTopFunction> ScanJSTopFunctions(const std::string& source);
