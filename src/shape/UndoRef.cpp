/*
 * Keeps heap copies of the records given and deletes them on removal, so that each pointer in the
 * array has one owner.
 */
#include "shape/UndoRef.h"

#include <wx/debug.h>

#include <algorithm>

void ArrayOfUndoRef::Add(const UndoRef& record, size_t copies) {
  items_.reserve(items_.size() + copies);
  for (size_t i = 0; i < copies; ++i) items_.push_back(new UndoRef(record));
}

void ArrayOfUndoRef::RemoveAt(size_t uiIndex, size_t count) {
  if (uiIndex >= size()) {
    wxOnAssert(__FILE__, __LINE__, "ArrayOfUndoRef::RemoveAt", "uiIndex < size()",
               "bad index in ArrayOfUndoRef::RemoveAt()");
    return;
  }
  // Count is cut before the addition, so a huge one cannot overflow: with 5 records, uiIndex 3 and
  // count 10 end at 5.
  const size_t end = uiIndex + std::min(count, size() - uiIndex);
  for (size_t i = uiIndex; i < end; ++i) delete items_[i];
  items_.erase(items_.begin() + uiIndex, items_.begin() + end);
}

void ArrayOfUndoRef::DoEmpty() {
  for (UndoRef* record : items_) delete record;
  items_.clear();
}
