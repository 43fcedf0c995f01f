// The mean trajectory of a group of markers, written into another marker of the same trial.
#pragma once

#include <vector>

class TDataFile;

// For every frame, X, Y and Z of target := the mean over markers of their X, Y and Z (only the
// first two for a two-dimensional trial). Where any of markers is missing (its coordinates all
// equal the trial's invalid value) target is missing too: averaging the invalid value into
// the others would give a plausible but false position. The residual and camera-mask rows of
// target are left as they are. Markers outside the trial are ignored; without any left, or
// with target outside the trial, nothing is written.
void FillMeanTrajectory(TDataFile& trial, const std::vector<int>& markers, int target);
