// Channels of a trial's analog matrix that a page is about to load one after the other, copied
// out eight at a time. The matrix keeps each sample's channels side by side, so a channel read
// alone touches a cache line of the matrix for every sample, and 64 channels read one by one
// read all of it 64 times; read eight at a time, once.
//
// While an AnalogRows lives, the analog and EMG loaders take the channels it was given from it
// instead of the matrix (the same values). Whoever makes one keeps the trial unchanged until it
// is gone: a page's constructor or its reload, in which only curves are loaded.
#pragma once
#include <vector>

class Matrix2D;

class AnalogRows {
 public:
  // rows: 0-based channels in the order they will be loaded.
  AnalogRows(Matrix2D* matrix, std::vector<int> rows);
  ~AnalogRows();
  AnalogRows(const AnalogRows&) = delete;
  AnalogRows& operator=(const AnalogRows&) = delete;

  // The samples of channel row of matrix (GetCols() of them) while an AnalogRows for that
  // matrix lives and was given the channel; null otherwise.
  static const double* Find(const Matrix2D* matrix, int row);

 private:
  const double* Row(int row);

  Matrix2D* m_matrix;
  const double* m_data;  // the matrix's storage when made: any other means it changed
  int m_rows, m_cols;
  std::vector<int> m_order;    // channels given, in loading order
  std::vector<int> m_copied;   // channels now in m_block
  std::vector<double> m_block; // m_copied.size() x cols samples, channel by channel
  AnalogRows* m_outer;         // the one alive before this one
};
