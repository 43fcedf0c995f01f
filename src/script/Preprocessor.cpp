// The lexer's seam for directives and macros. The scanners hand over a '#' (to __preprocessor)
// and every name that is not a keyword while expansion is on (to __macro). Directives are not
// handled yet: '#' is delivered as the token '#' itself, which the parser rejects, and no name
// is a macro.
#include "script/YLex.h"

int YLex::__preprocessor() {
  StoreValue(&ch, 1);
  return '#';
}

void YLex::__definition() {}

int YLex::__macro(const char*) {
  return 0;
}
