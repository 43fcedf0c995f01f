// The position of the evaluation (line, column, file of the node being evaluated) is needed
// only when an error is reported or a host asks for it, but every node makes its own current.
// So a node leaves it here with a few stores, and the run-time error routines take it over the
// first time anyone reads or sets the current position (see RunTimeError.h).
#pragma once

#include "script/ZeltExport.h"

struct PendingPosition {
  int line = 0;
  int column = 0;
  const char* file = nullptr;  // interned: lives as long as the process
  bool pending = false;
};

ZELT_API extern PendingPosition gPendingPosition;

// Makes line, column and file the current position, as SetCurrentLinePosShared does (nothing
// when line is 0).
inline void SetCurrentLinePosLazily(int line, int column, const char* file) {
  if (line == 0) return;
  gPendingPosition.line = line;
  gPendingPosition.column = column;
  gPendingPosition.file = file;
  gPendingPosition.pending = true;
}
