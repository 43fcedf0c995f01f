// The ordered text lists of a trial: labels, units and descriptions of points and channels,
// events, event contexts, subject names. An item carries a name, an integer id (the 1-based
// position for labels, the frame for events) and the attributes of an event.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TLabelItem {
 public:
  static constexpr int kTextSize = 256;  // every text holds at most 255 characters

  // name and description both become name ("Event" with an empty description when name is
  // null); texts longer than 255 characters are cut.
  TLabelItem(int id, const char* name, const char* context = nullptr, int iconId = -1);

  const char* GetName() const { return text_.c_str(); }
  // Copies the name into out (256 characters) when out is not null.
  void GetName(char* out) const;
  const char* GetContext() const { return Field(ContextAt()); }
  const char* GetDescription() const;
  const char* GetSubject() const { return Field(SubjectAt()); }
  // A point's label as its file wrote it where the read took the subject's prefix off it
  // ("Bob:RASI" for RASI), so that a save gives the point its prefix back; empty otherwise. A
  // new name drops it: a renamed point bears a label of the program's, not the file's.
  const char* GetNameAsRead() const { return Field(NameAsReadAt()); }
  int GetId() const { return id; }
  // A text of 256 characters or more does not fit and leaves the field empty.
  void SetContext(const char* text, int index);
  void SetDescription(const char* text);
  void SetSubject(const char* text);
  void SetNameAsRead(const char* text);

  int id;
  int iconId;
  int contextIndex;
  char genericFlag;  // an extended event's generic flag; a header event's display flag

 private:
  friend class TLabelList;  // names change through the list, which indexes them

  // Cut to 255 characters; the list that holds the item renames it (TLabelList::SetName).
  void SetName(const char* text);
  void Store(std::string_view name, std::string_view context, std::string_view description,
             std::string_view subject, std::string_view nameAsRead);
  size_t ContextAt() const { return strlen(GetName()) + 1; }
  size_t DescriptionAt() const { return ContextAt() + contextLength_ + 1; }
  size_t SubjectAt() const { return DescriptionAt() + descriptionLength_ + 1; }
  size_t NameAsReadAt() const { return SubjectAt() + strlen(GetSubject()) + 1; }
  // The text at offset at of text_: empty past its end.
  const char* Field(size_t at) const { return at <= text_.size() ? text_.c_str() + at : ""; }

  // The bytes of an item's texts in 24 bytes: up to 22 in place, more in a block of their own.
  class Texts {
   public:
    Texts() { Clear(); }
    Texts(const Texts& other);
    Texts& operator=(const Texts& other);
    ~Texts() { Release(); }

    // Takes size bytes (which may hold '\0's); a '\0' follows them.
    void Assign(const char* bytes, size_t size);
    const char* c_str() const { return OnHeap() ? Block() : bytes_; }
    size_t size() const;

   private:
    static constexpr size_t kBytes = 24;
    static constexpr size_t kInPlace = kBytes - 2;  // room left for the '\0' and the tag
    static constexpr unsigned char kOnHeap = 0xFF;  // the tag; else the size in place
    bool OnHeap() const { return static_cast<unsigned char>(bytes_[kBytes - 1]) == kOnHeap; }
    char* Block() const;
    void Clear() { bytes_[0] = bytes_[kBytes - 1] = 0; }
    void Release();
    char bytes_[kBytes];  // in place: the bytes; else the block's address and size
  };

  // A trial holds an item for the label, the unit and the description of each of its points
  // and channels, so an item costs what its texts hold (40 bytes with the usual short texts,
  // 48 from the allocator): the texts are kept together, the name first, then context,
  // description, subject and name as read, each after a '\0'. Empty texts at the end are left
  // out, and a description that repeats the name (the usual case) is not stored twice.
  unsigned char contextLength_ = 0;
  unsigned char descriptionLength_ = 0;  // 0 when the description is the name
  bool descriptionIsName_ = false;
  Texts text_;
};

// An owning list of items. Two items are the same when their names are equal ignoring ASCII
// case and their ids are equal; a list never holds two that are the same. Items never move in
// memory, so a pointer from GetItem stays valid until that item is removed.
//
// Trials of tens of thousands of points or channels are built one label at a time, so adding
// at the end takes amortised constant time (the array keeps spare room) and the lookups by
// name go through an index of the names rather than a scan. The index follows appends,
// removals at the end and renames; an insertion or removal that moves later items (itself
// linear) lets it be rebuilt at the next lookup. Names change only through this class; ids
// may be changed by the owner of an item, so they are never indexed.
class TLabelList {
 public:
  TLabelList() = default;
  TLabelList(const TLabelList&) = delete;
  TLabelList& operator=(const TLabelList&) = delete;
  ~TLabelList() { Clear(); }

  TLabelItem* GetItem(int index) const;
  // Appends a copy; false when the same item is already there.
  bool Add(const TLabelItem& item);
  // Appends a copy without the duplicate check, for items known to differ from every item of
  // the list (a new id each): the name index is then built only when a lookup needs it.
  void Append(const TLabelItem& item) { InsertOwned(new TLabelItem(item), count); }
  // Puts a copy before the item at position (appends when position >= count); false when the
  // same item is already there.
  bool Insert(const TLabelItem& item, int position);
  bool Contains(const TLabelItem& item) const;
  bool Remove(int index);
  bool RemoveByName(const char* name) { return Remove(Find(name)); }
  bool RemoveById(int id) { return Remove(FindById(id)); }
  // Index of the first item named name (ASCII case ignored); -1 when none.
  int Find(const char* name) const;
  int FindById(int id) const;
  // Renames the item at index ("Event" for a null name); the duplicate rule is not applied.
  bool SetName(int index, const char* name);
  // Puts a copy of item in the place of the item at index; the duplicate rule is not applied.
  bool Replace(int index, const TLabelItem& item);
  void Clear();

  TLabelItem** items = nullptr;  // count owned items (the block may hold room for more)
  int count = 0;

 private:
  using Positions = std::vector<int>;  // ascending indices of the items of one name

  void InsertOwned(TLabelItem* item, int position);
  // The positions of the items named name, or null; builds the index when it is stale.
  const Positions* Named(const char* name) const;
  void IndexAt(int index) const;
  void UnindexAt(int index) const;

  int capacity_ = 0;
  mutable std::unordered_map<std::string, Positions> byName_;  // keys in lower case
  mutable bool indexed_ = false;  // byName_ describes items[0 .. count - 1]
};
