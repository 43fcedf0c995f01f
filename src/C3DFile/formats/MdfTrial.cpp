// The trial from a CODA motion file: markers as points, force and EMG channels as analog
// channels, and the force plates.
#include <algorithm>
#include <string>

#include "C3DFile/formats/CodaMdfFile.h"
#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "C3DFile/OwnedText.h"
#include "C3DFile/geometry/Vector3D.h"
#include "platform/Numbers.h"

namespace {

const char* const kAmtiInputs[8] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz", "Xp", "Yp"};
const char* const kOtherInputs[8] = {"FX12", "FX34", "FX14", "FX23", "FZ1", "FZ2", "FZ3", "FZ4"};
constexpr int kInputsPerPlate = 8;

// Markers a..b (1-based) of the settings beside the file, kept within the file's markers. A
// range that misses the file's markers altogether does not describe this file: all are taken.
void MarkerRange(CodaMdfFile& file, int* first, int* last) {
  const int count = int(file.markers.size());
  *first = 1;
  *last = count;
  int a = 0;
  int b = 0;
  if (!ReadAcquisitionRange(file, &a, &b)) return;
  if (a < 1) a = 1;
  if (b < 1 || b > count) b = count;
  if (a <= b) {
    *first = a;
    *last = b;
  }
}

// Label and sign of force channel c: input c mod 8 of plate c / 8.
std::string ForceLabel(CodaPlate* plate, int c) {
  const int input = c % kInputsPerPlate;
  const int plateNumber = c / kInputsPerPlate + 1;
  if (!plate) return platform::FormatC("Channel#%d-%d", input + 1, plateNumber);
  return platform::FormatC("%s%d", (plate->amti ? kAmtiInputs : kOtherInputs)[input], plateNumber);
}

double ForceFactor(CodaPlate* plate, int c) {
  const int input = c % kInputsPerPlate;
  if (!plate) return 1.0;
  return plate->amti && input >= 3 && input <= 5 ? -1000.0 : -1.0;
}

}  // namespace

bool TDataFile::ReadMdf(const char* path, bool readData) {
  CodaMdfFile file(path);
  if (!file.ok) {
    SetErrorText(file.errorText.c_str());
    return false;
  }
  if (!readData) return true;

  const int frames = file.GetFrameCount();
  int first = 1;
  int last = 0;
  MarkerRange(file, &first, &last);
  const bool withMarkers = first <= last && frames > 0;
  const int forceCount = int(file.forceChannels.size());
  const int emgCount = int(file.emgChannels.size());
  // Without markers the channels give the frame count: the force channels, else the EMG ones.
  const std::vector<CodaAnalogChannel>& leading =
      forceCount > 0 ? file.forceChannels : file.emgChannels;
  const int leadingCapacity = leading.empty() ? 0 : leading.front().capacity;
  const int pointFrames = withMarkers ? frames : leadingCapacity;
  if (pointFrames <= 0) {
    SetErrorText("The file holds no marker and no analog samples");
    return false;
  }

  invalidValue = 0;
  delete points;
  points = nullptr;
  delete analog;
  analog = nullptr;
  if (file.hardwareName) owned_text::ReplaceText(formatText, *file.hardwareName);
  delete pointLabels;
  pointLabels = new TLabelList;
  dimension = 3;
  if (withMarkers) {
    points = new Matrix2D(3 * (last - first + 1), frames);
    for (int i = first; i <= last; ++i) {
      const CodaMarker& m = file.markers[size_t(i - 1)];
      const int row = 3 * (i - first);
      for (int f = 0; f < frames; ++f) {
        points->Set(row, f, m.x[size_t(f)]);
        points->Set(row + 1, f, m.y[size_t(f)]);
        points->Set(row + 2, f, m.z[size_t(f)]);
      }
      pointLabels->Add(TLabelItem(i, m.name ? m.name->c_str() : nullptr));
    }
    pointRate = file.markerRate;
  } else {
    points = new Matrix2D(3, pointFrames);
    pointLabels->Add(TLabelItem(1, "Empty"));
    pointRate = std::min(file.markerRate, forceCount > 0 ? file.forceRate : file.emgRate);
  }
  if (!points->data) {
    SetErrorText("Not enough memory for the markers");
    return false;
  }
  firstFrame = 0;
  lastFrame = points->cols - 1;
  delete analogLabels;
  analogLabels = nullptr;

  if (leadingCapacity <= 0) {
    if (!file.shortText.empty()) SetErrorText(file.shortText.c_str());
    return true;
  }
  analogRate = forceCount > 0 ? file.forceRate : file.emgRate;
  analog = new Matrix2D(forceCount + emgCount, leadingCapacity);
  if (!analog->data) {
    SetErrorText("Not enough memory for the analog channels");
    return false;
  }
  analogLabels = new TLabelList;
  for (int c = 0; c < forceCount; ++c) {
    CodaPlate* plate = file.GetPlate(c / kInputsPerPlate);
    const double factor = ForceFactor(plate, c);
    const CodaAnalogChannel& channel = file.forceChannels[size_t(c)];
    const int n = std::min(channel.capacity, leadingCapacity);
    for (int s = 0; s < n; ++s) analog->Set(c, s, channel.samples[size_t(s)] * factor);
    analogLabels->Add(TLabelItem(c + 1, ForceLabel(plate, c).c_str()));
  }
  for (int e = 0; e < emgCount; ++e) {
    const CodaAnalogChannel& channel = file.emgChannels[size_t(e)];
    const int row = forceCount + e;
    const int n = std::min(channel.capacity, leadingCapacity);
    for (int s = 0; s < n; ++s) analog->Set(row, s, channel.samples[size_t(s)]);
    analogLabels->Add(TLabelItem(row + 1, channel.name ? channel.name->c_str() : nullptr));
  }

  for (int i = 0; i < int(file.plates.size()) && forceCount > 0; ++i) {
    const CodaPlate& plate = file.plates[size_t(i)];
    const int type = plate.amti ? 2 : 3;
    // A plate whose inputs are not all among the force channels would read the channels that
    // follow them (the EMG rows): it gives no plate. The later plates lie further still.
    if (kInputsPerPlate * i + (type == 3 ? 8 : 6) > forceCount) break;
    int channels[kInputsPerPlate];
    for (int k = 0; k < kInputsPerPlate; ++k) channels[k] = kInputsPerPlate * i + k + 1;
    // The file lists the corners starting one place later than the trial does.
    double corners[12];
    for (int k = 0; k < 4; ++k)
      for (int d = 0; d < 3; ++d) corners[3 * k + d] = plate.corners[(k + 1) % 4][d];
    const TVector3D origin(plate.origin[0], plate.origin[1], plate.origin[2]);
    AddPlate(type, channels, corners, &origin);
  }
  if (!file.shortText.empty()) SetErrorText(file.shortText.c_str());
  return true;
}
