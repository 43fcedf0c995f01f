// The force plates of a trial: plate records, the calibration applied while a file is read, and
// the forces of one plate at one analog sample.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "C3DFile/C3DData.h"
#include "C3DFile/ForcePlateTypes.h"
#include "C3DFile/geometry/Vector3D.h"

namespace {

constexpr int kCalibrationValues = 36;  // a 6 x 6 matrix

bool InUse(const TC3DData& trial, int plate) {
  return plate >= 0 && plate < trial.plateCount;
}

// Values held by a calibration record (0 without a matrix).
int StoredValues(const TForcePlate& record) {
  if (!record.calMatrix || record.calRows <= 0 || record.calCols <= 0) return 0;
  return record.calRows * record.calCols;
}

// The matrix that calibrates a type-4 plate, or null when it has none it can use: a matrix of
// fewer than 36 values is not applied.
const float* CalibrationOf(const TC3DData& trial, const TForcePlate& plate) {
  if (plate.type != 4 || plate.calIndex < 0 || plate.calIndex >= TC3DData::kMaxPlates)
    return nullptr;
  const TForcePlate& record = trial.plates[plate.calIndex];
  return StoredValues(record) >= kCalibrationValues ? record.calMatrix : nullptr;
}

bool HoldsOnlyZeros(const float* matrix) {
  return std::all_of(matrix, matrix + kCalibrationValues, [](float v) { return v == 0.0f; });
}

int TypeFourCount(const TC3DData& trial) {
  int count = 0;
  for (int p = 0; p < trial.plateCount; ++p)
    if (trial.plates[p].type == 4) ++count;
  return count;
}

// The 0-based analog rows of a plate when every one of them is a channel of the trial. Channel
// numbers from a file can be 0 or beyond the channels; such a plate reads nothing.
bool PlateRows(TC3DData& trial, int plate, int rows[kMaxPlateChannels], int* count) {
  if (!trial.analog || !trial.GetPlateChannels(plate, rows, count)) return false;
  const int channels = std::min(trial.analog->rows, static_cast<int>(TC3DData::kMaxChannels));
  for (int k = 0; k < *count; ++k)
    if (rows[k] < 0 || rows[k] >= channels) return false;
  return true;
}

}  // namespace

bool TC3DData::GetPlateSize(int plate, float* width, float* length) {
  if (!InUse(*this, plate) || !width || !length) return false;
  GetPlateSizeFromCorners(plates[plate].corners, width, length);
  return true;
}

bool TC3DData::GetPlateCenter(int plate, float centre[3]) {
  if (!InUse(*this, plate) || !centre) return false;
  GetPlateCentreFromCorners(plates[plate].corners, centre);
  return true;
}

bool TC3DData::GetPlateChannels(int plate, int* channels, int* count) {
  if (!InUse(*this, plate) || !channels || !count) return false;
  *count = GetPlateChannelCount(plates[plate].type);
  for (int k = 0; k < *count; ++k) channels[k] = plates[plate].channels[k] - 1;
  return true;
}

bool TC3DData::GetPlateCorners(int plate, float corners[12]) {
  if (!InUse(*this, plate) || !corners) return false;
  std::memcpy(corners, plates[plate].corners, sizeof plates[plate].corners);
  return true;
}

float* TC3DData::GetAllPlateCorners() {
  if (plateCount <= 0) return nullptr;
  float* all = new float[12 * plateCount];
  for (int p = 0; p < plateCount; ++p)
    std::memcpy(all + 12 * p, plates[p].corners, sizeof plates[p].corners);
  return all;
}

void TC3DData::SetAllPlateCorners(const float* corners) {
  if (!corners) return;
  for (int p = 0; p < plateCount; ++p)
    std::memcpy(plates[p].corners, corners + 12 * p, sizeof plates[p].corners);
}

void TC3DData::SetPlateCorners(int plate, const float corners[12]) {
  if (!InUse(*this, plate) || !corners) return;
  std::memcpy(plates[plate].corners, corners, sizeof plates[plate].corners);
}

void TC3DData::GetPlateAngle(int plate, float* degrees) {
  if (!degrees) return;
  *degrees = InUse(*this, plate) ? GetPlateAngleFromCorners(plates[plate].corners) : 0.0f;
}

int TC3DData::GetPlateType(int plate) {
  return InUse(*this, plate) ? plates[plate].type : 0;
}

void TC3DData::SetPlateType(int plate, int type) {
  if (InUse(*this, plate)) plates[plate].type = type;
}

int TC3DData::GetPlateZeroStart() {
  return zeroStart;
}
void TC3DData::SetPlateZeroStart(int value) {
  zeroStart = value;
}
int TC3DData::GetPlateZeroEnd() {
  return zeroEnd;
}
void TC3DData::SetPlateZeroEnd(int value) {
  zeroEnd = value;
}

float* TC3DData::GetPlateOrigins() {
  if (plateCount <= 0) return nullptr;
  float* all = new float[3 * plateCount];
  for (int p = 0; p < plateCount; ++p)
    std::memcpy(all + 3 * p, plates[p].origin, sizeof plates[p].origin);
  return all;
}

void TC3DData::SetPlateOrigins(const float* origins) {
  if (!origins) return;
  for (int p = 0; p < plateCount; ++p)
    std::memcpy(plates[p].origin, origins + 3 * p, sizeof plates[p].origin);
}

int TC3DData::GetCalibrationRecord(int plate) const {
  if (!InUse(*this, plate) || plates[plate].type != 4) return -1;
  const int index = plates[plate].calIndex;
  if (index >= 0) return index < kMaxPlates ? index : -1;
  int k = 0;
  for (int p = 0; p < plate; ++p) k += plates[p].type == 4;
  return k;
}

float* TC3DData::GetCalibrationMatrices() {
  const int count = TypeFourCount(*this);
  if (count == 0) return nullptr;
  // Block k is the matrix of the k-th type-4 plate; a record without one leaves zeros.
  float* all = new float[kCalibrationValues * count]();
  for (int p = 0, k = 0; p < plateCount; ++p) {
    const int record = GetCalibrationRecord(p);
    if (record < 0) continue;
    const int n = std::min(StoredValues(plates[record]), kCalibrationValues);
    if (n > 0)
      std::memcpy(all + kCalibrationValues * k, plates[record].calMatrix, n * sizeof(float));
    ++k;
  }
  return all;
}

void TC3DData::SetCalibrationMatrices(const float* matrices) {
  if (!matrices) return;
  for (int p = 0, k = 0; p < plateCount; ++p) {
    const int record = GetCalibrationRecord(p);
    if (record < 0) continue;
    const int n = std::min(StoredValues(plates[record]), kCalibrationValues);
    if (n > 0)
      std::memcpy(plates[record].calMatrix, matrices + kCalibrationValues * k, n * sizeof(float));
    ++k;
  }
}

int* TC3DData::GetAllPlateChannels() {
  if (plateCount <= 0) return nullptr;
  int total = 0;
  for (int p = 0; p < plateCount; ++p) total += GetPlateChannelCount(plates[p].type);
  int* all = new int[total];
  int* next = all;
  for (int p = 0; p < plateCount; ++p) {
    const int count = GetPlateChannelCount(plates[p].type);
    std::copy(plates[p].channels, plates[p].channels + count, next);
    next += count;
  }
  return all;
}

void TC3DData::SetAllPlateChannels(const int* channels) {
  if (!channels) return;
  for (int p = 0; p < plateCount; ++p) {
    const int count = GetPlateChannelCount(plates[p].type);
    std::copy(channels, channels + count, plates[p].channels);
    channels += count;
  }
}

bool TC3DData::GetPlate(int plate, int* type, int* channels, double corners[12],
                        TVector3D* origin) {
  if (!InUse(*this, plate) || !analog) return false;
  const TForcePlate& record = plates[plate];
  if (type) *type = record.type;
  if (channels)
    std::copy(record.channels, record.channels + GetPlateChannelCount(record.type), channels);
  if (corners) std::copy(record.corners, record.corners + 12, corners);
  if (origin) origin->Set(record.origin[0], record.origin[1], record.origin[2]);
  return true;
}

namespace {

void StorePlate(TForcePlate* record, int type, const int* channels, const double corners[12],
                const TVector3D* origin) {
  record->type = type;
  if (channels) std::copy(channels, channels + GetPlateChannelCount(type), record->channels);
  if (corners)
    for (int k = 0; k < 12; ++k) record->corners[k] = static_cast<float>(corners[k]);
  if (origin) {
    record->origin[0] = static_cast<float>(origin->x);
    record->origin[1] = static_cast<float>(origin->y);
    record->origin[2] = static_cast<float>(origin->z);
  }
}

}  // namespace

bool TC3DData::AddPlate(int type, const int* channels, const double corners[12],
                        const TVector3D* origin) {
  if (plateCount >= kMaxPlates || !analog) return false;
  // The calibration fields of the new record stay as they are: record k may hold the matrix of
  // the k-th type-4 plate.
  StorePlate(&plates[plateCount], type < 1 ? 2 : type, channels, corners, origin);
  ++plateCount;
  return true;
}

bool TC3DData::SetPlate(int plate, int type, const int* channels, const double corners[12],
                        const TVector3D* origin) {
  if (!InUse(*this, plate) || !analog) return false;
  StorePlate(&plates[plate], (type < 1 || type > 3) ? 2 : type, channels, corners, origin);
  zeroStart = zeroEnd = 0;
  return true;
}

float TC3DData::ScaleAnalogValue(float raw, float offset, float scale, int) {
  // Every channel, a calibrated plate's too, is scaled alone: the plate's matrix works on the
  // scaled signals (ApplyPlateCalibration).
  return (raw - offset) * scale;
}

void TC3DData::ApplyPlateCalibration() {
  // The matrix turns the six scaled signals into Fx, Fy, Fz, Mx, My, Mz. Scaling after the
  // matrix, each result by the scale of the channel it is written to, gives the same only
  // where the six scales are equal.
  for (int p = 0; p < plateCount; ++p) {
    if (plates[p].type != 4) continue;
    const float* matrix = CalibrationOf(*this, plates[p]);
    // A matrix of zeros would leave zeros in place of every signal, and a save would keep
    // them: the plate stays of type 4, its signals and matrix as the file gives them.
    if (matrix && HoldsOnlyZeros(matrix)) continue;
    int rows[kMaxPlateChannels], count;
    if (matrix && PlateRows(*this, p, rows, &count)) {
      const int samples = analog->cols;
      for (int j = 0; j < samples; ++j) {
        float v[6], w[6];
        for (int c = 0; c < 6; ++c) v[c] = static_cast<float>(analog->Get(rows[c], j));
        CalibratePlateSample(matrix, v, w);
        for (int r = 0; r < 6; ++r) analog->Set(rows[r], j, w[r]);
      }
    }
    plates[p].type = 2;
  }
}

bool TC3DData::GetPlateForces(int plate, int sample, TPlateForces* out, float minForce, bool) {
  if (!analog || !(analogRate > 0) || !out) return false;
  *out = TPlateForces{};
  if (!InUse(*this, plate) || sample < 0 || sample >= analog->cols) return false;
  int rows[kMaxPlateChannels], count;
  if (!PlateRows(*this, plate, rows, &count)) return false;

  // Baseline: the mean of zeroEnd samples from zeroStart, when that range is set. Not cached:
  // the range and the samples may change between calls.
  double base[kMaxPlateChannels] = {};
  const int64_t first = zeroStart;
  int64_t end = first + zeroEnd;
  if (zeroEnd >= 0 && first > 0 && end > 0) {
    end = std::min<int64_t>(end, analog->cols);
    if (end > first) {
      for (int k = 0; k < count; ++k) {
        double sum = 0.0;
        for (int64_t j = first; j < end; ++j) sum += analog->Get(rows[k], static_cast<int>(j));
        base[k] = sum / static_cast<double>(end - first);
      }
    }
  }
  double s[kMaxPlateChannels];
  for (int k = 0; k < count; ++k) s[k] = analog->Get(rows[k], sample) - base[k];
  const TForcePlate& record = plates[plate];
  // A type-4 plate still holding its signals (its matrix was not applied on reading) gives the
  // forces its matrix makes of them.
  if (const float* matrix = CalibrationOf(*this, record)) {
    float v[6], w[6];
    for (int c = 0; c < 6; ++c) v[c] = static_cast<float>(s[c]);
    CalibratePlateSample(matrix, v, w);
    std::copy(w, w + 6, s);
  }
  // Corners, origin and moments are in the trial's point unit.
  return ComputePlateForces(record.type, record.corners, record.origin, s, minForce, out,
                            GetUnitScale(0));
}
