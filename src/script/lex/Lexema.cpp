/*
 * Holds the reserved words and hands their token numbers to the lexer. The single Dictionary list
 * is filled from the table at start-up, and its lookup goes through an index instead of the plain
 * walk of the base list.
 */
#include "script/lex/Lexema.h"

#include <wx/intl.h>

#include <cstring>

#include "script/lex/LexTokens.h"
#include "script/RunTimeError.h"

namespace {

const struct {
  const char* name;
  int token;
} kKeywordTable[kKeywordCount] = {
    {"FUNCTION", lxFunc},   {"PROCEDURE", lxProc}, {"FUNC", lxFunc},   {"PROC", lxProc},
    {"AND", lxAnd},         {"OR", lxOr},          {"VAR", lxVar},     {"PRINT", lxEcho},
    {"IF", lxIf},           {"THEN", lxThen},      {"ELSE", lxElse},   {"ENDL", lxEndl},
    {"TRUE", lxTrue},       {"FALSE", lxFalse},    {"BEGIN", lxBegin}, {"END", lxEnd},
    {"WHILE", lxWhile},     {"DO", lxDo},          {"FOR", lxFor},     {"TO", lxTo},
    {"LOOP", lxLoop},       {"STEP", lxStep},      {"RETURN", lxRet},  {"EXIT", lxExit},
    {"CONST", lxConst},     {"STRUCT", lxStruct},  {"NIL", lxNil},     {"NOT", lxNot},
    {"INCLUDE", lxInclude}, {"DEFINE", lxDefine},  {"UNDEF", lxUndef}, {"IFDEF", lxIfdef},
    {"IFNDEF", lxIfndef},   {"ENDIF", lxEndif},    {"USE", lxUse},
};

}  // namespace

void Lexema::PrintString(char* buffer, int size) const {
  // A name that does not fit leaves the buffer unchanged, unlike the base class, which cuts it.
  if (buffer && size > 0 && name.size() < static_cast<size_t>(size))
    memcpy(buffer, name.c_str(), name.size() + 1);
}

int Lexema::setYyLval(void* slot) {
  if (!slot) {
    RunTimeError(wxGetTranslation("Zelt general error !!!"));
    return token;
  }
  // The slot must have room for yySize bytes; a size of zero copies nothing.
  if (const int size = yySize(); size > 0) memcpy(slot, yyData(), static_cast<size_t>(size));
  return token;
}

Keywords Keywords::Dictionary;

Keywords::Keywords() {
  // Both spellings of a synonym get an entry of their own, so FUNC and FUNCTION yield the same
  // token.
  for (const auto& row : kKeywordTable) Add(new Keyword(row.name, row.token));
}

LexObj* Keywords::operator()(const char* name) const {
  return index_.Find(*this, name);
}

void GetKeyWord(int index, char* buffer) {
  // The buffer needs 10 bytes for the longest word, PROCEDURE, and its terminator; an index out of
  // range writes nothing.
  if (buffer && index >= 0 && index < kKeywordCount) strcpy(buffer, kKeywordTable[index].name);
}
