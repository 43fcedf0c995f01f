/*
 * Fetches labels into zero-filled buffers of fixed size, converts them to window text, and picks
 * component suffixes and point scales by simple rules.
 */
#include "plot/page/TrialLabels.h"

#include "C3DFile/C3DData.h"
#include "platform/Text8.h"

namespace trial_labels {

wxString PointLabel(TC3DData* trial, int point) {
  char text[TC3DData::kTextSize] = {};
  trial->GetPointLabel(text, point);
  return platform::ToWx(text);
}

wxString ChannelLabel(TC3DData* trial, int channel) {
  char text[TC3DData::kTextSize] = {};
  trial->GetChannelLabel(text, channel);
  return platform::ToWx(text);
}

const char* MarkerSuffix(int order, int component) {
  static const char* const kSuffixes[3][4] = {
      {".x", ".y", ".z", ".n"}, {".vx", ".vy", ".vz", ".vn"}, {".ax", ".ay", ".az", ".an"}};
  const int row = order == 1 || order == 2 ? order : 0;
  // A component outside 0 to 3 gives an empty string rather than null, so the result can be
  // appended unchecked.
  return component >= 0 && component < 4 ? kSuffixes[row][component] : "";
}

double PointScale(TC3DData* trial, int point) {
  return trial->IsComputedPoint(point) ? 1 : trial->GetUnitScale(point);
}

}  // namespace trial_labels
