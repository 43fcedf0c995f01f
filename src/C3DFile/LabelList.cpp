#include "C3DFile/LabelList.h"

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

TLabelItem* TLabelList::GetItem(int index) const {
  return (index >= 0 && index < count) ? items[index] : nullptr;
}

void TLabelList::InsertOwned(TLabelItem* item, int position) {
  TLabelItem** grown = new TLabelItem*[count + 1];
  for (int i = 0; i < position; ++i) grown[i] = items[i];
  grown[position] = item;
  for (int i = position; i < count; ++i) grown[i + 1] = items[i];
  delete[] items;
  items = grown;
  ++count;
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
  for (int i = 0; i < count; ++i)
    if (items[i]->id == item.id && EqualNoCase(items[i]->name, item.name)) return true;
  return false;
}

bool TLabelList::Remove(int index) {
  if (index < 0 || index >= count) return false;
  delete items[index];
  TLabelItem** shrunk = count > 1 ? new TLabelItem*[count - 1] : nullptr;
  for (int i = 0, j = 0; i < count; ++i)
    if (i != index) shrunk[j++] = items[i];
  delete[] items;
  items = shrunk;
  --count;
  return true;
}

int TLabelList::Find(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < count; ++i)
    if (EqualNoCase(items[i]->name, name)) return i;
  return -1;
}

int TLabelList::FindById(int id) const {
  for (int i = 0; i < count; ++i)
    if (items[i]->id == id) return i;
  return -1;
}

bool TLabelList::SetName(int index, const char* name) {
  TLabelItem* item = GetItem(index);
  if (!item) return false;
  CopyBounded(item->name, sizeof item->name, name ? name : "Event");
  return true;
}

void TLabelList::Clear() {
  for (int i = 0; i < count; ++i) delete items[i];
  delete[] items;
  items = nullptr;
  count = 0;
}
