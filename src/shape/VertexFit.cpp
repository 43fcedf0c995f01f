/*
 * Measures a cloud's box, then centres and scales the cloud in place. The scale is passed
 * separately, so a caller can replace the infinity of a cloud without extent.
 */
#include "shape/VertexFit.h"

#include <algorithm>
#include <limits>

VertexFit FitOf(const float* xyz, int n, float targetSize) {
  float high[3];
  VertexFit fit{};
  for (int a = 0; a < 3; ++a) fit.low[a] = high[a] = xyz[a];
  for (int v = 1; v < n; ++v) {
    for (int a = 0; a < 3; ++a) {
      fit.low[a] = std::min(fit.low[a], xyz[3 * v + a]);
      high[a] = std::max(high[a], xyz[3 * v + a]);
    }
  }
  // An extent of 0 takes no part in the scale.
  fit.scale = std::numeric_limits<float>::infinity();
  // The smallest ratio belongs to the largest extent: extents 4, 2, 0 and target 10 give min(2.5,
  // 5) = 2.5.
  for (int a = 0; a < 3; ++a) {
    fit.extent[a] = high[a] - fit.low[a];
    if (fit.extent[a] > 0) fit.scale = std::min(fit.scale, targetSize / fit.extent[a]);
  }
  return fit;
}

void ApplyFit(float* xyz, int n, const VertexFit& fit, float scale) {
  for (int v = 0; v < n; ++v) {
    for (int a = 0; a < 3; ++a) {
      float& x = xyz[3 * v + a];
      x = (x - (fit.low[a] + fit.extent[a] / 2)) * scale;
    }
  }
}
