#include "app/frame/MeanTrajectory.h"

#include <algorithm>

#include "C3DFile/DataFile.h"

void FillMeanTrajectory(TDataFile& trial, const std::vector<int>& markers, int target) {
  const int count = trial.GetPointCount();
  if (!trial.points || target < 0 || target >= count) return;
  std::vector<int> rows;  // the first row of each marker averaged
  const int d = trial.GetDimension();
  for (int m : markers)
    if (m >= 0 && m < count) rows.push_back(m * d);
  if (rows.empty()) return;

  Matrix2D& points = *trial.points;
  const int axes = std::min(d, 3);
  const double invalid = trial.invalidValue;
  for (int f = 0; f < points.GetCols(); ++f) {
    double sum[3] = {0, 0, 0};
    bool missing = false;
    for (int row : rows) {
      bool allInvalid = true;
      for (int k = 0; k < axes; ++k) {
        const double value = points.Get(row + k, f);
        allInvalid = allInvalid && value == invalid;
        sum[k] += value;
      }
      missing = missing || allInvalid;
    }
    for (int k = 0; k < axes; ++k)
      points.Set(target * d + k, f, missing ? invalid : sum[k] / double(rows.size()));
  }
}
