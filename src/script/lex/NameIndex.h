// NameIndex: finds entries of one growing LexList by name, ignoring letter case, in constant
// time. The parser's symbol lists (the script's functions, the root block's variables) grow to
// thousands of entries in a large script, and every identifier is looked up in them: a linear
// search would make compile time quadratic in the size of the source.
//
// The index follows its list lazily: entries appended since the last lookup are indexed then.
// A list that shrank or whose tail changed without growing is indexed again from its head.
#pragma once

#include <string>
#include <unordered_map>

#include "script/lex/LexObj.h"

class NameIndex {
 public:
  // The first entry of list whose StringValue equals name ignoring case (as list(name) finds
  // it), or null.
  LexObj* Find(const LexList& list, const char* name);

 private:
  void Follow(const LexList& list);

  const LexList* list_ = nullptr;
  const LexObj* last_ = nullptr;  // the last entry indexed
  int indexed_ = 0;
  std::unordered_map<std::string, LexObj*> entries_;  // upper-case name -> first entry
  std::string key_;
};
