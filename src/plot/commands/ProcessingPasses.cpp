/*
 * Feeds a trial's marker coordinates or analog channels through the processing pipeline, one
 * signal at a time, by way of a double buffer. The two collecting functions build channel lists in
 * the form ProcessAnalogFrames accepts. They append to the caller's array without emptying it, so
 * a caller can join several lists.
 */
#include "plot/commands/ProcessingPasses.h"

#include <algorithm>
#include <vector>

#include "plot/commands/ProcessingOperations.h"
#include "shape/trial/ShapeC3D.h"

namespace {

TDataFile* TrialOf(shapeC3D* trial) {
  return trial ? trial->data : nullptr;
}

// Missing data and a missing analog matrix both count as 0 channels, so callers need only this one
// test before using the matrix.
int AnalogChannels(TDataFile* data) {
  return data && data->analog ? data->analog->GetRows() : 0;
}

}  // namespace

void CollectAnalogOnlyChannels(wxArrayInt& out, shapeC3D* trial) {
  TDataFile* data = TrialOf(trial);
  const int count = AnalogChannels(data);
  if (count == 0) return;
  wxArrayInt plates;
  // The force-plate channels go into a local list first, and the channels absent from it are the
  // result.
  CollectForcePlateChannels(plates, trial);
  for (int c = 0; c < count; ++c)
    if (plates.Index(c) == wxNOT_FOUND) out.Add(c);
}

void CollectForcePlateChannels(wxArrayInt& out, shapeC3D* trial) {
  TDataFile* data = TrialOf(trial);
  const int count = AnalogChannels(data);
  if (count == 0) return;
  // One flag per analog channel keeps a channel shared by two plates from being appended, and
  // later processed, twice.
  std::vector<bool> taken(count, false);
  for (int plate = 0; plate < data->GetPlateCount(); ++plate) {
    int channels[8], n = 0;
    if (!data->GetPlateChannels(plate, channels, &n)) continue;
    // The second limit is the size of the channels array, whatever number the plate reports.
    for (int k = 0; k < n && k < 8; ++k) {
      const int c = channels[k];
      if (c < 0 || c >= count || taken[c]) continue;
      taken[c] = true;
      out.Add(c);
    }
  }
}

void ProcessMarkerFrames(shapeC3D* trial, const wxArrayString& entries, int firstFrame,
                         int lastFrame) {
  TDataFile* data = TrialOf(trial);
  if (!data || !data->points) return;
  const int f0 = std::max(firstFrame, 0);
  const int f1 = std::min(lastFrame, data->points->GetCols() - 1);
  const int count = f1 - f0 + 1;
  if (count < 2) return;
  const double rate = data->GetPointRate();
  const int dimension = data->GetDimension();
  const int values = std::min(dimension, 3);
  std::vector<double> buffer(count);
  for (int p = 0; p < data->GetPointCount(); ++p)
    for (int d = 0; d < values; ++d) {
      // Samples the file marks not measured come in as gaps; a value the processing puts
      // into one fills it.
      for (int i = 0; i < count; ++i) buffer[i] = data->Coordinate(p, d, f0 + i);
      // Without a curve and a trial, the base line uses the whole frame range as its window and
      // "Save to datafile" does nothing. The results reach the trial through the copy back below,
      // and the trial is marked modified once, after the loops.
      ApplyProcessing(buffer.data(), count, rate, entries, nullptr, nullptr);
      for (int i = 0; i < count; ++i) data->SetCoordinate(p, d, f0 + i, buffer[i]);
    }
  trial->SetModified(true);
}

bool ProcessAnalogFrames(shapeC3D* trial, const wxArrayInt& channels, const wxArrayString& entries,
                         int firstFrame, int lastFrame) {
  TDataFile* data = TrialOf(trial);
  if (AnalogChannels(data) == 0) return false;
  const double analogRate = data->GetAnalogRate();
  const double pointRate = data->GetPointRate();
  if (!(analogRate > 0) || !(pointRate > 0)) return false;
  Matrix2D& analog = *data->analog;
  const double ratio = analogRate / pointRate;
  // Bounded in double before the conversion: a range past the samples cannot overflow an int.
  const double last = analog.GetCols() - 1;
  // With 1000 Hz analog and 100 Hz points the ratio is 10, so frames 10 to 20 cover samples 100 to
  // 200, a count of 101. A first frame beyond the data stops at last + 1, one past a1's limit,
  // which makes the count 0 or less.
  const int a0 = int(std::min(std::max(firstFrame, 0) * ratio, last + 1));
  const int a1 = int(std::min(std::max(lastFrame, 0) * ratio, last));
  const int count = a1 - a0 + 1;
  // An empty range still returns true: false is kept for a trial without analog samples or usable
  // rates.
  if (count <= 0) return true;
  std::vector<double> buffer(count);
  for (int c : channels) {
    if (c < 0 || c >= analog.GetRows()) continue;
    for (int i = 0; i < count; ++i) buffer[i] = analog.Get(c, a0 + i);
    ApplyProcessing(buffer.data(), count, analogRate, entries, nullptr, nullptr);
    for (int i = 0; i < count; ++i) analog.Set(c, a0 + i, buffer[i]);
  }
  return true;
}
