// The links of a stick figure gathered into one array and drawn with one call. Each link is
// the shaft DrawArrow draws between two points (GLU's cylinder of 7 slices and 3 stacks, no
// head: its quad strips), with its vertices placed here instead of through two rotations and a
// quadric per link: the renderer then spends its time on the pixels, not on the calls and state
// changes of a hundred small cylinders.
#pragma once

#include <GL/gl.h>

#include <vector>

class RodBatch {
 public:
  // Adds the shaft of DrawArrow(to - from, filled, no head, scale 1) drawn at from, in that
  // colour; nothing for a link shorter than 1e-5, as DrawArrow draws nothing then.
  void Add(const float from[3], const float to[3], const GLubyte colour[3]);
  // Draws the rods added since the last draw as they are (filled or outlined by the polygon
  // mode, lit or not by the caller's state) and forgets them. The current colour is left as
  // the last rod's, as drawing them one by one leaves it; the client arrays as they were.
  void Draw();
  bool Empty() const { return positions_.empty(); }

 private:
  std::vector<GLfloat> positions_;
  std::vector<GLubyte> colours_;
  std::vector<GLint> stripFirsts_;
  std::vector<GLsizei> stripCounts_;
};
