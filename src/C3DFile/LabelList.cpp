#include "C3DFile/LabelList.h"

#include <algorithm>

#include "C3DFile/LabelItemPool.h"
#include "platform/TextCase.h"

using platform::CopyBounded;
using platform::EqualNoCase;

TLabelItem::TLabelItem(int id_, const char* name_, const char* context_, int iconId_)
    : id(id_), iconId(iconId_), genericFlag(0), contextIndex(0) {
  name[0] = context[0] = description[0] = subject[0] = 0;
  if (name_) {
    CopyBounded(name, sizeof name, name_);
    CopyBounded(description, sizeof description, name_);
  } else {
    CopyBounded(name, sizeof name, "Event");
  }
  if (context_) CopyBounded(context, sizeof context, context_);
}

void* TLabelItem::operator new(size_t size) {
  return label_pool::Allocate(size);
}

void TLabelItem::operator delete(void* item, size_t size) {
  label_pool::Release(item, size);
}

void TLabelItem::GetName(char* out) const {
  if (out) CopyBounded(out, kTextSize, name);
}

void TLabelItem::SetContext(const char* text, int index) {
  // A context that does not fit would name another context: it is dropped, not cut.
  if (!text || !CopyBounded(context, sizeof context, text)) context[0] = 0;
  contextIndex = index;
}

void TLabelItem::SetDescription(const char* text) {
  if (!text || !CopyBounded(description, sizeof description, text)) description[0] = 0;
}

namespace {

std::string Key(const char* name) {
  return platform::ToLowerAscii(std::string(name));
}

}  // namespace

TLabelItem* TLabelList::GetItem(int index) const {
  return (index >= 0 && index < count) ? items[index] : nullptr;
}

void TLabelList::IndexAt(int index) const {
  Positions& positions = byName_[Key(items[index]->name)];
  positions.insert(std::upper_bound(positions.begin(), positions.end(), index), index);
}

void TLabelList::UnindexAt(int index) const {
  const auto it = byName_.find(Key(items[index]->name));
  if (it == byName_.end()) return;
  Positions& positions = it->second;
  const auto at = std::lower_bound(positions.begin(), positions.end(), index);
  if (at != positions.end() && *at == index) positions.erase(at);
  if (positions.empty()) byName_.erase(it);
}

const TLabelList::Positions* TLabelList::Named(const char* name) const {
  if (!indexed_) {
    byName_.clear();
    byName_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) byName_[Key(items[i]->name)].push_back(i);
    indexed_ = true;
  }
  const auto it = byName_.find(Key(name));
  return it == byName_.end() ? nullptr : &it->second;
}

void TLabelList::InsertOwned(TLabelItem* item, int position) {
  if (count == capacity_) {
    const int grown = capacity_ < 8 ? 8 : capacity_ + capacity_ / 2;
    TLabelItem** block = new TLabelItem*[size_t(grown)];
    std::copy(items, items + count, block);
    delete[] items;
    items = block;
    capacity_ = grown;
  }
  std::copy_backward(items + position, items + count, items + count + 1);
  items[position] = item;
  ++count;
  if (indexed_) {
    if (position == count - 1)
      IndexAt(position);
    else
      indexed_ = false;  // every later item moved
  }
}

bool TLabelList::Add(const TLabelItem& item) {
  return Insert(item, count);
}

bool TLabelList::Insert(const TLabelItem& item, int position) {
  if (Contains(item)) return false;
  if (position < 0) position = 0;
  if (position > count) position = count;
  InsertOwned(new TLabelItem(item), position);
  return true;
}

bool TLabelList::Contains(const TLabelItem& item) const {
  const Positions* positions = Named(item.name);
  if (positions)
    for (int i : *positions)
      if (items[i]->id == item.id) return true;
  return false;
}

bool TLabelList::Remove(int index) {
  if (index < 0 || index >= count) return false;
  if (indexed_) {
    if (index == count - 1)
      UnindexAt(index);
    else
      indexed_ = false;  // every later item moves
  }
  delete items[index];
  std::copy(items + index + 1, items + count, items + index);
  --count;
  if (count == 0) Clear();
  return true;
}

int TLabelList::Find(const char* name) const {
  if (!name) return -1;
  const Positions* positions = Named(name);
  return positions ? positions->front() : -1;
}

int TLabelList::FindById(int id) const {
  for (int i = 0; i < count; ++i)
    if (items[i]->id == id) return i;
  return -1;
}

bool TLabelList::SetName(int index, const char* name) {
  TLabelItem* item = GetItem(index);
  if (!item) return false;
  if (indexed_) UnindexAt(index);
  CopyBounded(item->name, sizeof item->name, name ? name : "Event");
  if (indexed_) IndexAt(index);
  return true;
}

bool TLabelList::Replace(int index, const TLabelItem& item) {
  if (index < 0 || index >= count) return false;
  if (indexed_) UnindexAt(index);
  *items[index] = item;  // in place: a pointer to the old item now reads the new one
  if (indexed_) IndexAt(index);
  return true;
}

void TLabelList::Clear() {
  for (int i = 0; i < count; ++i) delete items[i];
  delete[] items;
  items = nullptr;
  count = 0;
  capacity_ = 0;
  byName_.clear();
  indexed_ = false;
}
