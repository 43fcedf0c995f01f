#include "script/values/ValuePins.h"

#include <vector>

#include "script/values/CArray.h"

ValuePins gValuePins;

namespace {

struct Deferred {
  std::vector<CType*> values;
  ~Deferred() {
    for (CType* v : values) delete v;
    delete[] gValuePins.items;
    gValuePins.items = nullptr;
    delete[] gValuePins.slots;
    gValuePins.slots = nullptr;
  }
};

Deferred& Waiting() {
  static Deferred deferred;
  return deferred;
}

// Whether v or one of its elements, at any depth, is pinned.
bool HoldsPinned(const CType* v) {
  if (IsPinned(v)) return true;
  if (v->GetTypeCode() != kTypeArray) return false;
  const CArray* array = static_cast<const CArray*>(v);
  for (int i = 0; i < array->size(); ++i) {
    const CType* item = array->At(i);
    if (item && HoldsPinned(item)) return true;
  }
  return false;
}

}  // namespace

void GrowValuePins() {
  Waiting();  // constructed first, so it is destroyed after any later static user
  const int grown = gValuePins.capacity ? gValuePins.capacity * 2 : 256;
  const CType** bigger = new const CType*[size_t(grown)];
  for (int i = 0; i < gValuePins.top; ++i) bigger[i] = gValuePins.items[i];
  delete[] gValuePins.items;
  gValuePins.items = bigger;
  gValuePins.capacity = grown;
}

namespace {

void GrowPinCounts() {
  PinCount* const old = gValuePins.slots;
  const uint32_t oldSize = old ? gValuePins.mask + 1 : 0;
  const uint32_t size = oldSize ? oldSize * 2 : 512;
  gValuePins.slots = new PinCount[size]();
  gValuePins.mask = size - 1;
  for (uint32_t i = 0; i < oldSize; ++i)
    if (old[i].value) gValuePins.slots[PinSlot(old[i].value)] = old[i];
  delete[] old;
}

}  // namespace

void AddPinCount(const CType* v) {
  Waiting();  // constructed first, so it is destroyed after any later static user
  if (2 * (gValuePins.distinct + 1) > int(gValuePins.mask) + 1) GrowPinCounts();
  PinCount& slot = gValuePins.slots[PinSlot(v)];
  if (!slot.value) {
    slot.value = v;
    ++gValuePins.distinct;
  }
  ++slot.count;
}

void DropPinCount(const CType* v) {
  const uint32_t mask = gValuePins.mask;
  PinCount* const slots = gValuePins.slots;
  uint32_t hole = PinSlot(v);
  if (--slots[hole].count > 0) return;
  --gValuePins.distinct;
  // The slot becomes free: later entries of its run that could not sit in their own slot move
  // back into the hole, so that every lookup still finds its entry before a free slot.
  for (uint32_t at = (hole + 1) & mask; slots[at].value; at = (at + 1) & mask) {
    const uint32_t home = PinHome(slots[at].value);
    // The entry stays when its home lies cyclically in (hole, at].
    const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
    if (stays) continue;
    slots[hole] = slots[at];
    hole = at;
  }
  slots[hole] = PinCount{nullptr, 0};
}

void ReleaseDeferredValues() {
  std::vector<CType*> released;
  released.swap(Waiting().values);
  gValuePins.deferred = 0;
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
  if (gValuePins.top != 0 && HoldsPinned(v)) {
    Waiting().values.push_back(v);
    ++gValuePins.deferred;
    return;
  }
  delete v;
}

bool CancelRelease(const CType* v) {
  if (!v) return false;
  std::vector<CType*>& deferred = Waiting().values;
  for (size_t i = deferred.size(); i-- > 0;) {
    if (deferred[i] == v) {
      deferred.erase(deferred.begin() + long(i));
      --gValuePins.deferred;
      return true;
    }
  }
  return false;
}
