// What the VRML export asks of the trial object that the drawing (whether a marker is shown,
// whether its sample is present) and the model link (distances between markers) answer. Kept
// here, under names of their own, until those answers are merged; they follow the same rules.
#include <algorithm>
#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The stored coordinates of marker m at frame (0 outside the matrix); false when missing.
bool Stored(TDataFile* data, float invalid, int m, int frame, double out[3]) {
  const int d = data->GetDimension();
  for (int k = 0; k < 3; ++k) out[k] = d >= 3 ? data->points->Get(m * d + k, frame) : 0;
  return !(out[0] == invalid && out[1] == invalid && out[2] == invalid);
}

}  // namespace

bool shapeC3D::VrmlMarkerVisible(int m) {
  if (!data || m < 0 || m >= std::min(markerCount, markerRecordCount)) return false;
  if (data->IsComputedPoint(m) || !markers[m].visible) return false;
  return structure && structure->HasPoint(m + 1) ? showStructureMarkers : showOtherMarkers;
}

bool shapeC3D::VrmlMarkerValid(int m, int frame) {
  double p[3];
  return data && data->points && m >= 0 && m < markerCount &&
         Stored(data, invalidValue, m, frame, p);
}

double shapeC3D::VrmlDistanceAt(int a, int b, int frame) {
  if (!data || !data->points || a < 0 || b < 0 || a >= markerCount || b >= markerCount) return 0;
  double pa[3], pb[3];
  if (!Stored(data, invalidValue, a, frame, pa) || !Stored(data, invalidValue, b, frame, pb))
    return 0;
  return std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) + (pb[1] - pa[1]) * (pb[1] - pa[1]) +
                   (pb[2] - pa[2]) * (pb[2] - pa[2])) /
         unitScale;
}

double shapeC3D::VrmlMeanDistance(int a, int b) {
  if (!data || !data->points || a < 0 || b < 0 || a >= markerCount || b >= markerCount) return 0;
  double sum = 0;
  int count = 0;
  for (int f = firstFrame; f <= lastFrame; ++f) {
    double pa[3], pb[3];
    if (!Stored(data, invalidValue, a, f, pa) || !Stored(data, invalidValue, b, f, pb)) continue;
    sum += std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) + (pb[1] - pa[1]) * (pb[1] - pa[1]) +
                     (pb[2] - pa[2]) * (pb[2] - pa[2])) /
           unitScale;
    ++count;
  }
  return count ? sum / count : 0;
}
