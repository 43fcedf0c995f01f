#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "C3DFile/geometry/Matrix2D.h"

namespace {

// A rows x cols matrix whose element (r, c) holds 10 * r + c, set through the raw block so
// that the accessors are checked against the column-major layout, not against themselves.
Matrix2D Numbered(int rows, int cols) {
  Matrix2D m(rows, cols);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m.data[r + c * rows] = 10 * r + c;
  return m;
}

void ExpectEmpty(Matrix2D& m) {
  EXPECT_EQ(m.GetData(), nullptr);
  EXPECT_EQ(m.GetRows(), 0);
  EXPECT_EQ(m.GetCols(), 0);
  EXPECT_EQ(m.size, 0);
}

}  // namespace

TEST(Matrix2D, NonPositiveDimensionsGiveAnEmptyMatrixThatIgnoresAccess) {
  for (auto [rows, cols] : {std::pair{0, 10}, {3, -1}, {-2, -2}}) {
    Matrix2D m(rows, cols);
    ExpectEmpty(m);
    m.Set(0, 0, 5.0);
    EXPECT_EQ(m.Get(0, 0), 0.0);
    m.Fill(2.5);
    EXPECT_FALSE(m.Create(rows, cols, true));
  }
}

TEST(Matrix2D, StartsZeroedAndIsBoundedOnTheLinearIndex) {
  Matrix2D m(3, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.data[i], 0.0);
  for (int i = 0; i < 6; ++i) m.data[i] = i + 1;
  EXPECT_EQ(m.Get(1, 1), m.data[4]);
  EXPECT_EQ(m.Get(4, 0), m.data[4]);  // row past the end still inside the block
  EXPECT_EQ(m.Get(0, 2), 0.0);        // linear index 6
  EXPECT_EQ(m.Get(-1, 0), 0.0);
  m.Set(0, 2, 99.0);
  m.Set(-1, 0, 99.0);
  m.Set(2, 1, 7.5);
  EXPECT_EQ(m.data[5], 7.5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.data[i], i + 1);
  // Huge indexes must not wrap around into the block.
  EXPECT_EQ(m.Get(1 << 30, 1 << 30), 0.0);
}

// Blocks take their pages in three ways by their size (brought in whole at the allocation, in
// 2 MiB pages, in 4 KiB pages brought in ahead of the writes): each holds and copies its values,
// and a zeroed one is zero even where the memory held other values just before.
TEST(Matrix2D, EveryBlockSizeKeepsItsValues) {
  struct Shape {
    int rows, cols;
  };
  const Shape shapes[] = {{700, 40}, {1000, 700}, {1100, 8000}};  // 220 KiB, 5.3 MiB, 67 MiB
  const int64_t big = int64_t(1) << 62;
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.cols);
    const size_t count = size_t(s.rows) * size_t(s.cols);
    Matrix2D m;
    ASSERT_TRUE(m.Create(s.rows, s.cols, false));
    for (size_t i = 0; i < count; ++i) m.data[i] = 7.0;
    ASSERT_TRUE(m.Create(s.rows, s.cols, true));
    size_t nonZero = 0;
    for (size_t i = 0; i < count; ++i) nonZero += m.data[i] != 0.0;
    EXPECT_EQ(nonZero, 0u);

    ASSERT_TRUE(m.Create(s.rows, s.cols, false));
    for (size_t i = 0; i < count; ++i) m.data[i] = double(i % 1000003);
    for (auto [first, n] : {std::pair<int64_t, int64_t>{0, s.cols}, {3, 1}, {s.cols - 1, 100},
                            {-5, 8}, {-5, 2}, {s.cols, 1}, {10, 0}, {10, -3}, {-big, big + 2},
                            {1, big}})
      m.Prefault(first, n);
    size_t wrong = 0;
    for (size_t i = 0; i < count; ++i) wrong += m.data[i] != double(i % 1000003);
    EXPECT_EQ(wrong, 0u);
    const Matrix2D copy(m);
    ASSERT_EQ(copy.size, m.size);
    EXPECT_EQ(0, memcmp(copy.data, m.data, count * sizeof(double)));
    ASSERT_TRUE(m.AddRows(1));
    EXPECT_EQ(m.Get(s.rows - 1, s.cols - 1), copy.Get(s.rows - 1, s.cols - 1));
    EXPECT_EQ(m.Get(s.rows, s.cols - 1), 0.0);
  }
  Matrix2D empty;
  empty.Prefault(0, 10);
  EXPECT_EQ(empty.GetData(), nullptr);
}

TEST(Matrix2D, CopiesAreDeep) {
  Matrix2D a = Numbered(2, 3);
  Matrix2D b(a);
  Matrix2D c;
  c = a;
  a.Set(1, 2, -1.0);
  EXPECT_EQ(b.Get(1, 2), 12.0);
  EXPECT_EQ(c.Get(1, 2), 12.0);
  EXPECT_NE(b.data, a.data);

  Matrix2D empty;
  EXPECT_FALSE(c.Copy(empty));
  ExpectEmpty(c);
  EXPECT_TRUE(b.Copy(b));  // copying onto itself keeps the values
  EXPECT_EQ(b.Get(1, 2), 12.0);
  b = b;
  EXPECT_EQ(b.Get(0, 1), 1.0);
}

TEST(Matrix2D, SetDataCreateAndFill) {
  const double values[] = {1, 2, 3, 4, 5, 6};
  Matrix2D m;
  ASSERT_TRUE(m.SetData(2, 3, values));
  EXPECT_EQ(m.Get(1, 0), 2.0);
  EXPECT_EQ(m.Get(0, 2), 5.0);
  m.Fill(2.5);
  EXPECT_EQ(m.Get(1, 2), 2.5);
  EXPECT_FALSE(m.SetData(2, 3, nullptr));
  ExpectEmpty(m);
  ASSERT_TRUE(m.Create(4, 5, true));
  EXPECT_EQ(m.size, 20);
  EXPECT_EQ(m.Get(3, 4), 0.0);
  // An element count beyond an int is refused rather than wrapped.
  EXPECT_FALSE(m.Create(1 << 16, 1 << 16, false));
  ExpectEmpty(m);
}

TEST(Matrix2D, AddRowsKeepsValuesAndZeroesTheNewRows) {
  Matrix2D m = Numbered(3, 4);
  ASSERT_TRUE(m.AddRows(2));
  ASSERT_EQ(m.GetRows(), 5);
  ASSERT_EQ(m.GetCols(), 4);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m.Get(r, c), 10 * r + c);
    EXPECT_EQ(m.Get(3, c), 0.0);
    EXPECT_EQ(m.Get(4, c), 0.0);
  }

  Matrix2D t = Numbered(3, 4);
  EXPECT_FALSE(t.AddRows(-3));
  EXPECT_EQ(t.GetRows(), 3);
  EXPECT_EQ(t.Get(2, 3), 23.0);
  ASSERT_TRUE(t.AddRows(-1));
  ASSERT_EQ(t.GetRows(), 2);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(t.Get(1, c), 10 + c);

  Matrix2D empty;
  EXPECT_FALSE(empty.AddRows(3));
  ExpectEmpty(empty);
}

TEST(Matrix2D, RemoveRows) {
  Matrix2D m = Numbered(3, 2);
  ASSERT_TRUE(m.RemoveRows(1, 1));
  ASSERT_EQ(m.GetRows(), 2);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(m.Get(0, c), c);       // row a
    EXPECT_EQ(m.Get(1, c), 20 + c);  // row c
  }

  Matrix2D p = Numbered(6, 2);  // two points of three rows: remove the second
  ASSERT_TRUE(p.RemoveRows(3, 3));
  EXPECT_EQ(p.GetRows(), 3);
  EXPECT_EQ(p.Get(2, 1), 21.0);

  Matrix2D t = Numbered(3, 2);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(t.RemoveRows(0, 3));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid col number\n");

  testing::internal::CaptureStdout();
  EXPECT_FALSE(t.RemoveRows(4, 1));
  EXPECT_FALSE(t.RemoveRows(2, 2));  // range past the last row
  EXPECT_FALSE(t.RemoveRows(-1, 1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(t.GetRows(), 3);
  EXPECT_EQ(t.Get(2, 1), 21.0);
}
