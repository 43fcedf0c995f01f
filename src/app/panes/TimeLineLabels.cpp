#include "app/panes/TimeLineLabels.h"

#include <algorithm>

#include "plot/ShortenedText.h"

namespace {

// Pixels kept free between a name and the next icon or name.
constexpr int kGap = 3;

}  // namespace

std::vector<PlacedEventName> PlaceTimeLineLabels(const std::vector<TimeLineMark>& marks,
                                                 int iconSize, int textHeight, int trackLeft,
                                                 int trackRight,
                                                 const std::function<int(const wxString&)>& width) {
  std::vector<PlacedEventName> labels(marks.size(), PlacedEventName{wxString(), 0});
  const int offset = iconSize + textHeight / 2;
  for (int lane = 0; lane < 3; ++lane) {
    std::vector<size_t> order;
    for (size_t i = 0; i < marks.size(); ++i)
      if (marks[i].lane == lane) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return marks[a].x < marks[b].x; });
    // Right edge of what the lane holds so far: the last icon or name drawn.
    int taken = trackLeft;
    for (size_t k = 0; k < order.size(); ++k) {
      const TimeLineMark& mark = marks[order[k]];
      PlacedEventName& label = labels[order[k]];
      const int start = mark.x + offset;
      const bool last = k + 1 == order.size();
      const int next =
          last ? trackRight : std::min(trackRight, marks[order[k + 1]].x - iconSize - kGap);
      const int before = taken;
      taken = std::max(taken, mark.x + iconSize);
      if (mark.name.empty()) continue;
      // Measured once: every paint places every name.
      int drawn = width(mark.name);
      if (start + drawn <= next) {
        label = {mark.name, start};
      } else if (next == trackRight && mark.x - offset - drawn >= before + kGap) {
        // Cut by the end of the time line: left of the icon, where the lane is free.
        label = {mark.name, mark.x - offset - drawn};
      } else {
        label = {ShortenedText(mark.name, next - start, width), start};
        drawn = label.text.empty() ? 0 : width(label.text);
      }
      if (!label.text.empty()) taken = std::max(taken, label.x + drawn);
    }
  }
  return labels;
}
