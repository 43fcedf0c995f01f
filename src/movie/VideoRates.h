// The numbers a video stream is opened with: its time base from the frame rate and its bit rate
// from the picture size. Pure functions, so that they can be checked without writing a file.
#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

// The highest frame rate the writer accepts: above it the rate's refinement leaves int.
constexpr double kMaxVideoFps = 1.0e6;

// 1 / fps as b / r with b a power of ten (at most 1000) and r / b within 0.001 of fps. With a
// list of rates (ending in {0, 0}) the listed rate nearest to r / b is taken instead, the first
// of equal ones. fps must be in (0, kMaxVideoFps].
AVRational VideoTimeBase(double fps, const AVRational* listedRates);

// scale x fps x width x height, capped at INT_MAX / 2 so that the rates derived from it fit.
double VideoBitRateBase(int scale, double fps, int width, int height);
// The bit rate given to the new stream: the base rounded to whole bits per second, and half of
// it again, at most INT_MAX.
int64_t VideoStreamBitRate(int64_t roundedBase);
// The bit rate the codec is opened with: half the base on top of the stream's, at most INT_MAX.
int64_t VideoOpenedBitRate(double base, int64_t streamBitRate);
