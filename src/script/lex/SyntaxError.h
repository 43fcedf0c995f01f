// One compile error recorded by the lexer or the parser.
#pragma once
#include <string>

#include "script/lex/LexObj.h"
#include "script/ZeltExport.h"

class ZELT_API SyntaxError : public LexObj {
 public:
  SyntaxError(std::string message, std::string file, int line, int pos)
      : message(std::move(message)), file(std::move(file)), line(line), pos(pos) {}

  const char* StringValue() const override { return message.c_str(); }

  std::string message;
  std::string file;  // the stream current when it was recorded; empty when there was none
  int line;
  int pos;
};
