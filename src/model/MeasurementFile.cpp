/*
 * Loads a whole file into memory, checks its leading marker double and copies the doubles after it
 * into a zero-filled array.
 */
#include "model/MeasurementFile.h"

#include <climits>
#include <cstddef>
#include <string>

#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"

double* ReadMeasurementFile(const char* path, int* count) {
  if (!path) return nullptr;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return nullptr;
  const size_t doubles = bytes.size() / 8;
  int n = kMeasurementCount;
  // 344 bytes hold 43 doubles, so n is 42 after the marker; 336 bytes hold the marker and 41
  // values, which the default covers.
  if (bytes.size() >= 344) n = doubles - 1 > size_t(INT_MAX) ? INT_MAX : int(doubles - 1);
  if (count) *count = n;
  if (bytes.size() < 8) return nullptr;
  if (platform::LoadF64(bytes.data(), platform::ByteOrder::Little) != kMeasurementFileMarker)
    return nullptr;
  double* values = new double[n]();
  for (size_t i = 0; i < size_t(n) && i + 1 < doubles; ++i)
    values[i] = platform::LoadF64(bytes.data() + 8 * (i + 1), platform::ByteOrder::Little);
  return values;
}
