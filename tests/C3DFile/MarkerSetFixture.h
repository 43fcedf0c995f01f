// Fixtures of the marker-set and skeleton tests: a private scratch folder, and a small trial
// with the data-file texts that marker sets fill.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "C3DFile/C3DData.h"
#include "C3DFile/skeleton/MarkerSet.h"

namespace marker_set_test {

using c3d_test::ScratchFolder;

// Value of coordinate d of point p at frame f in a fresh trial: every sample tells where it
// came from, so a reordering shows in the data.
inline double Sample(int p, int f, int d) {
  return 100.0 * p + 10.0 * f + d + 1;
}

// A trial of three-dimensional points over 2 frames with the given labels, and the data
// file's own texts.
struct Trial {
  explicit Trial(const std::vector<std::string>& labels) {
    const int n = int(labels.size());
    data.points = new Matrix2D(n * 3, 2);
    for (int p = 0; p < n; ++p)
      for (int f = 0; f < 2; ++f)
        for (int d = 0; d < 3; ++d) data.points->Set(p * 3 + d, f, Sample(p, f, d));
    delete data.pointLabels;
    data.pointLabels = new TLabelList;
    for (int p = 0; p < n; ++p) data.pointLabels->Add(TLabelItem(p + 1, labels[p].c_str()));
  }
  ~Trial() {
    owned_text::FreeText(markerSetPath);
    owned_text::FreeText(formatText);
  }
  TMarkerSetFiles Files(bool autoLabel = true) {
    return TMarkerSetFiles(data, structureText, markerSetPath, formatText, autoLabel);
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int i = 0; data.pointLabels && i < data.pointLabels->count; ++i)
      labels.push_back(data.pointLabels->items[i]->GetName());
    return labels;
  }
  // For each point now in the trial, the point it was at first (from its X at frame 0).
  std::vector<int> Origins() {
    std::vector<int> origins;
    for (int p = 0; p < data.GetNumPoints(); ++p)
      origins.push_back(int(data.points->Get(p * 3, 0) - 1) / 100);
    return origins;
  }

  TC3DData data;
  char structureText[TMarkerSetFiles::kStructureTextSize] = {};
  char* markerSetPath = nullptr;
  char* formatText = nullptr;
};

}  // namespace marker_set_test
