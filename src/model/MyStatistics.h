// Descriptive statistics of one data series: moments, range and median.
#pragma once

class MyStatistics {
 public:
  MyStatistics() = default;
  ~MyStatistics();
  MyStatistics(const MyStatistics&) = delete;
  MyStatistics& operator=(const MyStatistics&) = delete;

  // Keeps a copy of the n values (none when n <= 0 or values is null) and clears the median.
  void SetData(const double* values, int n);
  // Mean, mean absolute deviation, standard deviation, variance (n - 1 in the denominator),
  // skewness and excess kurtosis. Writes nothing with fewer than 3 values.
  void GetMoments(double& mean, double& adev, double& sdev, double& var, double& skew,
                  double& curt) const;
  // Minimum, maximum, and the first index where the running sum reaches half the total (0 when
  // none does). Writes nothing without data.
  void GetRange(double& min, double& max, double& halfIndex) const;
  // The median, cached once computed (a median of exactly 0 is recomputed on each call).
  double Median();

  double* Data = nullptr;
  int Count = 0;
  double MedianValue = 0.0;
};
