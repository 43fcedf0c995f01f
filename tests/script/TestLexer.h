// A lexer with a value slot and the protected members the tests look at, and a way to describe
// tokens as short texts ("int:31", "name:a", "'+'", "280").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Numbers.h"
#include "script/lex/LexTokens.h"
#include "script/lex/YLex.h"

namespace zelt_test {

class TestLexer : public YLex {
 public:
  using YLex::YLex;
  int yyparse() override { return 0; }
  void* pyylval() override { return &slot; }

  using YLex::defines;
  using YLex::errors;
  using YLex::iflevel;
  using YLex::input;
  using YLex::skipping;
  using YLex::yyerror;
  using YLex::yylex;

  // The token and its value as text.
  std::string Next() {
    const int token = yylex();
    switch (token) {
      case lxEndOfInput:
        return "end";
      case lxIllegal:
        return "illegal";
      case lxInt:
        return "int:" + std::to_string(slot.i);
      case lxReal:
        return "real:" + platform::FormatC("%.10g", slot.d);
      case lxName:
        return std::string("name:") + slot.p;
      case lxString:
        return std::string("str:") + slot.p;
    }
    if (token > 0 && token < 128) return std::string("'") + static_cast<char>(token) + "'";
    return std::to_string(token);
  }
  // Every token to the end, joined by blanks.
  std::string All() {
    std::string out;
    for (std::string t = Next(); t != "end"; t = Next()) out += (out.empty() ? "" : " ") + t;
    return out;
  }

  union {
    int32_t i;
    double d;
    const char* p;
    char c;
    unsigned char bytes[8];
  } slot = {};
};

}  // namespace zelt_test
