// Values that a node still has to read while other code runs.
//
// A variable-access node exposes a value it does not own: the variable's own value, or an Array
// element. Its parent reads it only after the later siblings have been evaluated, and a later
// sibling may be a call that assigns the very variable or Array (a script function, a host
// function). While such a value is pinned, releasing it (or the Array holding it) is deferred
// until the last pin is gone, so a pending node never reads a released value. Values that
// nobody pins are released at once, so a loop that runs while pins exist releases its other
// values as usual.
#pragma once

#include "script/values/CType.h"
#include "script/ZeltExport.h"

// The pinned values and the number of releases waiting for the last pin to go. Pinning is on
// the evaluation loop's path, so it is a few inline instructions.
struct ValuePins {
  const CType** items = nullptr;
  int top = 0;
  int capacity = 0;
  int deferred = 0;
};
ZELT_API extern ValuePins gValuePins;
ZELT_API void GrowValuePins();
ZELT_API void ReleaseDeferredValues();

// Pins v (null is ignored); PinMark/UnpinTo undo the pins made after a mark.
inline int PinMark() {
  return gValuePins.top;
}
inline void PinValue(const CType* v) {
  if (!v) return;
  if (gValuePins.top == gValuePins.capacity) GrowValuePins();
  gValuePins.items[gValuePins.top++] = v;
}
inline void UnpinTo(int mark) {
  if (mark < 0 || mark >= gValuePins.top) return;
  gValuePins.top = mark;
  if (mark == 0 && gValuePins.deferred > 0) ReleaseDeferredValues();
}
// Whether v itself is pinned (not one of its elements): the check before a value is
// overwritten in place. Usually no pin exists, so this is one comparison.
inline bool IsPinned(const CType* v) {
  for (int i = 0; i < gValuePins.top; ++i)
    if (gValuePins.items[i] == v) return true;
  return false;
}
// Deletes v now, or when the last pin goes if v is pinned or holds a pinned value.
ZELT_API void ReleaseValue(CType* v);
// Takes back one deferred release of v, made through a reference that did not own v (a
// by-reference parameter given a new value while v was pinned); true when there was one.
ZELT_API bool CancelRelease(const CType* v);
// True when inner is outer itself or one of its elements, at any depth.
ZELT_API bool ValueContains(const CType* outer, const CType* inner);
