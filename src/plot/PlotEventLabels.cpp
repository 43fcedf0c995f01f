#include "plot/PlotEventLabels.h"

#include <algorithm>
#include <climits>

#include "plot/ShortenedText.h"

namespace {

// Pixels kept free between a label and the next line or label.
constexpr int kGap = 3;

}  // namespace

std::vector<PlacedPlotLabel> PlacePlotEventLabels(
    const std::vector<PlotEventMark>& marks, int charWidth, int right,
    const std::function<int(const wxString&)>& width) {
  std::vector<PlacedPlotLabel> labels(marks.size(), PlacedPlotLabel{wxString(), 0});
  for (int row = 0; row < 2; ++row) {
    std::vector<size_t> order;
    for (size_t i = 0; i < marks.size(); ++i)
      if (marks[i].row == row) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return marks[a].x < marks[b].x; });
    // Left edge of what the row leaves free: after the last label drawn.
    int free = INT_MIN;
    for (size_t k = 0; k < order.size(); ++k) {
      const PlotEventMark& mark = marks[order[k]];
      PlacedPlotLabel& label = labels[order[k]];
      if (mark.label.empty()) continue;
      const bool last = k + 1 == order.size();
      const int end = last ? right : std::min(right, marks[order[k + 1]].x - kGap);
      const int centred =
          std::max(mark.x - charWidth * static_cast<int>(mark.label.length()) / 2, 0);
      const int start = std::max(centred, free);
      // Measured once: every paint places every label.
      int drawn = width(mark.label);
      if (start + drawn <= end) {
        label = {mark.label, start};
      } else if (const int moved = std::max({right - drawn, free, 0});
                 end == right && moved <= mark.x && moved + drawn <= right) {
        // Cut by the plot's end: moved left, still over its line, where the row is free, but
        // not past the plot's left end.
        label = {mark.label, moved};
      } else {
        label = {ShortenedText(mark.label, end - start, width), start};
        drawn = label.text.empty() ? 0 : width(label.text);
      }
      if (!label.text.empty()) free = label.x + drawn + kGap;
    }
  }
  return labels;
}
