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
#include <string>

#include "script/ErrorReport.h"
#include "script/lex/NameIndex.h"
#include "script/lex/YLex.h"

class CArray;
class CType;
class Expression;
class Lexema;
class Var;
class XBlock;
class XCall;
class XEcho;
class XFunction;
class XSet;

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
  // Grammar values that own or hold open what they point to (see the grammar's destructors).
  XBlock* block;     // a block open on the parse stacks, owned until a node adopts it
  XBlock* opened;    // a function or body open on blockStack, owned by the function list
  XCall* call;       // a call open on callStack, owned until the call is complete
  XSet* set;         // an array literal open on setStack, owned until it is complete
  XFunction* fresh;  // a function header not yet entered in the function list
};
static_assert(sizeof(ZeltValue) == 8, "token values are eight bytes");

class ZELT_API CalcPlus : public YLex, public PrintObj {
 public:
  // With a file name, the lexer reads that file as the main source.
  explicit CalcPlus(const char* fileName = nullptr);
  ~CalcPlus() override;

  // Parses the whole input into the tree under root: 0 when it was accepted, 1 when the parse
  // was abandoned (an error it could not recover from, or nesting too deep). Errors go to the
  // error list.
  int yyparse() override;

  // In every operation below, reports is the caller's array of max records (or null: errors
  // are then written to the standard error stream) and count, set to 0 by the caller before
  // the first call, receives the number of errors, which may exceed max.

  // Parses the script: 0 on success, 1 when errors were recorded.
  virtual int Compile(TErrorReport* reports, int& count, int max);

 protected:
  // Appends the call of the start function to the root block and checks every call and
  // RETURN. A missing start function is a run-time error: 1 without touching the records.
  virtual int Link(TErrorReport* reports, int& count, int max);
  // Removes removeFile (a temporary source, already compiled) when given, then runs the root
  // block. Run-time errors stay in the run-time error state; the result reports the list only.
  virtual int Exec(TErrorReport* reports, int& count, int max, const char* removeFile);
  // 0 when the error list is empty, else hands it over (see above) and gives 1.
  virtual int Err(TErrorReport* reports, int& count, int max);

 public:
  // Compile, Link and Exec, stopping at the first that fails: 0 when all succeeded. A stop
  // request (script/StopRequest.h) left from before is withdrawn first.
  virtual int Run(TErrorReport* reports, int& count, int max, const char* removeFile = nullptr);
  // Compile and Link only. The fourth argument is not used.
  virtual int Make(TErrorReport* reports, int& count, int max, const char* unused = nullptr);
  // Refills the function list (when there is one) with "name,file,line" of each script
  // function that has a position.
  virtual void SetFuncList();
  // Name of the function that a run starts with.
  virtual const char* StartSym() const { return "MAIN"; }

  // The root block's statements (when there are any) and every script function, as source.
  void print(std::ostream& out) const override;

  // Runs the script function name with copies of n CType* arguments. The result stays owned
  // by the function; null on failure (a run-time error says why). A negative n passes no
  // argument and does not treat a flag left by the run as a failure.
  CType* Call(const char* name, int n, ...);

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

 private:
  friend class ZeltGrammar;

  // The variable or constant named name declared in block, or null.
  Lexema* FindVar(const XBlock* block, const char* name);

  std::string declName_;          // the name of the variable being declared
  LexList hostShadows_;           // definitions that collided with a host function; never linked
  bool blocksAbandoned_ = false;  // error recovery threw away a construct with an open block
  int syntaxToken_ = 0;           // the token of the last read, named in the next syntax error
  // The source file of the last placed node and its interned path, which the nodes of one
  // file share.
  std::string placedName_;
  const char* placedFile_ = nullptr;
  // The root block's variables and the script functions, which grow with the source.
  NameIndex rootVarIndex_;
  NameIndex funcIndex_;
};

// The parser that extension libraries and callbacks work with; not owned.
ZELT_API void SetParser(CalcPlus* parser);
ZELT_API CalcPlus* GetParser();
// Runs the script function name of the current parser, if any, dropping its result.
ZELT_API void CallBack(const char* name);
