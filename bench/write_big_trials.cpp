// Writes the big trials of bench_bigtrial into a folder, as markers.c3d, distinct_markers.c3d,
// capture_markers.c3d and channels.c3d, for measuring them in the real program
// (bench/close_figures opens each on the command line).
//
//   write_big_trials <folder>
#include <cstdio>

#include "BigTrials.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_big_trials <folder>\n");
    return 2;
  }
  const struct {
    const char* name;
    int markers, channels;
    Layout layout;
  } trials[] = {{"markers", kMarkers, 0, Layout::kLine},
                {"distinct_markers", kMarkers, 0, Layout::kGrid},
                {"capture_markers", kMarkers, 0, Layout::kCapture},
                {"channels", 10, kChannels, Layout::kLine}};
  for (const auto& trial : trials)
    if (WriteTrial(argv[1], trial.markers, trial.channels, trial.layout, trial.name).empty()) {
      std::fprintf(stderr, "write_big_trials: unable to write %s/%s.c3d\n", argv[1], trial.name);
      return 1;
    }
  return 0;
}
