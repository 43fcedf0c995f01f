// Series statistics against hand-computed values, and the kernels' scratch vector.
#include <gtest/gtest.h>

#include <cmath>

#include "model/MyStatistics.h"
#include "model/MyVector.h"

namespace {

TEST(MyStatistics, MomentsRangeAndMedianOfASmallSeries) {
  // 1, 2, 3, 4, 10: deviations -3, -2, -1, 0, 6; sums of d^2, d^3, d^4 = 50, 180, 1394.
  const double v[5] = {1, 2, 3, 4, 10};
  MyStatistics s;
  s.SetData(v, 5);
  double mean, adev, sdev, var, skew, curt;
  s.GetMoments(mean, adev, sdev, var, skew, curt);
  EXPECT_DOUBLE_EQ(mean, 4.0);
  // The absolute deviations sum to 12, and 12 / 5 = 2.4. The variance divides by n - 1 instead: 50
  // / 4 = 12.5.
  EXPECT_DOUBLE_EQ(adev, 2.4);
  EXPECT_DOUBLE_EQ(var, 12.5);
  EXPECT_NEAR(sdev, 3.5355339059, 1e-10);
  EXPECT_NEAR(skew, 180 / (5 * 12.5 * std::sqrt(12.5)), 1e-12);
  EXPECT_NEAR(curt, 1394 / (5 * 12.5 * 12.5) - 3, 1e-12);

  double min, max, half;
  s.GetRange(min, max, half);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 10);
  // The result is a sample index: the sum is 20, and the running sum reaches half of it at index
  // 3.
  EXPECT_EQ(half, 3);  // running sums 1, 3, 6, 10 against 10
  EXPECT_EQ(s.Median(), 3);

  // A new series clears the cached median.
  const double even[4] = {4, 1, 3, 2};
  s.SetData(even, 4);
  // The input is unsorted. With an even count the median is the mean of the two middle values, 2
  // and 3.
  EXPECT_EQ(s.Median(), 2.5);
}

TEST(MyStatistics, DegenerateSeries) {
  MyStatistics s;
  double mean = -1, adev = -1, sdev = -1, var = -1, skew = -1, curt = -1;
  double min = -1, max = -1, half = -1;
  s.GetRange(min, max, half);  // no data: nothing written
  EXPECT_EQ(min, -1);
  EXPECT_EQ(s.Median(), 0.0);

  const double two[2] = {1, 5};
  s.SetData(two, 2);
  s.GetMoments(mean, adev, sdev, var, skew, curt);
  // Two samples are too few for moments, so the outputs keep their earlier values.
  EXPECT_EQ(mean, -1);
  EXPECT_EQ(curt, -1);

  const double flat[4] = {2, 2, 2, 2};
  s.SetData(flat, 4);
  s.GetMoments(mean, adev, sdev, var, skew, curt);
  // With zero variance, skewness and curtosis are set to 0, since their formulas would divide by
  // zero.
  EXPECT_EQ(var, 0);
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(curt, 0);

  const double negative[3] = {-1, -2, -3};
  s.SetData(negative, 3);
  s.GetRange(min, max, half);
  EXPECT_EQ(half, 0);
  EXPECT_EQ(min, -3);
  EXPECT_EQ(max, -1);

  s.SetData(nullptr, 3);
  // A null pointer empties the series even though the count passed is 3.
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.Data, nullptr);
}

TEST(MyVector, AllocationSetCopyAndFill) {
  MyVector filled(3, 2.5);
  ASSERT_EQ(filled.GetSize(), 3);
  EXPECT_EQ(filled.Values[2], 2.5);

  MyVector v;
  EXPECT_FALSE(v.Alloc(0, true));
  EXPECT_EQ(v.Values, nullptr);
  EXPECT_EQ(v.GetCount(), 0);
  v.Fill(1.0);  // empty: nothing to do

  const double src[3] = {1, 2, 3};
  v.Set(3, src);
  MyVector copy;
  copy.Copy(v);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy.Values[1], 2);
  // Filling the copy must not change the source, which shows that each vector has its own storage.
  copy.Fill(-4);
  EXPECT_EQ(copy.Values[0], -4);
  EXPECT_EQ(v.Values[0], 1);

  v.Free();
  EXPECT_EQ(v.GetSize(), 0);
  EXPECT_EQ(v.Values, nullptr);
}

}  // namespace
