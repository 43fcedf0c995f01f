// The position of the evaluation (line, column, file of the node being evaluated) is needed
// only when an error is reported or a host asks for it, but every node makes its own current.
// So a node leaves only itself here, with one store, and the run-time error routines read its
// line, column and file the first time anyone reads or sets the current position (see
// RunTimeError.h). A node that is deleted while it is pending hands its position over first.
#pragma once

#include "script/ZeltExport.h"

class Expression;

struct PendingPosition {
  const Expression* node = nullptr;  // null: nothing pending
};

ZELT_API extern PendingPosition gPendingPosition;

// Makes node's line, column and file the current position, as SetCurrentLinePosShared does
// (nothing when its line is 0, which the caller has checked).
inline void SetCurrentNodeLazily(const Expression* node) {
  gPendingPosition.node = node;
}

// Takes over the pending position now, as any read of the current position does.
ZELT_API void TakePendingPosition();
