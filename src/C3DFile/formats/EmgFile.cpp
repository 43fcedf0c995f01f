// EMG files: a 1024-byte header with the start and end times, the channel count and the rate,
// then 16-bit samples, channel after channel within each sample.
#include <cmath>
#include <cstdio>
#include <string>

#include "C3DFile/DataFile.h"
#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"

using platform::ByteOrder;

namespace {
constexpr int kEmgHeaderSize = 1024;
}

bool TDataFile::ReadEmg(const char* path) {
  if (!path) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    SetErrorText("Unable to open the EMG file");
    return false;
  }
  if (bytes.size() < size_t(kEmgHeaderSize)) {
    SetErrorText("Not an EMG file: header too short");
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  auto word = [&](int offset) { return platform::LoadI16(data + offset, ByteOrder::Little); };
  const double start = word(2) + word(0) / 1000.0;
  const double end = word(6) + word(4) / 1000.0;
  const int channels = word(8);
  const int rate = word(10);
  long long samples = (long long)std::trunc((end - start) * rate) - 1;
  const long long announced = samples;
  // A file shorter than its header says keeps the whole samples it holds, with a warning.
  if (channels > 0) {
    const long long held = ((long long)bytes.size() - kEmgHeaderSize) / (2LL * channels);
    if (held < samples) samples = held;
  }
  if (channels <= 0 || samples <= 0) {
    SetErrorText("The EMG file holds no samples");
    return false;
  }
  Matrix2D* matrix = new Matrix2D(channels, int(samples));
  if (matrix->GetRows() == 0) {
    delete matrix;
    SetErrorText("Not enough memory for the EMG samples");
    return false;
  }
  for (int s = 0; s < int(samples); ++s)
    for (int ch = 0; ch < channels; ++ch)
      matrix->Set(ch, s, word(kEmgHeaderSize + 2 * (s * channels + ch)));
  delete analog;
  analog = matrix;
  analogRate = float(rate);
  if (!analogLabels) analogLabels = new TLabelList;
  char name[32];
  for (int ch = 0; ch < channels; ++ch) {
    snprintf(name, sizeof name, "EMG %d", ch + 1);
    SetChannelInfo(name, ch, nullptr, nullptr);
  }
  if (samples < announced) WarnFileEndsEarly(samples, announced, "samples");
  return true;
}
