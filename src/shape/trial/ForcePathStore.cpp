/*
 * Draws each plate's force path from simplified copies kept between paints. The caller's key is a
 * snapshot of the path's inputs; Draw compares it with the key in the plate's slot, and a
 * difference drops the copies so that they are built from a new read. Sample buffers enter the key
 * by address and size, so values rewritten in place leave it equal and need Forget.
 */
#include "shape/trial/ForcePathStore.h"

#include <algorithm>
#include <tuple>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix4.h"

ForcePathKey::ForcePathKey(TDataFile* trial, int plate_, int first_, int last_, float threshold_,
                           float reactionScale_, const TMatrix4& turn)
    : data(trial),
      plate(plate_),
      first(first_),
      last(last_),
      threshold(threshold_),
      reactionScale(reactionScale_) {
  std::copy(turn.m, turn.m + 16, rotation.begin());
  // Without a trial the remaining fields keep their defaults, so such keys still compare cleanly.
  if (!trial) return;
  if (Matrix2D* samples = trial->analog) {
    analog = samples;
    block = samples->GetData();
    rows = samples->GetRows();
    columns = samples->GetCols();
  }
  frames = trial->points ? trial->points->GetCols() : 0;
  analogRate = trial->GetAnalogRate();
  pointUnit = trial->GetUnitScale(0);
  zeroStart = trial->zeroStart;
  zeroEnd = trial->zeroEnd;
  // An index outside the array is never used to read a record; type, corners and channels then
  // stay zero.
  if (plate < 0 || plate >= TC3DData::kMaxPlates) return;
  const TForcePlate& record = trial->plates[plate];
  type = record.type;
  std::copy(record.corners, record.corners + 12, corners.begin());
  std::copy(record.origin, record.origin + 3, origin.begin());
  std::copy(record.channels, record.channels + 8, channels.begin());
  // Only the matrix's address is kept, so a changed entry inside it does not alter the key.
  calibration = record.calMatrix;
  calibrationRows = record.calRows;
  calibrationColumns = record.calCols;
}

bool ForcePathKey::operator==(const ForcePathKey& o) const {
  const auto fields = [](const ForcePathKey& k) {
    return std::tie(k.data, k.analog, k.block, k.rows, k.columns, k.frames, k.analogRate,
                    k.pointUnit, k.plate, k.type, k.zeroStart, k.zeroEnd, k.corners, k.origin,
                    k.channels, k.calibration, k.calibrationRows, k.calibrationColumns, k.first,
                    k.last, k.threshold, k.reactionScale, k.rotation);
  };
  // The ties hold references, so nothing is copied. A NaN in a floating-point field makes a key
  // differ even from itself, and the path is then read at each draw.
  return fields(*this) == fields(o);
}

void ForcePathStore::Draw(const ForcePathKey& key, const PathLevels::Reader& read) {
  if (key.plate < 0) return;
  // Drawing plate 2 first makes three slots; the unused ones hold plate -1, which no key reaching
  // this line can equal.
  if (int(kept_.size()) <= key.plate) kept_.resize(size_t(key.plate) + 1);
  Kept& kept = kept_[size_t(key.plate)];
  if (!(kept.key == key)) {
    kept.key = key;
    kept.levels.Forget();
  }
  kept.levels.Draw(read, read_);
}

void ForcePathStore::Forget() { kept_.clear(); }
