/*
 * Keeps one process-wide stack of pinned value pointers and a list of values waiting to be
 * deleted. ReleaseValue defers a value when a pin lies anywhere inside it, and UnpinTo deletes the
 * waiting ones once the stack is empty. Marks are stack sizes, so they must be undone in reverse
 * order.
 */
#include "script/ValuePins.h"

#include <vector>

#include "script/CArray.h"

namespace {

struct Pins {
  std::vector<const CType*> pinned;
  std::vector<CType*> deferred;
  ~Pins() {
    for (CType* v : deferred) delete v;
  }
};

Pins& State() {
  static Pins pins;
  return pins;
}

}  // namespace

int PinMark() {
  return int(State().pinned.size());
}

void PinValue(const CType* v) {
  if (v) State().pinned.push_back(v);
}

void UnpinTo(int mark) {
  Pins& p = State();
  if (mark < 0 || size_t(mark) >= p.pinned.size()) return;
  p.pinned.resize(size_t(mark));
  if (!p.pinned.empty() || p.deferred.empty()) return;
  // Emptied before deleting, so a destructor that reached ReleaseValue could not change the list
  // being walked.
  std::vector<CType*> released;
  released.swap(p.deferred);
  for (CType* v : released) delete v;
}

bool ValueContains(const CType* outer, const CType* inner) {
  if (!outer || !inner) return false;
  if (outer == inner) return true;
  if (outer->type() != kTypeArray) return false;
  const CArray* array = static_cast<const CArray*>(outer);
  for (int i = 0; i < array->size(); ++i)
    if (ValueContains(array->At(i), inner)) return true;
  return false;
}

void ReleaseValue(CType* v) {
  if (!v) return;
  Pins& p = State();
  for (const CType* pinned : p.pinned) {
    if (ValueContains(v, pinned)) {
      p.deferred.push_back(v);
      return;
    }
  }
  delete v;
}
