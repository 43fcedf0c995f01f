// CalcPlus: the parser of one Zelt script and the state its grammar actions work on. It owns the
// root block, and through it every node, variable, structure type and script function of the
// compiled script: deleting the parser frees the whole script. Registered host functions belong
// to the process, not to a parser.
//
// It also classifies every identifier the lexer reads: a variable or constant of an open block
// (innermost first), a script function, a host function, a structure type of an open block, or
// else a plain name. Names are matched without regard to case, first entry of a list wins.
#pragma once

#include <cstdint>

#include "script/YLex.h"

class CArray;
class Expression;
class Var;
class XBlock;
class XEcho;
class XFunction;

// The semantic value of one token or grammar symbol: what the lexer writes into the parser's
// value slot and what the actions read. Eight bytes, like every token value the lexer stores.
union ZeltValue {
  int32_t i;
  double d;
  char c;
  const char* s;    // lxName and lxString: the lexer's text, valid until the next token
  Var* var;         // yyVar, yyConst
  XFunction* func;  // yyFunc, yyProc (a script function or an XUserFunction)
  CArray* fields;   // yyStruct: the structure's field-name array
  Expression* node;
};
static_assert(sizeof(ZeltValue) == 8, "token values are eight bytes");

class ZELT_API CalcPlus : public YLex, public PrintObj {
 public:
  // With a file name, the lexer reads that file as the main source.
  explicit CalcPlus(const char* fileName = nullptr);
  ~CalcPlus() override;

  // The compiled tree, as source text.
  void print(std::ostream& out) const override;

  // Classifies the identifier just scanned (see above); keywords and macro uses pass through,
  // and while nameMode is set every identifier is a plain name.
  int __name() override;

  // The node to use in place of a user symbol (an lxUser token, which only a derived parser's
  // name scanner produces) and the expression assigned to it (null when none). Takes ownership
  // of both. This parser supports none: it records an error and gives a Nil constant.
  virtual Expression* UserSym(Expression* symbol, Expression* value);

 protected:
  void* pyylval() override { return &yylval; }

  // Declares name in the innermost open block, or gives back the variable it already holds
  // there. A new variable is constant while constFlag is 1, and a record of curStruct's fields
  // (each holding its own name) when curStruct is set.
  Var* AddVar(const char* name);

 public:
  LexStack blockStack{1};  // open blocks; the root block stays at the bottom
  LexStack callStack{1};   // call nodes whose argument lists are being parsed
  LexStack thenStack{1};   // THEN blocks of the IF statements being parsed
  LexStack elseStack{1};   // ELSE blocks of the IF statements being parsed
  LexStack setStack{1};    // array literals being parsed
  LexStack spareStack{1};  // kept for the exported layout; unused

  Var* curVar = nullptr;         // the variable whose initialiser is being parsed
  XFunction* curFunc = nullptr;  // the function whose header or body is being parsed
  XEcho* curEcho = nullptr;      // the PRINT statement being parsed
  CArray* curStruct = nullptr;   // field names of the structure type being declared with
  int constFlag = 0;             // 1 while a CONST declaration is parsed
  XBlock* root;                  // owns the compiled tree
  int nameMode = 0;              // non-zero: identifiers are plain names, no lookup

 protected:
  ZeltValue yylval = {};
};
