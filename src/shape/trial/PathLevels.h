// A long path drawn through copies of fewer vertices that draw the same picture in the current
// view: the trial's whole-range marker paths and force paths.
//
// A path of tens of thousands of samples, most of them closer together than a pixel, costs
// the renderer per vertex. The copies are simplified to a world tolerance that doubles from
// one level to the next, each made when first asked for; each paint draws the coarsest copy
// whose tolerance stays within kPixelFraction of a pixel at the nearest visible point of the
// path's box. Zoomed in beyond the finest copy, and for a short path, the full path is drawn.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <map>

#include "shape/trial/PathSimplifier.h"

// The strips as line strips from a vertex array, in the current colour and line width.
void DrawPathStrips(const PathStrips& path);

// Whether the drawing makes pixels now, under the current view, in which a line drawn twice
// looks as drawn once (GL_RENDER, no display list being compiled, no blending, logic
// operation or stipple): what leaving lines out relies on.
bool DrawnAsPixelsNow();

// The scene size of a pixel at the nearest visible point of box (x min, x max, y min, y max,
// z min, z max) under the current matrices and viewport: no displacement shorter than it
// moves a visible point by a pixel or more. 0 when the projection gives no bound, a very large
// value when no part of the box lies before the near plane.
double PixelSizeAt(const float box[6]);

class PathLevels {
 public:
  // Fills a path in full (scene units, under the matrix the path is drawn with).
  using Reader = std::function<void(PathStrips&)>;

  // The copies go, and the box and size taken from the full path: the next Draw reads it.
  void Forget();
  // Draws the copy for the current view, made from what read gives when it is not made yet;
  // the full path when the view needs it or the path is short. scratch receives what is read.
  void Draw(const Reader& read, PathStrips& scratch);
  // What Draw would draw now: the copy, scratch holding the full path, or an empty path.
  const PathStrips& Choose(const Reader& read, PathStrips& scratch);

  // The tolerance of the finest copy (scene units), the part of a pixel that a copy may be
  // off, and the fewest vertices worth simplifying: a shorter path costs little.
  static constexpr double kFinestTolerance = 1.0 / (1 << 20);
  static constexpr double kPixelFraction = 0.125;
  static constexpr size_t kSimplifyFrom = 1024;

 private:
  bool known_ = false;  // box_ and vertices_ taken from the full path
  float box_[6] = {};
  size_t vertices_ = 0;
  std::map<int, PathStrips> levels_;  // by level: tolerance kFinestTolerance * 2^level
};
