// A dense two-dimensional array of doubles in one contiguous, column-major block: element
// (row, col) lies at row + col * rows, so all values of one column (for a trial: all
// coordinates of one frame) sit together. Every sample of a trial passes through Get and Set,
// which are inline, allocation-free and bounded on the linear index only.
#pragma once
#include <cstddef>
#include <cstdint>

class Matrix2D final {
 public:
  // Starts empty; when both dimensions are positive, holds rows x cols zeros.
  Matrix2D(int rows = 0, int cols = 0);
  Matrix2D(const Matrix2D& other);
  Matrix2D& operator=(const Matrix2D& other);
  ~Matrix2D();

  virtual void Free();
  // Drops the old block and allocates rows x cols elements (zeros when zero is true; otherwise
  // unset, and a block of 64 MiB or more not yet in memory: see Prefault). False, with the
  // matrix empty, for a dimension below 1 or when the block cannot be allocated.
  virtual bool Create(int rows, int cols, bool zero);
  virtual bool Copy(const Matrix2D& other);
  // Takes rows x cols values in column-major order. False (matrix empty) when the dimensions
  // are not positive or values is null.
  virtual bool SetData(int rows, int cols, const double* values);
  virtual double* GetData() { return data; }
  virtual int GetRows() { return rows; }
  virtual int GetCols() { return cols; }
  virtual void Fill(double value);
  // Grows (or, with a negative n, truncates) to rows + n rows keeping the values; new rows are
  // 0.0. False, nothing changed, when the result would have no rows or cannot be allocated.
  virtual bool AddRows(int n);
  // Takes the shape rows x cols over the same block, values kept in memory order. False,
  // nothing changed, unless the matrix holds exactly rows x cols elements.
  bool Reshape(int rows, int cols);
  // Brings the memory of columns first .. first + count - 1 (those inside the matrix) of a block
  // of 64 MiB or more in, ahead of writes that fill them: the first write to each fresh page
  // would otherwise stop for it (smaller blocks need no call). A block not zeroed comes in
  // 2 MiB pages from its start, one at a time, for as long as they come cheaply (see
  // SetHugePieceLimit), then in small pages, a 2 MiB page being tried again now and then;
  // everything before the last column asked for comes in too, so columns are best asked for
  // in order. Changes no value; where the system cannot, the writes bring the pages in.
  void Prefault(int64_t first, int64_t count);
  // Removes rows first .. first + n - 1. False, nothing changed, when the range is not inside
  // the matrix or nothing would be left.
  virtual bool RemoveRows(int first, int n);
  // A block's 2 MiB pages come in one at a time, for as long as they have taken no longer than
  // this each, all told (where the system must find or supply their memory anew they take
  // longer); the rest of the block then comes in small pages (one of 64 MiB or more tries a
  // 2 MiB page again now and then). Process-wide; tests set it to see either way taken.
  static void SetHugePieceLimit(double seconds);
  // How many 2 MiB pieces of blocks of 64 MiB or more have been tried in 2 MiB pages so far,
  // process-wide: tests see by it when a block tries them again.
  static int64_t HugePiecesTried();

  // The element at linear index row + col * rows; 0.0 outside the block.
  double Get(int row, int col) const {
    const uint64_t i = uint64_t(int64_t(row) + int64_t(col) * rows);
    return i < uint64_t(size) ? data[i] : 0.0;
  }
  // Stores value at linear index row + col * rows; nothing outside the block.
  void Set(int row, int col, double value) {
    const uint64_t i = uint64_t(int64_t(row) + int64_t(col) * rows);
    if (i < uint64_t(size)) data[i] = value;
  }

  int rows = 0;
  int cols = 0;
  double* data = nullptr;
  int size = 0;

 private:
  // How far a block of 64 MiB or more not zeroed has come into memory (Prefault): the bytes
  // from its start brought in, whether its 2 MiB pieces still come in 2 MiB
  // pages, and what they may still cost beyond what small pages would have.
  struct Intake {
    bool ahead = false;  // brought in by pieces ahead of the writes (else by the columns asked)
    size_t done = 0;
    bool huge = false;
    int64_t creditNs = 0;
    int smallPieces = 0;  // since the last piece tried in 2 MiB pages
    int tryAfter = 0;     // small pieces before the next is tried in 2 MiB pages
  };
  // A new block for rows x cols elements, or null when the dimensions are not positive, the
  // element count does not fit an int, or the allocation fails. intake is how a block of
  // 64 MiB or more not zeroed is to come in.
  static double* Allocate(int rows, int cols, bool zero, Intake& intake);
  // Brings the first end bytes of block (of bytes bytes) in, past those intake has brought in.
  static void BringIn(double* block, size_t bytes, size_t end, Intake& intake);
  void Adopt(double* block, int rows, int cols, const Intake& intake);

  Intake intake_;
};
