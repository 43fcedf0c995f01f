// The force paths of a trial's plates kept between paints through their simplified copies
// (PathLevels): a path of the whole range computes the plate's reaction at every frame, which
// is the same from one paint to the next. What is kept for a plate is made again when what it
// was made from (ForcePathKey) differs, and when the store is told to forget: after any change
// of the samples.
#pragma once

#include <array>
#include <vector>

#include "shape/trial/PathLevels.h"

class TDataFile;
class TMatrix4;

// Everything a plate's force path is computed from.
struct ForcePathKey {
  const void* data = nullptr;
  // The analog samples (matrix, block, size), the point frames and the rates.
  const void* analog = nullptr;
  const void* block = nullptr;
  int rows = 0, columns = 0, frames = 0;
  float analogRate = 0;
  double pointUnit = 0;
  // The plate as the trial describes it, and its baseline range.
  int plate = -1, type = 0, zeroStart = 0, zeroEnd = 0;
  std::array<float, 12> corners{};
  std::array<float, 3> origin{};
  std::array<int, 8> channels{};
  const void* calibration = nullptr;
  int calibrationRows = 0, calibrationColumns = 0;
  // The range drawn, the display record's threshold and scale, and the plate's turn.
  int first = 0, last = -1;
  float threshold = 0, reactionScale = 0;
  std::array<double, 16> rotation{};

  ForcePathKey() = default;
  ForcePathKey(TDataFile* data, int plate, int first, int last, float threshold,
               float reactionScale, const TMatrix4& rotation);
  bool operator==(const ForcePathKey& other) const;
};

class ForcePathStore {
 public:
  // Draws the kept copy of the plate's path for the current view, made from what read gives
  // when the key differs from the one it was made from. Only for a drawing that makes pixels
  // now (DrawnAsPixelsNow).
  void Draw(const ForcePathKey& key, const PathLevels::Reader& read);
  void Forget();

 private:
  struct Kept {
    ForcePathKey key;
    PathLevels levels;
  };
  std::vector<Kept> kept_;  // by plate
  PathStrips read_;         // the path as read, kept for its room
};
