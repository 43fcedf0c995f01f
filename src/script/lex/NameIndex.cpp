#include "script/lex/NameIndex.h"

#include <cstring>

#include "platform/TextCase.h"

namespace {

// FNV-1a over the name with ASCII letters in upper case, so that names differing only in case
// hash alike.
uint64_t NameHash(const char* name) {
  uint64_t hash = UINT64_C(0xcbf29ce484222325);
  for (const char* p = name; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    hash = (hash ^ (c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c)) * UINT64_C(0x100000001b3);
  }
  return hash;
}

// Names are matched without regard to case; most often they are written alike, which one
// plain comparison tells.
bool SameName(const char* entry, const char* name) {
  return std::strcmp(entry, name) == 0 || platform::EqualNoCase(entry, name);
}

}  // namespace

NameIndex::Slot& NameIndex::SlotOf(const char* name, uint64_t hash) {
  const size_t mask = slots_.size() - 1;
  for (size_t at = size_t(hash) & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (!slot.entry || (slot.hash == hash && SameName(slot.entry->StringValue(), name)))
      return slot;
  }
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old)
    if (slot.entry) SlotOf(slot.entry->StringValue(), slot.hash) = slot;
}

void NameIndex::Follow(const LexList& list) {
  const bool same =
      list_ == &list && indexed_ <= list.count && (indexed_ < list.count || last_ == list.tail);
  if (!same) {
    list_ = &list;
    last_ = nullptr;
    indexed_ = 0;
    slots_.clear();
    used_ = 0;
  }
  if (slots_.empty()) Grow();
  for (LexObj* obj = last_ ? last_->next : list.head; obj; obj = obj->next) {
    if (const char* text = obj->StringValue()) {
      if (2 * (used_ + 1) > slots_.size()) Grow();
      const uint64_t hash = NameHash(text);
      Slot& slot = SlotOf(text, hash);
      if (!slot.entry) {  // the first entry of a name wins
        slot = Slot{hash, obj};
        ++used_;
      }
    }
    last_ = obj;
    ++indexed_;
  }
}

LexObj* NameIndex::Find(const LexList& list, const char* name) {
  if (!name) return nullptr;
  Follow(list);
  return SlotOf(name, NameHash(name)).entry;
}
