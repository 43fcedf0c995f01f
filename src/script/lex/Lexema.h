// Symbol-table entries: a name with the token the lexer delivers for it and the semantic value
// it hands to the parser. The keyword table is a list of them.
#pragma once
#include <cstdint>
#include <string>

#include "script/lex/LexObj.h"
#include "script/lex/NameIndex.h"
#include "script/ZeltExport.h"

class ZELT_API Lexema : public LexObj {
 public:
  Lexema(const char* name, int token) : name(name ? name : ""), token(token) {}

  const char* StringValue() const override { return name.c_str(); }
  // The name only when it fits whole; otherwise the buffer is left as it was.
  void PrintString(char* buffer, int size) const override;

  // The entry's semantic value and its size in bytes (none here).
  virtual void* yyData() { return nullptr; }
  virtual int yySize() const { return 0; }
  // Copies the semantic value into the parser's value slot and returns the token. A null slot
  // is an engine fault: it is reported as a run-time error and nothing is copied.
  virtual int setYyLval(void* slot);

  std::string name;
  int token;
};

// An entry of the keyword table; its 4-byte semantic value carries no meaning.
class Keyword : public Lexema {
 public:
  using Lexema::Lexema;
  void* yyData() override { return &value_; }
  int yySize() const override { return sizeof value_; }

 private:
  int32_t value_ = 0;
};

// The keyword dictionary. Names are stored in upper case and matched without regard to case, so
// every keyword, the directive words included, is reserved everywhere in the source.
class ZELT_API Keywords : public LexList {
 public:
  Keywords();
  // The same answer as the list's search, through an index: every identifier is looked up here.
  LexObj* operator()(const char* name) const override;
  static Keywords Dictionary;

 private:
  mutable NameIndex index_;
};

// Number of rows of the keyword table.
constexpr int kKeywordCount = 35;

// Copies the name of row index of the keyword table into buffer (10 bytes are enough); for an
// index outside the table the buffer is left as it was.
extern "C" ZELT_API void GetKeyWord(int index, char* buffer);
