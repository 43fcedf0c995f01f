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

#include "script/CType.h"
#include "script/ZeltExport.h"

// Pins v (null is ignored); PinMark/UnpinTo undo the pins made after a mark.
ZELT_API int PinMark();
ZELT_API void PinValue(const CType* v);
ZELT_API void UnpinTo(int mark);
// Deletes v now, or when the last pin goes if v is pinned or holds a pinned value.
ZELT_API void ReleaseValue(CType* v);
// True when inner is outer itself or one of its elements, at any depth.
ZELT_API bool ValueContains(const CType* outer, const CType* inner);
