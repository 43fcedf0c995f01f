/*
 * Keeps the default link colour in one static array: reading copies its three components out,
 * writing clamps each first.
 */
#include "shape/LinkColour.h"

#include <algorithm>

namespace {
int linkColour[3] = {0, 0, 255};
}  // namespace

void GetDefaultLinkColour(int rgb[3]) {
  std::copy(linkColour, linkColour + 3, rgb);
}

void SetDefaultLinkColour(const int rgb[3]) {
  for (int k = 0; k < 3; ++k) linkColour[k] = std::clamp(rgb[k], 0, 255);
}
