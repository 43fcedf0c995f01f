/*
 * Keeps its own copy of a series and computes each statistic from it on request. SetData replaces
 * the copy and drops the cached median, so writing to Data directly after Median has run can leave
 * the old median in place. Median sorts a separate copy because the index from GetRange depends on
 * the original sample order.
 */
#include "model/MyStatistics.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "model/MyFilter.h"

MyStatistics::~MyStatistics() {
  delete[] Data;
}

void MyStatistics::SetData(const double* values, int n) {
  delete[] Data;
  Data = nullptr;
  Count = 0;
  MedianValue = 0.0;
  if (n <= 0 || !values) return;
  Data = new double[n];
  std::memcpy(Data, values, static_cast<size_t>(n) * sizeof(double));
  Count = n;
}

void MyStatistics::GetMoments(double& mean, double& adev, double& sdev, double& var, double& skew,
                              double& curt) const {
  if (!Data || Count < 3) return;
  const int n = Count;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += Data[i];
  mean = sum / n;
  double abs_sum = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = Data[i] - mean;
    const double d2 = d * d;
    abs_sum += std::fabs(d);
    s2 += d2;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  adev = abs_sum / n;
  var = s2 / (n - 1);
  sdev = std::sqrt(var);
  skew = 0.0;
  curt = 0.0;
  // A constant series has zero variance; both ratios would be 0 / 0, so they stay 0.
  if (var != 0.0) {
    skew = s3 / (n * var * sdev);
    curt = s4 / (n * var * var) - 3.0;
  }
}

void MyStatistics::GetRange(double& min, double& max, double& halfIndex) const {
  if (!Data || Count <= 0) return;
  min = max = Data[0];
  halfIndex = 0.0;
  double total = Data[0];
  for (int i = 1; i < Count; ++i) {
    if (Data[i] > max) max = Data[i];
    if (Data[i] < min) min = Data[i];
    total += Data[i];
  }
  double running = 0.0;
  for (int i = 0; i < Count; ++i) {
    running += Data[i];
    // For 1, 2, 3, 4 the total is 10, and the running sums 1, 3, 6 reach 5 at index 2.
    if (running >= total * 0.5) {
      halfIndex = i;
      break;
    }
  }
}

double MyStatistics::Median() {
  if (MedianValue != 0.0 || !Data || Count <= 0) return MedianValue;
  std::vector<double> sorted(Data, Data + Count);
  SortDoubles(sorted.data(), Count);
  const int half = Count / 2;
  MedianValue = Count % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2.0;
  return MedianValue;
}
