#include "script/lex/NameIndex.h"

#include "platform/TextCase.h"

namespace {

void UpperKey(std::string& key, const char* name) {
  key.assign(name);
  for (char& c : key) c = platform::ToUpperAscii(c);
}

}  // namespace

void NameIndex::Follow(const LexList& list) {
  const bool same = list_ == &list && indexed_ <= list.count &&
                    (indexed_ < list.count || last_ == list.tail);
  if (!same) {
    list_ = &list;
    last_ = nullptr;
    indexed_ = 0;
    entries_.clear();
  }
  for (LexObj* obj = last_ ? last_->next : list.head; obj; obj = obj->next) {
    if (const char* text = obj->StringValue()) {
      UpperKey(key_, text);
      entries_.emplace(key_, obj);  // the first entry of a name wins
    }
    last_ = obj;
    ++indexed_;
  }
}

LexObj* NameIndex::Find(const LexList& list, const char* name) {
  if (!name) return nullptr;
  Follow(list);
  UpperKey(key_, name);
  const auto found = entries_.find(key_);
  return found == entries_.end() ? nullptr : found->second;
}
