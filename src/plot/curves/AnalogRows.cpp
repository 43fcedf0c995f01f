#include "plot/curves/AnalogRows.h"

#include <algorithm>

#include "C3DFile/geometry/Matrix2D.h"

namespace {

AnalogRows* g_current = nullptr;  // the innermost one alive (GUI thread only)

// Channels copied in one pass: the eight of a cache line of one sample. The copy of a group
// stays in one buffer for the next group; the samples are asked for ahead of their turn, one
// cache line each.
constexpr size_t kGroup = 8;
constexpr size_t kAhead = 16;

}  // namespace

AnalogRows::AnalogRows(Matrix2D* matrix, std::vector<int> rows)
    : m_matrix(matrix),
      m_data(matrix ? matrix->GetData() : nullptr),
      m_rows(matrix ? matrix->GetRows() : 0),
      m_cols(matrix ? matrix->GetCols() : 0),
      m_order(std::move(rows)),
      m_outer(g_current) {
  g_current = this;
}

AnalogRows::~AnalogRows() {
  g_current = m_outer;
}

const double* AnalogRows::Find(const Matrix2D* matrix, int row) {
  for (AnalogRows* r = g_current; r; r = r->m_outer) {
    if (r->m_matrix == matrix) return r->Row(row);
  }
  return nullptr;
}

const double* AnalogRows::Row(int row) {
  Matrix2D* m = m_matrix;
  if (!m || !m_data || m->GetData() != m_data || m->GetRows() != m_rows ||
      m->GetCols() != m_cols || row < 0 || row >= m_rows ||
      static_cast<long long>(m_rows) * m_cols > m->size)
    return nullptr;
  const size_t cols = static_cast<size_t>(m_cols);
  auto held = std::find(m_copied.begin(), m_copied.end(), row);
  if (held == m_copied.end()) {
    // The group: this channel and the next ones to be loaded.
    auto at = std::find(m_order.begin(), m_order.end(), row);
    if (at == m_order.end()) return nullptr;
    m_copied.assign(at, at + std::min<size_t>(kGroup, m_order.end() - at));
    m_copied.erase(std::remove_if(m_copied.begin(), m_copied.end(),
                                  [&](int r) { return r < 0 || r >= m_rows; }),
                   m_copied.end());
    m_block.resize(m_copied.size() * cols);
    // Sample by sample, the group's channels of each sample together.
    const size_t stride = static_cast<size_t>(m_rows), n = m_copied.size();
    const int* channel = m_copied.data();
    double* block = m_block.data();
    for (size_t c = 0; c < cols; ++c) {
      const double* sample = m_data + c * stride;
      if (c + kAhead < cols) __builtin_prefetch(sample + kAhead * stride + channel[0]);
      for (size_t k = 0; k < n; ++k) block[k * cols + c] = sample[channel[k]];
    }
    held = m_copied.begin();
  }
  return m_block.data() + static_cast<size_t>(held - m_copied.begin()) * cols;
}
