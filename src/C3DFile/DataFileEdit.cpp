// TDataFile: editing points and channels, cropping, bounds and trajectories.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "C3DFile/DataFile.h"
#include "C3DFile/skeleton/MarkerSet.h"
#include "platform/TextCase.h"

namespace {

// Makes entry index of a parallel list read text, creating the list with " " placeholders.
void SetListEntry(TLabelList*& list, int count, int index, const char* text) {
  // Null text means the caller gave nothing, so the list is neither created nor changed. Empty
  // text does create the list, but leaves the placeholder at index.
  if (!text) return;
  // count already includes the new entry, so a list created here has a placeholder for every older
  // point or channel as well.
  if (!list) list = TC3DData::CreateLabelList(count, " ");
  if (*text) TC3DData::SetLabelAt(text, index, list);
}

}  // namespace

bool TDataFile::AddPoint(const char* label) {
  if (!points || !pointLabels || GetPointCount() == 0) return false;
  // Read before the matrix grows, so it is the 0-based index of the new point. With 10 points of
  // dimension 3 the new rows are 30 to 32, and the label goes to index 10 with id 11.
  const int point = GetPointCount();
  if (!points->AddRows(dimension)) return false;
  // Label i names point i. A C3D file may carry more labels than it uses points: those stay
  // after the new one, so the new point is found, shown and saved under its own label.
  if (pointLabels->count <= point || !pointLabels->Insert(TLabelItem(point + 1, label), point))
    SetLabelAt(label, point, pointLabels);
  modified = true;
  return true;
}

bool TDataFile::AddPoint(const char* label, const char* unit, const char* description) {
  if (!AddPoint(label)) return false;
  const int n = GetPointCount();
  SetListEntry(pointDescriptions, n, n - 1, description);
  SetListEntry(pointUnits, n, n - 1, unit);
  return true;
}

// Extends the analog matrix by one row, or, when the trial has no channels, starts a new matrix
// with one sample per point frame.
bool TDataFile::AddChannel(const char* label) {
  if (analog && analog->GetRows() > 0) {
    if (!analog->AddRows(1)) return false;
    // The row has already been added, so the missing list is built for the older channels only:
    // going from 4 to 5 rows creates 4 labels, and the new label then follows with id 5.
    if (!analogLabels) analogLabels = CreateLabelList(analog->GetRows() - 1, "Channel ");
    analogLabels->Add(TLabelItem(analog->GetRows(), label));
  } else {
    delete analog;
    analog = new Matrix2D(1, GetFrameCount());
    // One sample per frame means the analog data runs at the point rate.
    analogRate = pointRate;
    delete analogLabels;
    analogLabels = CreateLabelList(1, label);
  }
  modified = true;
  return true;
}

bool TDataFile::AddChannel(const char* label, const char* unit, const char* description) {
  if (!AddChannel(label)) return false;
  const int n = GetChannelCount();
  SetListEntry(analogDescriptions, n, n - 1, description);
  SetListEntry(analogUnits, n, n - 1, unit);
  return true;
}

// point is 0-based. A null unit or description leaves that list alone, and an empty one may create
// the list but does not overwrite the point's present text.
bool TDataFile::RenamePoint(int point, const char* label, const char* unit,
                            const char* description) {
  if (!points || !pointLabels || point < 0 || point >= GetPointCount()) return false;
  SetLabelAt(label, point, pointLabels);
  if (unit) {
    if (!pointUnits) pointUnits = new TLabelList;
    if (*unit) SetLabelAt(unit, point, pointUnits);
  }
  if (description) {
    if (!pointDescriptions) pointDescriptions = new TLabelList;
    if (*description) SetLabelAt(description, point, pointDescriptions);
  }
  modified = true;
  return true;
}

bool TDataFile::RemovePoint(int point) {
  if (!points || point < 0 || point >= GetPointCount()) return false;
  // A point owns dimension consecutive rows, so point 2 of a 3D trial takes rows 6 to 8. The rows
  // go first: if that fails, the texts still match the points.
  if (!points->RemoveRows(point * dimension, dimension)) return false;
  for (TLabelList* list : {pointLabels, pointUnits, pointDescriptions})
    if (list) list->Remove(point);
  modified = true;
  return true;
}

bool TDataFile::RemoveChannel(int channel) {
  if (!analog || channel < 0 || channel >= GetChannelCount()) return false;
  if (!analog->RemoveRows(channel, 1)) return false;
  // The three lists are indexed by channel, so each drops the same entry to keep later channels
  // paired with their texts.
  for (TLabelList* list : {analogLabels, analogUnits, analogDescriptions})
    if (list) list->Remove(channel);
  modified = true;
  return true;
}

void TDataFile::Crop(int first, int last) {
  modified = true;
  // The window must hold at least two frames and lie inside the trial; otherwise points, samples
  // and events stay as they are.
  if (!(first >= 0 && first < last && last < GetFrameCount())) return;
  // Must come before fileFirstFrame moves, because events left outside the window are timed from
  // the old frame number.
  ShiftEvents(first, last);
  // The first column kept keeps its frame number, from which the events are timed.
  if (fileFirstFrame >= 0) fileFirstFrame += first;
  const int cols = last - first + 1;
  Matrix2D* cropped = new Matrix2D(points->GetRows(), cols);
  for (int f = 0; f < cols; ++f)
    for (int r = 0; r < points->GetRows(); ++r)
      cropped->Set(r, f, float(points->Get(r, first + f)));
  delete points;
  points = cropped;
  if (analog && analog->GetRows() > 0) {
    const float ratio = GetAnalogRatio();
    const int n = std::min(analog->GetCols(), int(float(cols) * ratio));
    // Rounding up keeps samples from before the first kept frame out: at 2.5 samples per frame and
    // first 3, the start is 7.5, so sample 8.
    const int s = int(std::ceil(float(first) * ratio));
    Matrix2D* samples = new Matrix2D(analog->GetRows(), n);
    for (int j = 0; j < n; ++j) {
      // The rounded start can push the last columns past the recorded samples; those are filled
      // with zero.
      const bool inside = s + j < analog->GetCols();
      for (int c = 0; c < analog->GetRows(); ++c)
        samples->Set(c, j, inside ? float(analog->Get(c, s + j)) : 0.0f);
    }
    delete analog;
    analog = samples;
  }
}

int TDataFile::FindPoint(const char* label) {
  if (!label || !pointLabels) return -1;
  char text[80];
  // Trimming works on a bounded copy, so the caller's text is untouched and a label too long for
  // the buffer is compared in shortened form.
  platform::CopyBounded(text, sizeof text, label);
  TMarkerSetFiles::TrimBlanks(text);
  return FindLabel(text, pointLabels);
}

int TDataFile::FindChannel(const char* label) {
  if (!label || !analogLabels) return -1;
  char text[80];
  platform::CopyBounded(text, sizeof text, label);
  TMarkerSetFiles::TrimBlanks(text);
  return FindLabel(text, analogLabels);
}

bool TDataFile::GetBounds(float* box, int boxSize, bool cube) {
  if (!box || dimension < 2 || (dimension == 2 && boxSize < 4) || (dimension > 2 && boxSize < 6) ||
      !points)
    return false;
  // Starting from zero rather than from the first sample means the box always contains the origin,
  // even with no valid points.
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  const int axes = dimension >= 3 ? 3 : 2;
  const int count = std::min(GetPointCount(), 256);
  const int frames = GetFrameCount();
  // Long trials are sampled: 1000 frames give a step of 10, so an extreme between the sampled
  // frames can be missed.
  const int step = std::max(1, frames / 100);
  for (int p = 0; p < count; ++p) {
    if (computedCount != 0) {
      char label[kTextSize];
      if (GetPointLabel(label, p) >= 0 && IsComputedLabel(label)) continue;
    }
    for (int f = 0; f < frames; f += step) {
      // The first coordinate alone decides whether the sample is a gap.
      if (float(points->Get(p * dimension, f)) == invalidValue || SampleFlagged(p, f)) continue;
      for (int a = 0; a < axes; ++a) {
        const float v = float(points->Get(p * dimension + a, f));
        lo[a] = std::min(lo[a], v);
        hi[a] = std::max(hi[a], v);
      }
    }
  }
  float half = 0.0f;
  if (cube) {
    // The longest side sets the cube: spans of 4, 2 and 1 give a half of 2, and X and Y are
    // widened to 4 about their own centres.
    half = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    if (dimension > 2) half = std::max(half, hi[2] - lo[2]);
    half /= 2.0f;
    for (int a = 0; a < 2; ++a) {
      const float centre = (lo[a] + hi[a]) / 2.0f;
      lo[a] = centre - half;
      hi[a] = centre + half;
    }
  }
  box[0] = lo[0], box[1] = hi[0], box[2] = lo[1], box[3] = hi[1];
  if (dimension > 2) {
    if (plateCount == 0) {
      box[4] = lo[2];
      box[5] = cube ? lo[2] + 2.0f * half : hi[2];
    } else {
      // With plates, the box starts at the height of the first plate's centre instead of the
      // lowest point.
      float centre[3] = {0, 0, 0};
      GetPlateCenter(0, centre);
      box[4] = centre[2];
      box[5] = cube ? (lo[2] + hi[2]) / 2.0f + half : hi[2];
    }
  }
  return true;
}

// point is 1-based here, unlike in the editing methods. Unsuitable arguments leave out unchanged,
// as do columns beyond the trial's frames. Gaps are copied as stored.
void TDataFile::GetTrajectory(int point, Matrix2D* out, bool swapYZ) {
  if (!out || !points || out->GetRows() != 3 || point < 1 || point > GetPointCount()) return;
  const int frames = std::min(GetFrameCount(), out->GetCols());
  const int base = (point - 1) * dimension;
  for (int f = 0; f < frames; ++f) {
    const float x = float(points->Get(base, f));
    const float y = float(points->Get(base + 1, f));
    const float z = dimension >= 3 ? float(points->Get(base + 2, f)) : 0.0f;
    out->Set(0, f, x);
    out->Set(1, f, swapYZ ? z : y);
    out->Set(2, f, swapYZ ? y : z);
  }
}
