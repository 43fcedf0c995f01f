// Values that a node still has to read while other code runs.
//
// A variable-access node exposes a value it does not own: the variable's own value, or an Array
// element. Its parent reads it only after the later siblings have been evaluated, and a later
// sibling may be a call that assigns the very variable or Array (a script function, a host
// function). While such a value is pinned, releasing it (or the Array holding it) is deferred
// until the last pin is gone, so a pending node never reads a released value. Values that
// nobody pins are released at once, so a loop that runs while pins exist releases its other
// values as usual.
//
// A recursion pins at every level it is waiting in (f(x, y, n - 1) pins x and y until the
// nested call returns), so thousands of pins may exist at once. They are kept twice: in pin
// order, for the marks, and counted by address in a small hash table, so that whether a value
// is pinned costs the same at any depth. The pinned pointers are only compared, never read.
#pragma once

#include <cstdint>

#include "script/values/CType.h"
#include "script/ZeltExport.h"

// One address of the table and how many pins it has; a null value is a free slot.
struct PinCount {
  const CType* value;
  int count;
};

// The pinned values in pin order, their counts by address (a table of mask + 1 slots, a power
// of two, at most half full) and the number of releases waiting for the last pin to go.
// Pinning is on the evaluation loop's path, so the usual case is a few inline instructions.
// Most values are checked while a few others are pinned: a filter of 64 bits, one for each
// group of addresses that has pins (counted per group), answers most checks without the table.
struct ValuePins {
  const CType** items = nullptr;
  int top = 0;
  int capacity = 0;
  PinCount* slots = nullptr;
  uint32_t mask = 0;
  int distinct = 0;  // addresses with a count
  int deferred = 0;
  uint64_t filter = 0;
  int groupPins[64] = {};
};
ZELT_API extern ValuePins gValuePins;
ZELT_API void GrowValuePins();
ZELT_API void GrowPinCounts();
ZELT_API void ReleaseDeferredValues();
// Takes one pin of v off its count (v is pinned).
ZELT_API void DropPinCount(const CType* v);

// Multiplying spreads the address's low bits, where heap objects differ, over the high ones.
inline uint64_t PinHash(const CType* v) {
  return uint64_t(uintptr_t(v)) * UINT64_C(0x9E3779B97F4A7C15);
}
// The filter group of v.
inline int PinGroup(const CType* v) {
  return int(PinHash(v) >> 58);
}
// The slot where v's count goes when no other address is there first.
inline uint32_t PinHome(const CType* v) {
  return uint32_t(PinHash(v) >> 32) & gValuePins.mask;
}
// The slot where v's count is, or the free slot where it would go.
inline uint32_t PinSlot(const CType* v) {
  uint32_t at = PinHome(v);
  while (gValuePins.slots[at].value && gValuePins.slots[at].value != v)
    at = (at + 1) & gValuePins.mask;
  return at;
}

// Pins v (null is ignored); PinMark/UnpinTo undo the pins made after a mark.
inline int PinMark() {
  return gValuePins.top;
}
inline void PinValue(const CType* v) {
  if (!v) return;
  if (gValuePins.top == gValuePins.capacity) GrowValuePins();
  if (2 * (gValuePins.distinct + 1) > int(gValuePins.mask) + 1) GrowPinCounts();
  gValuePins.items[gValuePins.top++] = v;
  PinCount& slot = gValuePins.slots[PinSlot(v)];
  if (!slot.value) {
    slot.value = v;
    ++gValuePins.distinct;
  }
  ++slot.count;
  const int group = PinGroup(v);
  ++gValuePins.groupPins[group];
  gValuePins.filter |= uint64_t(1) << group;
}
inline void UnpinTo(int mark) {
  if (mark < 0 || mark >= gValuePins.top) return;
  while (gValuePins.top > mark) DropPinCount(gValuePins.items[--gValuePins.top]);
  if (mark == 0 && gValuePins.deferred > 0) ReleaseDeferredValues();
}
// Whether v itself is pinned (not one of its elements): the check before a value is
// overwritten in place. Usually no pin exists, or none in v's group.
inline bool IsPinned(const CType* v) {
  return gValuePins.top != 0 && (gValuePins.filter >> PinGroup(v) & 1) != 0 && v &&
         gValuePins.slots[PinSlot(v)].value == v;
}
// Deletes v now, or when the last pin goes if v is pinned or holds a pinned value.
ZELT_API void ReleaseValue(CType* v);
// Takes back one deferred release of v, made through a reference that did not own v (a
// by-reference parameter given a new value while v was pinned); true when there was one.
ZELT_API bool CancelRelease(const CType* v);
// True when inner is outer itself or one of its elements, at any depth.
ZELT_API bool ValueContains(const CType* outer, const CType* inner);
