// Fewer vertices for a marker's path where they would not show: a path of thousands of samples
// drawn at a pixel of some millimetres spends most of its vertices on lines shorter than the
// pixel, or on loops that pass again where the path has already been drawn.
#pragma once

#include <vector>

// Line strips through points (x, y, z each).
struct PathStrips {
  std::vector<float> vertices;
  std::vector<int> strips;  // vertex count of each strip, in drawing order
};

// The path with fewer vertices such that every point of every line of path lies within
// tolerance of a line of the result, and the result draws nothing further than that from path.
// Half the tolerance goes to each of two steps: a strip keeps the samples the Douglas-Peucker
// rule needs, and a line that runs within reach of lines kept before it (a path passing again
// where it passed) is left out, its strip broken there. Strips of one vertex draw nothing and
// are dropped; a tolerance of 0 or less keeps the path as it is.
PathStrips SimplifyPath(const PathStrips& path, double tolerance);
