// Point and analog samples of the current trial through the host data API. Both matrices hold
// one column of memory per frame (or sample): a script's coordinate column or channel is a
// matrix row, read and written with a stride.
#include <algorithm>

#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "host/HostState.h"

using host_detail::Data;

namespace {

Matrix2D* Points() {
  return Data() ? Data()->points : nullptr;
}

Matrix2D* Analog() {
  return Data() ? Data()->analog : nullptr;
}

double ValueAt(Matrix2D* m, int frame, int row) {
  if (!m || frame < 0 || frame >= m->cols || row < 0 || row >= m->rows) return 0.0;
  return m->data[size_t(row) + size_t(frame) * size_t(m->rows)];
}

void StoreAt(Matrix2D* m, double value, int frame, int row) {
  if (!m || frame < 0 || frame >= m->cols || row < 0 || row >= m->rows) return;
  m->data[size_t(row) + size_t(frame) * size_t(m->rows)] = value;
}

// The row a buffer operation works on: past the end the last one; -1 when there is none or
// the row is negative (nothing outside the trial's data, nor another row, may be touched).
int BufferRow(Matrix2D* m, int row) {
  if (!m || !m->data || m->rows <= 0 || m->cols <= 0 || row < 0) return -1;
  return std::min(row, m->rows - 1);
}

bool CopyOut(Matrix2D* m, double* out, int row, int count) {
  row = BufferRow(m, row);
  if (!out || row < 0) return false;
  const int n = std::max(0, std::min(count, m->cols));
  const size_t stride = size_t(m->rows);
  const double* from = m->data + row;
  for (int f = 0; f < n; ++f) out[f] = from[size_t(f) * stride];
  return true;
}

bool CopyIn(Matrix2D* m, const double* values, int row, int count) {
  row = BufferRow(m, row);
  if (!values || row < 0) return false;
  const int n = std::max(0, std::min(count, m->cols));
  const size_t stride = size_t(m->rows);
  double* to = m->data + row;
  for (int f = 0; f < n; ++f) to[size_t(f) * stride] = values[f];
  return true;
}

// A script meets the points as users do: a sample the file marks not measured reads the
// invalid value in its coordinates, and a value written into a coordinate keeps the residual
// coherent (see TC3DData::SetCoordinate). Residual and camera-mask rows read and write as
// stored, and so does every row of a trial whose residuals mark nothing.
// The distance from a coordinate row to its point's residual row; 0 where the row is no
// coordinate of such a trial.
int ResidualOffset(int row) {
  const TDataFile* trial = Data();
  const int d = trial ? trial->dimension : 0;
  if (!trial || !trial->residualsMarkGaps || (d != 4 && d != 5) || row < 0 || row % d >= 3)
    return 0;
  return 3 - row % d;
}

double PointValueAt(int frame, int row) {
  Matrix2D* m = Points();
  const double value = ValueAt(m, frame, row);
  const int toResidual = m ? ResidualOffset(row) : 0;
  return toResidual && ValueAt(m, frame, row + toResidual) < 0 ? double(Data()->invalidValue)
                                                               : value;
}

void StorePointAt(double value, int frame, int row) {
  Matrix2D* m = Points();
  if (!m || !ResidualOffset(row)) return StoreAt(m, value, frame, row);
  if (frame < 0 || frame >= m->cols || row >= m->rows) return;
  const int d = Data()->dimension;
  Data()->SetCoordinate(row / d, row % d, frame, value);
}

}  // namespace

double HostGetKineData(int frame, int column) {
  return PointValueAt(frame, column);
}

void HostPutKineData(double value, int frame, int column) {
  StorePointAt(value, frame, column);
}

bool HostGetKineDataBuffer(double* out, int column, int count) {
  Matrix2D* m = Points();
  if (!CopyOut(m, out, column, count)) return false;
  const int row = BufferRow(m, column);
  const int toResidual = ResidualOffset(row);
  if (!toResidual) return true;
  const int n = std::max(0, std::min(count, m->cols));
  const double* residual = m->data + row + toResidual;
  const size_t stride = size_t(m->rows);
  const double gap = Data()->invalidValue;
  for (int f = 0; f < n; ++f)
    if (residual[size_t(f) * stride] < 0) out[f] = gap;
  return true;
}

bool HostPutKineDataBuffer(const double* values, int column, int count) {
  Matrix2D* m = Points();
  const int row = BufferRow(m, column);
  if (!values || row < 0 || !ResidualOffset(row)) return CopyIn(m, values, column, count);
  const int n = std::max(0, std::min(count, m->cols));
  for (int f = 0; f < n; ++f) StorePointAt(values[f], f, row);
  return true;
}

int HostGetAnalogCount() {
  return Data() ? Data()->GetChannelCount() : 0;
}

int HostGetAnalogFrameCount() {
  return Analog() ? Analog()->cols : 0;
}

double HostGetAnalogRate() {
  return Data() ? double(Data()->GetAnalogRate()) : 0.0;
}

double HostGetAnalogData(int sample, int channel) {
  return ValueAt(Analog(), sample, channel);
}

void HostPutAnalogData(double value, int sample, int channel) {
  StoreAt(Analog(), value, sample, channel);
}

bool HostGetAnalogDataBuffer(double* out, int channel, int count) {
  return CopyOut(Analog(), out, channel, count);
}

bool HostPutAnalogDataBuffer(const double* values, int channel, int count) {
  return CopyIn(Analog(), values, channel, count);
}
