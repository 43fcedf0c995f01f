// The small object model shared by the lexer, the preprocessor, the parser, the expression tree
// and the function registry: a printable root, named objects that link themselves into doubly
// linked lists, lists that own their objects, stacks that own their entries or only refer to
// them, and a cursor that walks a list either way. Names are looked up without regard to case.
//
// The order of the virtual operations is part of the engine's exported layout: extension
// libraries built against it call through these slots, so new ones go at the end only.
#pragma once

#include <wx/string.h>

#include <iosfwd>

#include "script/ZeltExport.h"

// Room, terminator included, of one object's text in list listings and searches.
constexpr int kLexTextSize = 256;

class ZELT_API PrintObj {
 public:
  PrintObj() = default;
  virtual void print(std::ostream& out) const = 0;
  virtual ~PrintObj();
  // Writes the object's text into buffer (size bytes, terminator included); empty here.
  virtual void PrintString(char* buffer, int size) const;
  virtual wxString getstring() const;
};

ZELT_API std::ostream& operator<<(std::ostream& out, const PrintObj& obj);

// A named object that can sit in one list at a time. The links are only meaningful while the
// object is in that list, which owns it.
class ZELT_API LexObj : public PrintObj {
 public:
  LexObj() = default;
  LexObj(const LexObj&) = delete;
  LexObj& operator=(const LexObj&) = delete;

  // Writes StringValue.
  void print(std::ostream& out) const override;
  ~LexObj() override;
  // StringValue, cut to size - 1 characters.
  void PrintString(char* buffer, int size) const override;
  // The object's name or text; null when it has none.
  virtual const char* StringValue() const;
  // 1 when both texts exist and are equal, letter case included; else 0.
  virtual int isEqual(const LexObj* other) const;

  LexObj* next = nullptr;
  LexObj* prev = nullptr;
};

// A list that owns its objects: destroying it deletes them, first to last.
class ZELT_API LexList : public LexObj {
 public:
  LexList() = default;

  // Each object through its print, one per line.
  void print(std::ostream& out) const override;
  ~LexList() override;
  // The objects' texts (each cut to 255 characters), one per line, as many leading ones as fit.
  void PrintString(char* buffer, int size) const override;
  // Appends obj; the list owns it from now on.
  virtual void Add(LexObj* obj);
  // Unlinks obj, which must be in this list, and deletes it.
  virtual void Remove(LexObj* obj);
  // The first object whose StringValue equals name ignoring case, or null.
  virtual LexObj* operator()(const char* name) const;
  // The 0-based position of the first object whose text equals text ignoring case, or -1.
  // text is upper-cased in place.
  virtual int FindString(char* text) const;
  // count = number of objects. Null for an empty list, else a new array of new buffers of
  // kLexTextSize bytes, one per object with its text; the caller deletes each buffer and the
  // array with delete[].
  virtual char** GetList(int& count) const;

  int isEmpty() const { return head == nullptr; }

  LexObj* head = nullptr;
  LexObj* tail = nullptr;
  int count = 0;

 protected:
  // Unlinks obj without deleting it.
  void Unlink(LexObj* obj);
};

// Refers to an object owned elsewhere.
class ZELT_API LexRef : public LexObj {
 public:
  explicit LexRef(LexObj* obj) : obj(obj) {}
  LexObj* Obj() const { return obj; }

  LexObj* obj;
};

// A stack whose top is the list's tail. In reference mode (refs = 1, the default) pushed
// objects are wrapped in LexRef entries and stay owned elsewhere; with refs = 0 the stack owns
// what is pushed.
class ZELT_API LexStack : public LexList {
 public:
  explicit LexStack(int refs = 1) : refs(refs) {}

  void Push(LexObj* obj);
  // Deletes the top entry (in reference mode only its LexRef); nothing when empty.
  void Pop();
  // The top object (what a LexRef entry refers to), or null when empty.
  LexObj* Last() const;

  int refs;
  int kind = -1;  // free for the stack's user
};

// A cursor over a list, starting on its head (fromHead non-zero) or its tail.
class ZELT_API ListIdx {
 public:
  ListIdx(const LexList& list, int fromHead) : cur(fromHead ? list.head : list.tail) {}
  ListIdx(const LexList* list, int fromHead)
      : cur(list ? (fromHead ? list->head : list->tail) : nullptr) {}
  operator int() const { return cur != nullptr; }
  int operator++(int) {
    if (cur) cur = cur->next;
    return *this;
  }
  int operator--(int) {
    if (cur) cur = cur->prev;
    return *this;
  }

  LexObj* cur;
};
