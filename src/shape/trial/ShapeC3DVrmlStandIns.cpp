// What the VRML export asks of the trial object that the drawing answers: whether a marker is
// shown and whether its sample is present at a frame. Kept here, under names of their own,
// until the drawing's answers are merged; they follow the same rules.
#include <algorithm>

#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

bool shapeC3D::VrmlMarkerVisible(int m) {
  if (!data || m < 0 || m >= std::min(markerCount, markerRecordCount)) return false;
  if (data->IsComputedPoint(m) || !markers[m].visible) return false;
  return structure && structure->HasPoint(m + 1) ? showStructureMarkers : showOtherMarkers;
}

bool shapeC3D::VrmlMarkerValid(int m, int frame) {
  double p[3];
  return m >= 0 && m < markerCount && MarkerSample(m, frame, p);
}
