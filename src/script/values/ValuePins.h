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
// A recursion may pin at every level it is waiting in (f(x, y, g(n)) pins x and y until the
// nested call returns), so thousands of pins may exist at once. They are kept in pin order, for
// the marks; the first few are searched there, and those after them are also counted by address
// in a small hash table, so that whether a value is pinned costs the same at any depth while a
// pin of the usual few costs a store. The pinned pointers are only compared, never read.
#pragma once

#include <cstdint>

#include "script/values/CType.h"
#include "script/ZeltExport.h"

// One address of the table and how many pins it has; a null value is a free slot.
struct PinCount {
  const CType* value;
  int count;
};

// Pins searched in pin order; the later ones are counted in the table.
constexpr int kScannedPins = 8;

// The pinned values in pin order, the counts by address of those after the first
// kScannedPins (a table of mask + 1 slots, a power of two, at most half full) and the number
// of releases waiting for the last pin to go.
struct ValuePins {
  const CType** items = nullptr;
  int top = 0;
  int capacity = 0;
  PinCount* slots = nullptr;
  uint32_t mask = 0;
  int distinct = 0;  // addresses with a count
  int deferred = 0;
};
ZELT_API extern ValuePins gValuePins;
ZELT_API void GrowValuePins();
ZELT_API void ReleaseDeferredValues();
// Counts one more pin of v in the table, or takes one off (v has one there).
ZELT_API void AddPinCount(const CType* v);
ZELT_API void DropPinCount(const CType* v);

// The slot where v's count goes when no other address is there first. Multiplying spreads the
// address's low bits, where heap objects differ, over the high ones.
inline uint32_t PinHome(const CType* v) {
  return uint32_t(uint64_t(uintptr_t(v)) * UINT64_C(0x9E3779B97F4A7C15) >> 32) & gValuePins.mask;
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
  if (gValuePins.top >= kScannedPins) AddPinCount(v);
  gValuePins.items[gValuePins.top++] = v;
}
inline void UnpinTo(int mark) {
  if (mark < 0 || mark >= gValuePins.top) return;
  while (gValuePins.top > mark) {
    const CType* v = gValuePins.items[--gValuePins.top];
    if (gValuePins.top >= kScannedPins) DropPinCount(v);
  }
  if (mark == 0 && gValuePins.deferred > 0) ReleaseDeferredValues();
}
// Whether v itself is pinned (not one of its elements): the check before a value is
// overwritten in place. Usually no pin exists, so this is one comparison.
inline bool IsPinned(const CType* v) {
  const int top = gValuePins.top;
  if (top == 0 || !v) return false;
  const int scanned = top < kScannedPins ? top : kScannedPins;
  for (int i = 0; i < scanned; ++i)
    if (gValuePins.items[i] == v) return true;
  return top > kScannedPins && gValuePins.slots[PinSlot(v)].value == v;
}
// Deletes v now, or when the last pin goes if v is pinned or holds a pinned value.
ZELT_API void ReleaseValue(CType* v);
// Takes back one deferred release of v, made through a reference that did not own v (a
// by-reference parameter given a new value while v was pinned); true when there was one.
ZELT_API bool CancelRelease(const CType* v);
// True when inner is outer itself or one of its elements, at any depth.
ZELT_API bool ValueContains(const CType* outer, const CType* inner);
