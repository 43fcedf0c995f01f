// Var: one declared script variable or constant, and the symbol-table entries through which a
// block declares its variables, functions and structure types. Nothing at run time checks the
// constant flag: the grammar refuses assignments to constants.
#pragma once

#include "script/values/CType.h"
#include "script/lex/LexObj.h"
#include "script/lex/Lexema.h"
#include "script/ZeltExport.h"

class XFunction;
class CArray;

class ZELT_API Var : public PrintObj {
 public:
  // Copies the name; the value is a new Nil.
  Var(const char* name, int isConst);
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;

  // The name.
  void print(std::ostream& out) const override;
  ~Var() override;
  wxString getstring() const override;

  char* name;
  CType* value;
  int isConst;
};

// A declared variable or constant; owns its Var.
class LexVar : public Lexema {
 public:
  LexVar(const char* name, int token, Var* var) : Lexema(name, token), var(var) {}
  ~LexVar() override;
  void* yyData() override { return &var; }
  int yySize() const override { return sizeof var; }

  Var* var;
};

// A declared script function; owns the function node.
class LexFunc : public Lexema {
 public:
  LexFunc(const char* name, int token, XFunction* func) : Lexema(name, token), func(func) {}
  ~LexFunc() override;
  void* yyData() override { return &func; }
  int yySize() const override { return sizeof func; }

  XFunction* func;
};

// A declared structure type; owns its template (an Array of field-name Strings).
class LexStruct : public Lexema {
 public:
  LexStruct(const char* name, int token, CArray* fields) : Lexema(name, token), fields(fields) {}
  ~LexStruct() override;
  void* yyData() override { return &fields; }
  int yySize() const override { return sizeof fields; }

  CArray* fields;
};
