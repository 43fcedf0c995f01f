/*
 * Holds labelled items and an ordered list that owns them. An item packs its five texts end to end
 * in one buffer, inside the object when short and in a heap block when longer; a setter reads the
 * current texts, puts in the new one and repacks them through Store. The list keeps an array of
 * item pointers beside a name index that the first name lookup builds. Appending, renaming,
 * replacing and removing at the end update that index, while other insertions and removals drop it
 * until the next lookup.
 */
#include "C3DFile/LabelList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/TextCase.h"

using platform::CopyBounded;
using platform::EqualNoCase;

namespace {

// text cut to the 255 characters an item's text holds; empty for null.
std::string_view Cut(const char* text) {
  return text ? std::string_view(text, strnlen(text, TLabelItem::kTextSize - 1))
              : std::string_view();
}

// text when it fits an item's text whole, else empty (a cut context would name another one).
std::string_view WholeOrEmpty(const char* text) {
  if (!text) return std::string_view();
  // Looks one character past the limit: a text of 255 gives 255 and passes, a longer one gives 256
  // and comes back empty.
  const size_t length = strnlen(text, TLabelItem::kTextSize);
  return length < size_t(TLabelItem::kTextSize) ? std::string_view(text, length)
                                                : std::string_view();
}

}  // namespace

TLabelItem::TLabelItem(int id_, const char* name, const char* context, int iconId_)
    : id(id_), iconId(iconId_), contextIndex(0), genericFlag(0) {
  // A null name becomes "Event" with an empty description, while a given name also serves as the
  // description.
  const std::string_view cutName = name ? Cut(name) : std::string_view("Event");
  Store(cutName, Cut(context), name ? cutName : std::string_view(), std::string_view(),
        std::string_view());
}

// Each text must be at most 255 characters, since lengths are kept in single bytes and the buffer
// below has room for no more. A description equal to a non-empty name is kept as a flag with
// length 0.
void TLabelItem::Store(std::string_view name, std::string_view context,
                       std::string_view description, std::string_view subject,
                       std::string_view nameAsRead) {
  // The texts may lie in this item's own storage: they are copied out before it changes.
  descriptionIsName_ = description == name && !name.empty();
  const size_t descriptionLength = descriptionIsName_ ? 0 : description.size();
  contextLength_ = static_cast<unsigned char>(context.size());
  descriptionLength_ = static_cast<unsigned char>(descriptionLength);
  // Name "LASI" and context "Left" with the rest empty give offsets 5, 10, 11 and 12; size ends as
  // 5 + 4 = 9, so trailing empty texts take no room.
  const size_t contextAt = name.size() + 1;
  const size_t descriptionAt = contextAt + context.size() + 1;
  const size_t subjectAt = descriptionAt + descriptionLength + 1;
  const size_t nameAsReadAt = subjectAt + subject.size() + 1;
  // Up to the end of the last text that is not empty.
  size_t size = name.size();
  if (!nameAsRead.empty())
    size = nameAsReadAt + nameAsRead.size();
  else if (!subject.empty())
    size = subjectAt + subject.size();
  else if (descriptionLength > 0)
    size = descriptionAt + descriptionLength;
  else if (!context.empty())
    size = contextAt + context.size();
  char text[5 * kTextSize];  // each text at most 255 characters, each followed by a '\0'
  name.copy(text, name.size());
  text[contextAt - 1] = text[descriptionAt - 1] = text[subjectAt - 1] = text[nameAsReadAt - 1] = 0;
  if (!context.empty()) context.copy(text + contextAt, context.size());
  if (descriptionLength > 0) description.copy(text + descriptionAt, descriptionLength);
  if (!subject.empty()) subject.copy(text + subjectAt, subject.size());
  if (!nameAsRead.empty()) nameAsRead.copy(text + nameAsReadAt, nameAsRead.size());
  text_.Assign(text, size);
}

TLabelItem::Texts::Texts(const Texts& other) {
  // Assign ends by releasing the old storage, so the raw bytes must first say that no heap block
  // is held.
  Clear();
  Assign(other.c_str(), other.size());
}

TLabelItem::Texts& TLabelItem::Texts::operator=(const Texts& other) {
  if (this != &other) Assign(other.c_str(), other.size());
  return *this;
}

// The last byte holds the size of a text kept in place, or kOnHeap; then the block's pointer and a
// 32-bit length lie at the start. Because the old storage goes last, bytes may point into it, and
// a throwing new leaves the old text whole.
void TLabelItem::Texts::Assign(const char* bytes, size_t size) {
  // The new storage is made before the old goes.
  char fresh[kBytes];
  if (size <= kInPlace) {
    memcpy(fresh, bytes, size);
    fresh[size] = 0;
    fresh[kBytes - 1] = static_cast<char>(size);
  } else {
    char* block = new char[size + 1];
    memcpy(block, bytes, size);
    block[size] = 0;
    const uint32_t length = static_cast<uint32_t>(size);
    memcpy(fresh, &block, sizeof block);
    memcpy(fresh + sizeof block, &length, sizeof length);
    fresh[kBytes - 1] = static_cast<char>(kOnHeap);
  }
  Release();
  memcpy(bytes_, fresh, kBytes);
}

size_t TLabelItem::Texts::size() const {
  if (!OnHeap()) return static_cast<unsigned char>(bytes_[kBytes - 1]);
  uint32_t length;
  memcpy(&length, bytes_ + sizeof(char*), sizeof length);
  return length;
}

char* TLabelItem::Texts::Block() const {
  char* block;
  memcpy(&block, bytes_, sizeof block);
  return block;
}

void TLabelItem::Texts::Release() {
  if (OnHeap()) delete[] Block();
  // Forgets the freed pointer, so that a second Release does not free it again.
  Clear();
}

const char* TLabelItem::GetDescription() const {
  return descriptionIsName_ ? GetName() : Field(DescriptionAt());
}

void TLabelItem::GetName(char* out) const {
  if (out) CopyBounded(out, kTextSize, GetName());
}

void TLabelItem::SetName(const char* text) {
  const std::string_view name = Cut(text);
  // The name as read goes with the name it was read under.
  const std::string_view asRead = name == GetName() ? GetNameAsRead() : std::string_view();
  // If the description was shared with the name, GetDescription still gives the old name here:
  // renaming "A" to "B" leaves "A" as a description stored on its own.
  Store(name, GetContext(), GetDescription(), GetSubject(), asRead);
}

void TLabelItem::SetContext(const char* text, int index) {
  Store(GetName(), WholeOrEmpty(text), GetDescription(), GetSubject(), GetNameAsRead());
  // The index is kept as given, even when a null or overlong text left the context empty.
  contextIndex = index;
}

void TLabelItem::SetDescription(const char* text) {
  Store(GetName(), GetContext(), WholeOrEmpty(text), GetSubject(), GetNameAsRead());
}

void TLabelItem::SetSubject(const char* text) {
  Store(GetName(), GetContext(), GetDescription(), WholeOrEmpty(text), GetNameAsRead());
}

void TLabelItem::SetNameAsRead(const char* text) {
  Store(GetName(), GetContext(), GetDescription(), GetSubject(), WholeOrEmpty(text));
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
  Positions& positions = byName_[Key(items[index]->GetName())];
  positions.insert(std::upper_bound(positions.begin(), positions.end(), index), index);
}

// Must run while the item still bears the name it was indexed under, as the key is made from its
// current name. Emptied entries are erased because Find takes front() unchecked.
void TLabelList::UnindexAt(int index) const {
  const auto it = byName_.find(Key(items[index]->GetName()));
  if (it == byName_.end()) return;
  Positions& positions = it->second;
  const auto at = std::lower_bound(positions.begin(), positions.end(), index);
  if (at != positions.end() && *at == index) positions.erase(at);
  if (positions.empty()) byName_.erase(it);
}

// The result holds only until the index next changes. A const lookup may build the index, so
// threads sharing a list need a lock around lookups.
const TLabelList::Positions* TLabelList::Named(const char* name) const {
  if (!indexed_) {
    byName_.clear();
    byName_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) byName_[Key(items[i]->GetName())].push_back(i);
    indexed_ = true;
  }
  const auto it = byName_.find(Key(name));
  return it == byName_.end() ? nullptr : &it->second;
}

// Takes ownership of item; position must lie in 0..count. Capacity grows 8, 12, 18, 27, and only
// pointers move, so item addresses stay valid.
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

// Refuses an item whose id and name, compared without case, are both held already. Position is
// clamped: in a list of 3, -1 becomes 0 and 9 becomes 3.
bool TLabelList::Insert(const TLabelItem& item, int position) {
  if (Contains(item)) return false;
  if (position < 0) position = 0;
  if (position > count) position = count;
  InsertOwned(new TLabelItem(item), position);
  return true;
}

bool TLabelList::Contains(const TLabelItem& item) const {
  const Positions* positions = Named(item.GetName());
  if (positions)
    for (int i : *positions)
      if (items[i]->id == item.id) return true;
  return false;
}

bool TLabelList::Remove(int index) {
  if (index < 0 || index >= count) return false;
  // This comes before the delete because UnindexAt reads the item's name.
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
  // Positions ascend, so the first match wins: among "LASI", "RASI", "lasi", looking up "Lasi"
  // gives 0.
  return positions ? positions->front() : -1;
}

// Ids may repeat under different names; the lowest position is returned.
int TLabelList::FindById(int id) const {
  for (int i = 0; i < count; ++i)
    if (items[i]->id == id) return i;
  return -1;
}

// Rename indexed items here: calling SetName on the item itself would leave the index under the
// old name.
bool TLabelList::SetName(int index, const char* name) {
  TLabelItem* item = GetItem(index);
  if (!item) return false;
  if (indexed_) UnindexAt(index);
  item->SetName(name ? name : "Event");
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
  // Must return to 0 with the array, since InsertOwned allocates only when count equals capacity_.
  capacity_ = 0;
  byName_.clear();
  indexed_ = false;
}
