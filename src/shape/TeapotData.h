// Newell's teapot as ten bicubic Bezier patches over 127 control points (public domain): rim,
// body (2), lid (2), bottom, handle (2), spout (2). The first six patches are one quarter of the
// surface, the rest one half; the drawing mirrors them. The lid points along +Z.
#pragma once

constexpr int kTeapotPatchCount = 10;
constexpr int kTeapotPointCount = 127;
extern const int kTeapotPatches[kTeapotPatchCount][16];
extern const float kTeapotPoints[kTeapotPointCount][3];
