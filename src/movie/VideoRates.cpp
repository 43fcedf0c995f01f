#include "movie/VideoRates.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

AVRational VideoTimeBase(double fps, const AVRational* listedRates) {
  // The absolute difference: a rate just above its rounding (59.94 rounds to 599 / 10) must be
  // refined too, or it drifts by a frame every few seconds.
  int64_t r = std::llround(fps);
  int64_t b = 1;
  while (b < 1000 && std::fabs(static_cast<double>(r) / b - fps) > 0.001) {
    b *= 10;
    r = static_cast<int64_t>(fps * b + 0.5);
  }
  AVRational base{static_cast<int>(b), static_cast<int>(r)};
  if (!listedRates) return base;
  // |n / d - r / b| compared exactly: |n b - d r| / (d b), and b is common to all.
  int64_t bestNum = INT_MAX, bestDen = 1;
  const AVRational* best = nullptr;
  for (const AVRational* q = listedRates; q->num || q->den; ++q) {
    if (q->den <= 0) continue;
    const int64_t num = std::llabs(static_cast<int64_t>(q->num) * b - static_cast<int64_t>(q->den) * r);
    const int64_t den = q->den;
    if (!best || num * bestDen < bestNum * den) {
      best = q;
      bestNum = num;
      bestDen = den;
    }
  }
  return best ? AVRational{best->den, best->num} : base;
}

double VideoBitRateBase(int scale, double fps, int width, int height) {
  return std::min(static_cast<double>(scale) * fps * width * height, INT_MAX / 2.0);
}

int64_t VideoStreamBitRate(int64_t roundedBase) {
  return std::min<int64_t>(roundedBase + roundedBase / 2, INT_MAX);
}

int64_t VideoOpenedBitRate(double base, int64_t streamBitRate) {
  return std::min<int64_t>(static_cast<int64_t>(base * 0.5 + streamBitRate), INT_MAX);
}
