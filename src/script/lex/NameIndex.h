// NameIndex: finds entries of one growing LexList by name, ignoring letter case, in constant
// time. The parser's symbol lists (the script's functions, the root block's variables) grow to
// thousands of entries in a large script, and every identifier is looked up in them (and in the
// keyword table): a linear search would make compile time quadratic in the size of the source.
//
// The index follows its list lazily: entries appended since the last lookup are indexed then.
// A list that shrank or whose tail changed without growing is indexed again from its head.
#pragma once

#include <cstdint>
#include <vector>

#include "script/lex/LexObj.h"

class NameIndex {
 public:
  // The first entry of list whose StringValue equals name ignoring case (as list(name) finds
  // it), or null.
  LexObj* Find(const LexList& list, const char* name);

 private:
  // A name's hash with ASCII letters folded to upper case, and the entry it names.
  struct Slot {
    uint64_t hash = 0;
    LexObj* entry = nullptr;
  };

  void Follow(const LexList& list);
  // The slot of the entry named name (hash its hash), or the free slot where it would go.
  Slot& SlotOf(const char* name, uint64_t hash);
  void Grow();

  const LexList* list_ = nullptr;
  const LexObj* last_ = nullptr;  // the last entry indexed
  int indexed_ = 0;
  std::vector<Slot> slots_;  // open addressing, a power of two, at most half full
  size_t used_ = 0;
};
