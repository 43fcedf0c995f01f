// The big trials of the window benchmarks, written as C3D files: 30,000 unlabelled markers in
// three layouts, and 30,000 labelled analog channels beside 10 markers, each of 10 frames. The
// same numbers in every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"

constexpr int kMarkers = 30000;
constexpr int kChannels = 30000;
constexpr int kFrames = 10;

// kCoinciding: the capture's points, every other one of them untracked and left at one
// place, as a capture's unlabelled markers that were never seen may be; kNearlyCoinciding:
// those left a hair apart instead.
enum class Layout { kLine, kGrid, kCapture, kCoinciding, kNearlyCoinciding };

// A fixed sequence of numbers in [0, 1) (a linear congruential generator): the same trial in
// every run.
inline double Scattered(std::uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return (*state >> 8) / double(1u << 24);
}

// The line's 30,000 markers stand on 2,871 distinct points along the diagonal of a box of
// about 2,940 units; the grid's (40 x 30 x 25) fill that box, each on its own point. The
// capture's are scattered through the space around a subject, 0.8 m x 0.5 m x 0.9 m
// (millimetres), each moving a few millimetres a frame.
inline double Coordinate(Layout layout, int p, int f, int d) {
  if (layout == Layout::kLine) return 10.0 * (p % 173) + 50.0 * d + f + 7.0 * (p / 173);
  // The untracked points stand on the floor before the capture volume, on one point or a
  // hair apart along a line (30,000 ten-thousandths of a millimetre: 3 mm).
  if (layout == Layout::kCoinciding || layout == Layout::kNearlyCoinciding) {
    if (p % 2 == 0) return Coordinate(Layout::kCapture, p, f, d);
    const double place[3] = {0, -400, 0};
    return place[d] + (layout == Layout::kNearlyCoinciding ? 1e-4 * p : 0);
  }
  if (layout == Layout::kCapture) {
    static const std::vector<double> start = [] {
      std::vector<double> points(3 * kMarkers);
      std::uint32_t state = 12345;
      const double extent[3] = {800, 500, 900}, low[3] = {-400, -250, 0};
      for (size_t i = 0; i < points.size(); ++i)
        points[i] = low[i % 3] + extent[i % 3] * Scattered(&state);
      return points;
    }();
    return start[size_t(3 * p + d)] + 3.0 * f * (d == 0 ? 1 : 0.5);
  }
  const int along[3] = {p % 40, p / 40 % 30, p / 1200};
  const double spacing[3] = {2940.0 / 39, 2940.0 / 29, 2940.0 / 24};
  return spacing[d] * along[d] + f;
}

// The trial written as `name`.c3d in `folder`; its path, empty when it could not be written.
inline std::string WriteTrial(const std::string& folder, int markers, int channels, Layout layout,
                              const char* name = "big") {
  TDataFile trial(markers, kFrames, 100, channels, 1, 3);
  for (int p = 0; p < markers; ++p)
    for (int f = 0; f < kFrames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, Coordinate(layout, p, f, d));
  for (int c = 0; c < channels; ++c)
    trial.SetChannelInfo(("A" + std::to_string(c + 1)).c_str(), c, "V", nullptr);
  const std::string path = folder + "/" + name + ".c3d";
  return trial.SaveAs(path.c_str(), kTypeC3D) ? path : std::string();
}
