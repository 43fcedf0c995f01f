// Undo snapshots of scene objects and of the body model: each record names a temporary file
// holding the whole state before a change, with a label for the undo command and the frame
// range of that moment.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

struct UndoRef {
  wxString file;   // full path of the snapshot file
  wxString label;  // user-visible name of the change
  int firstFrame;
  int lastFrame;
  int currentFrame;
  // The object's modified mark when the snapshot was taken: undoing every change brings the
  // mark back to it, so an unrecorded change made before (or a trial never saved) still counts.
  bool modified = false;

  UndoRef(const wxString& file_, const wxString& label_, int first, int last, int current)
      : file(file_), label(label_), firstFrame(first), lastFrame(last), currentFrame(current) {}
  UndoRef(const UndoRef& other) = default;
};

// An ordered array that owns its records, oldest first. None of its operations touches the
// snapshot files.
class ArrayOfUndoRef {
 public:
  ArrayOfUndoRef() = default;
  ArrayOfUndoRef(const ArrayOfUndoRef&) = delete;
  ArrayOfUndoRef& operator=(const ArrayOfUndoRef&) = delete;
  ~ArrayOfUndoRef() { DoEmpty(); }

  // Appends copies separate copies of record (nothing for 0).
  void Add(const UndoRef& record, size_t copies = 1);
  // Deletes the records uiIndex to uiIndex + count - 1 (those that exist). A uiIndex past the
  // end raises the toolkit's assertion and removes nothing.
  void RemoveAt(size_t uiIndex, size_t count = 1);
  // Deletes every record and empties the array.
  void DoEmpty();
  void Empty() { DoEmpty(); }

  size_t GetCount() const { return items_.size(); }
  size_t size() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }
  UndoRef& Item(size_t index) const { return *items_[index]; }
  UndoRef& operator[](size_t index) const { return *items_[index]; }
  UndoRef& Last() const { return *items_.back(); }

 private:
  std::vector<UndoRef*> items_;
};
