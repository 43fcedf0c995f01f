/*
 * Grows two boxes in one pass over the trial, one from measured markers and plate corners, the
 * other from the points the trial computes. The second is used only if the first stayed empty.
 * Sums are kept in the trial's own unit and converted to metres when the result is written.
 */
#include "shape/trial/TrialBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shape/trial/TrialSamples.h"

namespace {

struct Box {
  double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity()};
  double hi[3] = {-std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity()};
  bool empty = true;

  // Starting from infinite limits, the first point sets both ends. All three coordinates are
  // tested before a limit moves, so a partly finite point changes nothing.
  void Add(const double p[3]) {
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(p[k])) return;
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
    empty = false;
  }
};

}  // namespace

bool TrialSceneBounds(TDataFile* data, float invalidValue, double unitScale, float box[6]) {
  // Written as a negation so that a NaN scale is refused too.
  if (!data || !(unitScale > 0)) return false;
  Box bounds, outputs;
  double raw[3];
  if (data->points) {
    const int markers = data->GetPointCount(), frames = data->points->GetCols();
    for (int m = 0; m < markers; ++m) {
      Box& into = data->IsComputedPoint(m) ? outputs : bounds;
      for (int f = 0; f < frames; ++f)
        if (trial_samples::Present(data, m, f, invalidValue, raw)) into.Add(raw);
    }
  }
  for (int i = 0; i < std::min(data->plateCount, int(TC3DData::kMaxPlates)); ++i)
    for (int c = 0; c < 4; ++c) {
      const float* corner = data->plates[i].corners + 3 * c;
      for (int k = 0; k < 3; ++k) raw[k] = corner[k];
      // A plate whose corners were never given stands nowhere, not at the origin.
      const float* all = data->plates[i].corners;
      if (std::all_of(all, all + 12, [](float v) { return v == 0; })) break;
      bounds.Add(raw);
    }
  if (bounds.empty) bounds = outputs;
  if (bounds.empty) return false;
  for (int k = 0; k < 3; ++k) {
    // With a unitScale of 1000, a limit of 1500 becomes 1.5.
    box[2 * k] = float(bounds.lo[k] / unitScale);
    box[2 * k + 1] = float(bounds.hi[k] / unitScale);
  }
  return true;
}
