// The layouts of EVENT:TIMES, one (minutes, seconds) pair per event, that the C3D reader takes
// and the writer keeps. Internal to the library.
#pragma once

namespace c3d {

// The number of (minutes, seconds) pairs that EVENT:TIMES of these dimensions holds for a
// group of `events` events (EVENT:USED, else the count of EVENT:LABELS): dimensions (2, n)
// hold n pairs; one dimension of 2 x events values holds the pairs one after another, as
// gait-analysis pipelines write them. -1 for any other layout, whose times are not read.
inline int EventTimePairs(int dimCount, int dim0, int dim1, int events) {
  if (dimCount == 2 && dim0 == 2) return dim1;
  if (dimCount == 1 && events > 0 && dim0 == 2 * events) return events;
  return -1;
}

}  // namespace c3d
