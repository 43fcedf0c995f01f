/*
 * Averages the chosen markers frame by frame into the target, after dropping indices outside the
 * trial.
 */
#include "app/frame/MeanTrajectory.h"

#include <algorithm>

#include "C3DFile/DataFile.h"

void FillMeanTrajectory(TDataFile& trial, const std::vector<int>& markers, int target) {
  const int count = trial.GetPointCount();
  if (!trial.points || target < 0 || target >= count) return;
  // A marker listed twice is kept twice and so weighs double in the mean.
  std::vector<int> used;
  for (int m : markers)
    if (m >= 0 && m < count) used.push_back(m);
  if (used.empty()) return;

  const int axes = std::min(trial.GetDimension(), 3);
  const double invalid = trial.invalidValue;
  for (int f = 0; f < trial.points->GetCols(); ++f) {
    double sum[3] = {0, 0, 0};
    bool missing = false;
    for (int m : used) {
      // A sample the file marks not measured is a gap however its coordinates read.
      missing = missing || trial.SampleMissing(m, f);
      for (int k = 0; k < axes; ++k) sum[k] += trial.Coordinate(m, k, f);
    }
    // Writing starts only after all markers of the frame are summed, so the target may itself be
    // one of them.
    for (int k = 0; k < axes; ++k)
      trial.SetCoordinate(target, k, f, missing ? invalid : sum[k] / double(used.size()));
  }
}
