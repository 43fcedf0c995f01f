// Applying a skeleton file to a trial: the points take the skeleton's marker order and names,
// the sticks become the stick-structure text, and a caller's structure gets the sticks'
// colours and the markers' colours and radii.
#include <cmath>
#include <cstring>

#include "C3DFile/skeleton/LinkText.h"
#include "C3DFile/skeleton/MarkerSet.h"
#include "C3DFile/skeleton/Skeleton.h"
#include "platform/Paths.h"

namespace {

// A subject or marker-set name taken from a trial names a file in the trial's folder, never
// one elsewhere.
bool IsPlainName(const char* name) {
  return name && !strpbrk(name, "/\\");
}

}  // namespace

bool TMarkerSetFiles::ReadVskFile(const char* path, TStructure* structure) {
  trial.errorText[0] = 0;
  std::string file;
  if (path)
    file = path;
  else if (trial.path)
    file = platform::ReplaceExtension(trial.path, ".vsk");
  VskSkeleton skeleton(file.c_str());
  if (!skeleton.loaded) {
    SetErrorText("Not a Vicon Skeletton File");
    return false;
  }

  const int count = trial.GetNumPoints();
  if (autoLabel && trial.points && count > 0) {
    // Matched points first, in skeleton order and under the skeleton's names, then every
    // other point in trial order under its own label. A point is placed once even when two
    // skeleton markers resolve to it, so that no point's data is dropped.
    std::vector<int> order;
    std::vector<std::string> labels;
    std::vector<bool> placed(count, false);
    for (const VskMarker& marker : skeleton.markers) {
      const int point = FindPoint(marker.name);
      if (point < 0 || placed[point]) continue;
      placed[point] = true;
      order.push_back(point);
      labels.push_back(marker.name);
    }
    for (int point = 0; point < count; ++point) {
      if (placed[point]) continue;
      order.push_back(point);
      labels.push_back(PointLabel(point));
    }
    Reorder(order, labels);
  }

  TLinkText sticks(kStructureTextSize - 1);
  for (const VskStick& stick : skeleton.sticks) {
    const int a = FindPoint(stick.marker1), b = FindPoint(stick.marker2);
    if (a >= 0 && b >= 0) sticks.Add(std::to_string(a + 1) + "-" + std::to_string(b + 1));
  }
  const std::string stickText = sticks.Text();

  if (structure) {
    structure->Set(stickText.c_str(), count, std::trunc(trial.invalidValue));
    // Segments take the colours of the sticks at the same place.
    for (int k = 0; k < skeleton.stickCount; ++k)
      if (TSegment* segment = structure->GetSegment(k))
        segment->SetColour(skeleton.sticks[k].colour);
    for (int k = 0; k < skeleton.markerCount; ++k) {
      const std::string label = k < count ? PointLabel(k) : std::string();
      const VskMarker* style = &skeleton.markers[k];
      for (const VskMarker& marker : skeleton.markers)
        if (label == marker.name) {
          style = &marker;
          break;
        }
      structure->SetPointStyle(k + 1, style->colour, style->radius);
    }
    structure->SetHasPointStyles(true);
  }
  SetStructureText(stickText);
  SetMarkerSetPath(file);
  return true;
}

bool TMarkerSetFiles::FindVskFile(const char* folder, TStructure* structure) {
  const std::string dir = folder ? folder : "";
  if (trial.subjectNames && trial.subjectNames->count > 0) {
    const char* subject = trial.subjectNames->items[0]->GetName();
    if (IsPlainName(subject)) {
      const std::string file = platform::FindFileNoCase(platform::JoinPath(dir, subject, ".vsk"));
      if (!file.empty() && ReadVskFile(file.c_str(), structure)) return true;
    }
  }
  const std::string first = platform::FindFirstMatching(dir, "*.vsk");
  return !first.empty() && ReadVskFile(first.c_str(), structure);
}
