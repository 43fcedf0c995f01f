// Reading one stored marker sample of a trial, as the drawing and the editing of markers see
// it: three coordinates in the trial's own unit, a two-dimensional trial giving X and Z (Y 0).
#pragma once

#include "C3DFile/DataFile.h"

namespace trial_samples {

// The stored coordinates of marker at frame into raw; false, raw untouched, when the trial
// holds no such sample. A sample whose three values all equal the trial's invalid value is
// there but missing (see Missing); one the file marks not measured reads so too, whatever
// coordinates it keeps for a save.
inline bool Read(TDataFile* data, int marker, int frame, double raw[3]) {
  if (!data || !data->points || marker < 0 || frame < 0) return false;
  Matrix2D& points = *data->points;
  const int d = data->GetDimension();
  if (d < 2 || frame >= points.GetCols()) return false;
  const int row = marker * d;
  if (d >= 3) {
    if (row + 2 >= points.GetRows()) return false;
    for (int k = 0; k < 3; ++k) raw[k] = points.Get(row + k, frame);
  } else {
    if (row + 1 >= points.GetRows()) return false;
    raw[0] = points.Get(row, frame);
    raw[1] = 0;
    raw[2] = points.Get(row + 1, frame);
  }
  if (data->SampleFlagged(marker, frame)) raw[0] = raw[1] = raw[2] = data->invalidValue;
  return true;
}

inline bool Missing(const double raw[3], float invalidValue) {
  return raw[0] == invalidValue && raw[1] == invalidValue && raw[2] == invalidValue;
}

// Read and not missing.
inline bool Present(TDataFile* data, int marker, int frame, float invalidValue, double raw[3]) {
  return Read(data, marker, frame, raw) && !Missing(raw, invalidValue);
}

}  // namespace trial_samples
