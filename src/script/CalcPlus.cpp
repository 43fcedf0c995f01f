/*
 * Turns identifiers into parser tokens and declares variables for the grammar. The open blocks on
 * blockStack are the scope chain: declarations go into its last block, and lookup walks from there
 * back to the root. A matching symbol writes its own semantic value into yylval, replacing the
 * lexer's text.
 */
#include "script/CalcPlus.h"

#include <wx/intl.h>

#include <ostream>

#include "platform/Text8.h"
#include "script/values/CArray.h"
#include "script/values/CScalars.h"
#include "script/lex/LexTokens.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XFunction.h"
#include "script/tree/XImmediate.h"

CalcPlus::CalcPlus(const char* fileName) : YLex(fileName), root(new XBlock) {
  blockStack.kind = 1;
  callStack.kind = 2;
  // The root must be pushed before any parsing, since AddVar takes the last block without testing
  // for an empty stack.
  blockStack.Push(root);
}

CalcPlus::~CalcPlus() {
  delete root;
}

namespace {

// The symbol named name in list, or null.
Lexema* Find(const LexList& list, const char* name) {
  return static_cast<Lexema*>(list(name));
}

}  // namespace

Lexema* CalcPlus::FindVar(const XBlock* block, const char* name) {
  // rootVarIndex_ serves the root's list alone, so every other block is searched directly.
  if (block == root) return static_cast<Lexema*>(rootVarIndex_.Find(block->vars, name));
  return Find(block->vars, name);
}

int CalcPlus::__name() {
  const int token = YLex::__name();
  if (token != lxName || nameMode != 0) return token;
  const char* name = yylval.s;

  for (ListIdx b(blockStack, 0); b; b--) {
    const auto* block = static_cast<XBlock*>(static_cast<LexRef*>(b.cur)->Obj());
    if (Lexema* symbol = FindVar(block, name)) return symbol->setYyLval(&yylval);
  }
  if (auto* symbol = static_cast<Lexema*>(funcIndex_.Find(root->funcs, name)))
    return symbol->setYyLval(&yylval);
  if (Lexema* symbol = Find(XUserFunction::funcs, name)) return symbol->setYyLval(&yylval);
  // Structures get a second walk, so a variable in an outer block or a function hides a same-named
  // structure of an inner one.
  for (ListIdx b(blockStack, 0); b; b--) {
    const auto* block = static_cast<XBlock*>(static_cast<LexRef*>(b.cur)->Obj());
    if (Lexema* symbol = Find(block->structs, name)) return symbol->setYyLval(&yylval);
  }
  // Nothing matched, so yylval still holds the text.
  return lxName;
}

Var* CalcPlus::AddVar(const char* name) {
  auto* block = static_cast<XBlock*>(blockStack.Last());
  // Only the innermost block is checked, so an outer variable of that name gets shadowed. A
  // repeated declaration keeps the first one's constness and value, whatever constFlag and
  // curStruct now say.
  if (auto* known = static_cast<LexVar*>(FindVar(block, name))) return known->var;

  Var* var = new Var(name, constFlag == 1);
  block->vars.Add(new LexVar(name, constFlag == 1 ? yyConst : yyVar, var));
  if (curStruct) {
    // Each field starts out holding its own name.
    auto* record = new CArray(*curStruct);
    record->SetFieldNames(new CArray(*curStruct));
    delete var->value;
    var->value = record;
  }
  return var;
}

Expression* CalcPlus::UserSym(Expression* symbol, Expression* value) {
  delete symbol;
  delete value;
  const std::string message =
      platform::FromWx(wxGetTranslation("user symbols beginning with '@' are not supported"));
  yyerror(message.c_str(), nullptr, nullptr);
  // The caller still gets a usable node after the error.
  return new XImmediate(new CNil());
}
