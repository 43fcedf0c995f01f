/*
 * Implements printable objects, the doubly linked lists that own them and the stacks built on
 * those lists. Listing, searching and printing go through each object's virtual text methods, so a
 * derived class takes part by overriding these. Every insertion goes through Add and every single
 * removal through Unlink, which together keep head, tail and count in step.
 */
#include "script/lex/LexObj.h"

#include <cstring>
#include <ostream>

#include "platform/Text8.h"
#include "platform/TextCase.h"

PrintObj::~PrintObj() = default;

void PrintObj::PrintString(char* buffer, int size) const {
  if (buffer && size > 0) buffer[0] = 0;
}

wxString PrintObj::getstring() const {
  return wxString();
}

std::ostream& operator<<(std::ostream& out, const PrintObj& obj) {
  obj.print(out);
  return out;
}

void LexObj::print(std::ostream& out) const {
  if (const char* text = StringValue()) out << text;
}

LexObj::~LexObj() = default;

void LexObj::PrintString(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  platform::CopyBounded(buffer, size_t(size), StringValue());
}

const char* LexObj::StringValue() const {
  return nullptr;
}

int LexObj::isEqual(const LexObj* other) const {
  if (!other) return 0;
  const char* a = StringValue();
  const char* b = other->StringValue();
  // An object without text equals nothing, not even another object without text.
  return a && b && strcmp(a, b) == 0 ? 1 : 0;
}

void LexList::print(std::ostream& out) const {
  for (const LexObj* obj = head; obj; obj = obj->next) {
    obj->print(out);
    out << std::endl;
  }
}

LexList::~LexList() {
  LexObj* obj = head;
  while (obj) {
    // The link is read first because the delete destroys the object that holds it.
    LexObj* following = obj->next;
    delete obj;
    obj = following;
  }
}

void LexList::PrintString(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  buffer[0] = 0;
  size_t used = 0;
  char text[kLexTextSize];
  for (const LexObj* obj = head; obj; obj = obj->next) {
    obj->PrintString(text, sizeof text);
    const size_t n = strlen(text);
    // With size 8, a first text "abc" takes 4 bytes; a second "abc" gives 4 + 3 + 1 = 8 and is
    // left out, as no byte remains for the terminator.
    if (used + n + 1 >= size_t(size)) break;  // the text, its newline and the terminator
    memcpy(buffer + used, text, n);
    buffer[used + n] = '\n';
    used += n + 1;
    buffer[used] = 0;
  }
}

void LexList::Add(LexObj* obj) {
  if (!obj) return;
  // The old links are overwritten, so obj must not be in another list at this point.
  obj->next = nullptr;
  obj->prev = tail;
  if (tail)
    tail->next = obj;
  else
    head = obj;
  tail = obj;
  ++count;
}

void LexList::Unlink(LexObj* obj) {
  if (obj->prev)
    obj->prev->next = obj->next;
  else
    head = obj->next;
  if (obj->next)
    obj->next->prev = obj->prev;
  else
    tail = obj->prev;
  // Cleared links let the object be added again, and the caller must now add or delete it.
  obj->next = obj->prev = nullptr;
  --count;
}

void LexList::Remove(LexObj* obj) {
  if (!obj) return;
  Unlink(obj);
  delete obj;
}

LexObj* LexList::operator()(const char* name) const {
  if (!name) return nullptr;
  for (LexObj* obj = head; obj; obj = obj->next) {
    const char* text = obj->StringValue();
    if (text && platform::EqualNoCase(text, name)) return obj;
  }
  return nullptr;
}

int LexList::FindString(char* text) const {
  if (!text) return -1;
  for (char* c = text; *c; ++c) *c = platform::ToUpperAscii(*c);
  char entry[kLexTextSize];
  int position = 0;
  for (const LexObj* obj = head; obj; obj = obj->next, ++position) {
    // Entries are compared as cut to 255 characters, so a longer search text matches none.
    obj->PrintString(entry, sizeof entry);
    for (char* c = entry; *c; ++c) *c = platform::ToUpperAscii(*c);
    if (strcmp(entry, text) == 0) return position;
  }
  return -1;
}

char** LexList::GetList(int& n) const {
  n = count;
  if (!head) {
    n = 0;
    return nullptr;
  }
  char** list = new char*[size_t(count)];
  int i = 0;
  // The array has count slots, so the second condition bounds the writes should the chain be
  // longer than count says.
  for (const LexObj* obj = head; obj && i < count; obj = obj->next, ++i) {
    list[i] = new char[kLexTextSize];
    obj->PrintString(list[i], kLexTextSize);
  }
  return list;
}

void LexStack::Push(LexObj* obj) {
  // The wrapper gives each push its own links, so an object may be on several stacks, or stay in
  // its owner's list, at the same time.
  if (refs)
    Add(new LexRef(obj));
  else
    Add(obj);
}

void LexStack::Pop() {
  if (!tail) return;
  LexObj* top = tail;
  Unlink(top);
  delete top;
}

LexObj* LexStack::Last() const {
  if (!tail) return nullptr;
  // The entry's type decides, not refs, so the caller gets the object itself and never its
  // wrapper.
  if (const LexRef* ref = dynamic_cast<const LexRef*>(tail)) return ref->Obj();
  return tail;
}
