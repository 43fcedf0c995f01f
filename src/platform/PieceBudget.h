// Work done a piece at a time for as long as it pays: the pieces may take up to a limit each,
// all told, so that pieces that came cheaply pay for a few that do not, while a first piece
// that costs more ends the work at once.
#pragma once

#include <cstdint>

namespace platform {

class PieceBudget {
 public:
  explicit PieceBudget(int64_t limitNsPerPiece) : limitNs_(limitNsPerPiece) {}

  // Counts one more piece done, spentNs after the first began; false once the pieces have
  // taken longer, all told, than the limit times their count.
  bool Allows(int64_t spentNs) {
    ++pieces_;
    return spentNs <= pieces_ * limitNs_;
  }

 private:
  int64_t limitNs_;
  int64_t pieces_ = 0;
};

}  // namespace platform
